#pragma once

#include "media/model/playlistmodel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The playlist file: one line per entry, the check mark ("0" or "1") followed by the entry text;
// UTF-16LE with BOM and CR LF (TextFile).
namespace PlaylistFile {

// Lines longer than this are skipped: no path comes near it.
inline constexpr qsizetype kMaxLineLength = 32 * 1024;
// More lines than this are not read.
inline constexpr qsizetype kMaxEntries = 2'000'000;

// Every readable line becomes an entry: a leading digit is the check mark (any digit but 0 checks);
// a line without one is taken whole, unchecked. Empty lines are skipped; lines too long or past the
// entry cap are skipped and counted in *unreadable.
QList<PlaylistModel::Entry> parse(const QString& text, qsizetype* unreadable = nullptr);
QList<PlaylistModel::Entry> parseBytes(const QByteArray& bytes);
QString format(const QList<PlaylistModel::Entry>& entries);

struct LoadResult {
    QList<PlaylistModel::Entry> entries;
    QString error;                 // the file could not be read; nothing was loaded
    bool missing = false;          // the file does not exist
    qsizetype unreadableLines = 0; // skipped: the entries are not the whole file
    bool whole() const { return error.isEmpty() && unreadableLines == 0; }
    // What was skipped, for a message; empty when the list is whole.
    QString skippedText() const;
};
LoadResult load(const QString& path);
bool save(const QString& path, const QList<PlaylistModel::Entry>& entries, QString* error);

} // namespace PlaylistFile
