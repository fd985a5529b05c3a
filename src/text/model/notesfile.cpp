/*
 * Reads and writes the notes file and picks the paths of the notes, their backup and a free rescue
 * file in the program folder, with "\n" between lines in memory.
 */
#include "text/model/notesfile.h"

#include <QDir>
#include <QFileInfo>

namespace NotesFile {

QString notesPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Notes.txt"));
}

QString backupPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("NotesBak.txt"));
}

QString rescuePath(const QString& programFolder) {
    const QDir folder(programFolder);
    QString path = folder.filePath(QStringLiteral("Notes (unsaved).txt"));
    // QFileInfo::exists is false for a symlink whose target is missing, so isSymLink also skips
    // such a name: that path is already taken.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder.filePath(QStringLiteral("Notes (unsaved %1).txt").arg(n));
    return path;
}

TextFile::ReadResult read(const QString& path) {
    TextFile::ReadResult r = TextFile::read(path);
    // Splitting and joining again with "\n" gives the in-memory line form; a failed read is passed
    // on unchanged.
    if (r.ok())
        r.text = TextFile::splitLines(r.text).join(u'\n');
    return r;
}

bool write(const QString& path, const QString& text, QString* error) {
    return TextFile::writeLines(path, TextFile::splitLines(text), error);
}

} // namespace NotesFile
