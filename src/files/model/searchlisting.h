#pragma once

#include "files/model/filemask.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// The two listing routines of the Search window, also used by the file panel's folder search.
namespace SearchListing {

struct Item {
    QString caption; // a name, or a path relative to the search root
    // The real relative path where the caption does not spell it (bytes that are not valid text, or
    // a caption cut at its length limit); empty otherwise.
    QByteArray rawPath;
    bool folder = false;
    qint64 size = 0;
    QDateTime modified;
};

struct Counts {
    int files = 0;
    int folders = 0;
};

// The entries of `folder` (its real bytes) that match `pattern`: folders first, each group sorted by
// name.
Counts listFolder(const QByteArray& folder, const QString& pattern, QList<Item>& out,
                  const std::atomic_bool* cancel = nullptr);

// "Files: F   Folders: D   Total: T".
QString countText(const Counts& counts);

// The matches of `pattern` in `folder` and all its subfolders (hidden ones not entered), captioned by
// their path relative to `root`. A folder's matches, sorted by name, come before its subfolders'
// matches; subfolders are searched in name order. `sink` gets the hits in batches; returns false when
// cancelled.
using Sink = std::function<void(QList<Item>&&)>;
bool searchRecursive(const QByteArray& folder, const QString& pattern, const QByteArray& root,
                     const Sink& sink, const std::atomic_bool* cancel = nullptr);

// The caption of a recursive hit: its path relative to `root`, at most 200 characters.
QString relativeCaption(const QString& path, const QString& root);

} // namespace SearchListing
