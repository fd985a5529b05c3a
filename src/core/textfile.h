#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QFileDevice;
class QSaveFile;

// Every text file the program keeps (settings, playlists, notes, favorites, saves) goes through here.
//
// Writing: UTF-16 little-endian with the byte-order mark FF FE and CR LF line ends, atomically.
// Reading: a byte-order mark selects UTF-16LE, UTF-16BE or UTF-8. Without a mark the bytes are taken as
// UTF-8 when they are valid UTF-8, else as Latin-1 (the stand-in for the old 8-bit code page), so no
// byte is ever lost or rejected.
namespace TextFile {

// Files larger than this are refused on reading: nothing the program keeps comes near it.
inline constexpr qint64 kMaxReadBytes = 64 * 1024 * 1024;

QString decode(const QByteArray& bytes);
// Decodes assuming UTF-16LE when there is no mark (the settings file's rule).
QString decodeUtf16LeDefault(const QByteArray& bytes);
QByteArray encode(const QString& text);

// Splits on CR LF, LF or a lone CR; a final line break does not add an empty line.
QStringList splitLines(const QString& text);
// Joins with CR LF and ends every line, the last included, with CR LF.
QString joinLines(const QStringList& lines);

struct ReadResult {
    QString text;
    QString error;        // empty on success
    bool missing = false; // the file does not exist (error is set too)
    bool ok() const { return error.isEmpty(); }
};
ReadResult read(const QString& path);

struct BytesResult {
    QByteArray bytes;
    QString error; // empty on success
    bool missing = false;
    bool ok() const { return error.isEmpty(); }
};
// Reads only a regular file (a FIFO, a device or a folder, also behind a link, is refused without
// blocking) and refuses one that holds more than `maxBytes`, counting what is actually read.
BytesResult readBytes(const QString& path, qint64 maxBytes = kMaxReadBytes);

// Writes through a temporary file and a rename; on failure the old file stays and *error says why.
// A path that is a symbolic link is written through only when the link leads to a regular file in the
// link's own folder; any other link (to a device, or to a file elsewhere) is refused and left as it is,
// and so is anything in its place that is not a regular file (a pipe, a device, a folder).
bool write(const QString& path, const QString& text, QString* error = nullptr);
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Why writing `path` would go through a link to something other than the program's own file; empty
// when it would not.
QString linkProblem(const QString& path);
// Why a write through `file` failed; a full disk is named as such.
QString writeFailure(const QFileDevice& file);
// Flushes, checks that everything written reached the file, then commits: a full disk can leave the
// buffered data unwritten while QSaveFile::commit() still reports success.
bool commit(QSaveFile& file, qint64 expectedSize, QString* error);

} // namespace TextFile
