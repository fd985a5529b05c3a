#pragma once

#include "files/model/filemask.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// Fast folder reads straight from the directory stream (no stat for entries whose kind the stream
// already tells). Safe to call on a worker thread.
namespace FolderReader {

struct Options {
    bool hidden = false; // list dot files too
};

// The files (never folders) of `folder` that match `mask`, sorted by name (case ignored). A name
// whose bytes are not valid text is shown with replacement characters; `raw` (in the order of `out`)
// then holds its real bytes, and stays empty for the names that spell themselves.
// Returns false when the folder cannot be read.
bool files(const QByteArray& folder, const FileMask& mask, const Options& options, QStringList& out,
           const std::atomic_bool* cancel = nullptr, QList<QByteArray>* raw = nullptr);

// The subfolders of `folder`, sorted by name; `raw` as for files().
bool folders(const QByteArray& folder, bool hidden, QStringList& out, QList<QByteArray>* raw = nullptr);

// Decodes a raw entry name for display; false when the text does not spell the bytes (they are not
// valid text, and show as replacement characters).
bool decodeName(const char* raw, QString& name);

// Sorts names the way every list shows them; `raw`, when given, is kept in step.
void sortNames(QStringList& names, QList<QByteArray>* raw = nullptr);
// The same order as indexes into `names`, for lists that carry more than the name.
std::vector<quint32> sortOrder(const QStringList& names);

} // namespace FolderReader
