#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing the text editor's files: the names the save dialog's answer turns into, the
// bytes of a TXT or HTML save, and the editor's text as it is saved.
namespace EditorFile {

// Larger files are refused: the editor holds its whole document in memory, several times over.
inline constexpr qint64 kMaxOpenBytes = 256 * 1024 * 1024;

// `name` + `extension` (with its dot) when the name's last component has no extension, else `name`.
QString withDefaultExtension(const QString& name, const QString& extension);

// The document's raw text with its block, line and frame separators as "\n": one character per
// document position, and no other character changed (a no-break space stays one).
QString plainFromRaw(QString raw);

// UTF-16LE with FF FE; every line, the last included, ended by CR LF.
QByteArray textBytes(const QString& plainText);

struct Loaded {
    QByteArray rtf; // set when the file looks like RTF; the text is then empty
    QString text;   // plain text decoded by its byte-order mark
    QString error;  // why the file could not be read; empty on success
    bool ok() const { return error.isEmpty(); }
};
// Writes a document the user chose atomically. A symbolic link to a regular file, wherever that file is,
// stays a link and the file it leads to is replaced; a link to anything else, or to nothing, is refused.
bool write(const QString& path, const QByteArray& bytes, QString* error);

// Safe to run off the UI thread. `looksLikeRtf` decides whether the bytes are RTF.
Loaded read(const QString& path, bool (*looksLikeRtf)(const QByteArray&) = nullptr);

} // namespace EditorFile
