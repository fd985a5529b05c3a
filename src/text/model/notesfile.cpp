#include "text/model/notesfile.h"

#include <QDir>

namespace NotesFile {

QString notesPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Notes.txt"));
}

QString backupPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("NotesBak.txt"));
}

TextFile::ReadResult read(const QString& path) {
    TextFile::ReadResult r = TextFile::read(path);
    if (r.ok())
        r.text = TextFile::splitLines(r.text).join(u'\n');
    return r;
}

bool write(const QString& path, const QString& text, QString* error) {
    return TextFile::writeLines(path, TextFile::splitLines(text), error);
}

} // namespace NotesFile
