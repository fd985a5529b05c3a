#include "text/model/notesfile.h"

#include "core/textfile.h"

#include <QDir>

namespace NotesFile {

QString notesPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Notes.txt"));
}

QString backupPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("NotesBak.txt"));
}

ReadResult read(const QString& path) {
    const TextFile::ReadResult r = TextFile::read(path);
    if (!r.ok())
        return {QString(), r.error, r.missing};
    return {TextFile::splitLines(r.text).join(u'\n'), QString()};
}

bool write(const QString& path, const QString& text, QString* error) {
    return TextFile::writeLines(path, TextFile::splitLines(text), error);
}

} // namespace NotesFile
