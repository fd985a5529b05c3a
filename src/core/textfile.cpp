/*
 * Reads and writes the program's text files. readBytes loads a regular file up to a size cap,
 * decode picks the text encoding from a byte-order mark or UTF-8 validity, and read joins the two.
 * On the way out, encode makes UTF-16LE with a mark and writeBytes writes through a QSaveFile with
 * raw write calls. commit then flushes, checks the size, syncs and renames, so a failed write
 * leaves the existing file untouched and returns a readable reason.
 */
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace TextFile {

namespace {

// Reads byte pairs from `offset` and drops an odd trailing byte: 5 bytes after a 2-byte mark give
// (5 - 2) / 2 = 1 unit, and little-endian bytes 41 00 give 0x0041.
QString decodeUtf16(const QByteArray& bytes, qsizetype offset, bool bigEndian) {
    const qsizetype units = (bytes.size() - offset) / 2;
    QString out(units, Qt::Uninitialized);
    const auto* src = reinterpret_cast<const uchar*>(bytes.constData() + offset);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < units; ++i) {
        const uchar a = src[2 * i];
        const uchar b = src[2 * i + 1];
        dst[i] = bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
    }
    return out;
}

// Caps of 1 MB and up are shown in whole MB by shifting out 20 bits, so the default 64 MB cap
// reads as 64 MB.
QString tooLarge(qint64 maxBytes) {
    if (maxBytes >= 1024 * 1024)
        return QStringLiteral("the file is larger than %1 MB").arg(maxBytes >> 20);
    return QStringLiteral("the file is larger than %1 bytes").arg(maxBytes);
}

QString notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe (FIFO), not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    return QStringLiteral("it is not a regular file");
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The system's reason for a failed write, with a full disk said in so many words.
QString writeErrorText(int err) {
    if (err == ENOSPC)
        return QStringLiteral("the disk is full (no space left on the device)");
    if (err == EDQUOT)
        return QStringLiteral("the disk quota is used up (no space left for this user)");
    return qt_error_string(err);
}

} // namespace

// The mark itself is skipped. Without one, a stateless decoder reports whether every byte was
// valid UTF-8; if any was not, Latin-1 maps each byte to one character, so decoding cannot fail.
QString decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes, 2, false);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes, 2, true);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Only the FF FE mark is skipped; any other start, even a UTF-8 or big-endian mark, is read as
// UTF-16LE from byte 0.
QString decodeUtf16LeDefault(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes, 2, false);
    return decodeUtf16(bytes, 0, false);
}

// Each UTF-16 unit is written low byte first after the FF FE mark; the reserve covers the mark
// plus two bytes per unit.
QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(2 + text.size() * 2);
    out.append("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out.append(char(u & 0xFF));
        out.append(char(u >> 8));
    }
    return out;
}

// CR followed directly by LF counts as one break: "a CR LF b CR c LF" gives a, b, c, while "a LF
// LF b" keeps an empty line between. Empty text gives no lines.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinLines(const QStringList& lines) {
    QString out;
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    out.reserve(total);
    for (const QString& line : lines) {
        out += line;
        out += u"\r\n";
    }
    return out;
}

ReadResult read(const QString& path) {
    BytesResult r = readBytes(path);
    if (!r.ok())
        return {QString(), r.error, r.missing};
    return {decode(r.bytes), QString()};
}

BytesResult readBytes(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening, so that opening a device has no side effect; fstat() below settles it.
    struct stat info {};
    // Only ENOENT marks the result missing, so callers can tell a file that does not exist from
    // one that cannot be read.
    if (::stat(name.constData(), &info) != 0) {
        const int err = errno;
        return {{}, qt_error_string(err), err == ENOENT};
    }
    if (!S_ISREG(info.st_mode))
        return {{}, notRegular(info.st_mode)};
    // O_NONBLOCK: a FIFO put in place of the file meanwhile must not block the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return {{}, qt_error_string(err), err == ENOENT};
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &info) != 0)
        return {{}, qt_error_string(errno)};
    if (!S_ISREG(info.st_mode))
        return {{}, notRegular(info.st_mode)};
    if (info.st_size > maxBytes)
        return {{}, tooLarge(maxBytes)};

    // The size is only a hint: a file can grow while it is read, so the cap counts the bytes read.
    QByteArray bytes(qMin<qint64>(info.st_size, maxBytes) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // A full buffer past maxBytes means the file grew beyond the cap; otherwise room grows by
        // 64 KB at a time, never past maxBytes + 1.
        if (total == bytes.size()) {
            if (total > maxBytes)
                return {{}, tooLarge(maxBytes)};
            bytes.resize(qMin<qint64>(total + 64 * 1024, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {{}, qt_error_string(errno)};
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return {{}, tooLarge(maxBytes)};
    bytes.truncate(total);
    return {bytes, QString()};
}

// Why a write through Qt failed. A write that stopped part-way on a full disk leaves Qt without a
// reason ("Unknown error"), so the free space decides then.
QString writeFailure(const QFileDevice& file) {
    // Only a descriptor whose volume has no blocks available counts as full; otherwise Qt's own
    // message stands.
    struct statvfs disk {};
    if (file.handle() >= 0 && ::fstatvfs(file.handle(), &disk) == 0 && disk.f_bavail == 0)
        return writeErrorText(ENOSPC);
    return file.errorString();
}

// The link's folder is canonicalized too, so a link reached through other links still matches its
// target's folder; a dangling link resolves to an empty path and is refused.
QString linkProblem(const QString& path) {
    const QFileInfo link(path);
    if (!link.isSymLink())
        return {};
    const QString resolved = link.canonicalFilePath(); // empty when the link leads nowhere
    if (!resolved.isEmpty()) {
        const QFileInfo target(resolved);
        const QString ownFolder = QFileInfo(link.absolutePath()).canonicalFilePath();
        if (target.isFile() && target.absolutePath() == ownFolder)
            return {};
    }
    return QStringLiteral("\"%1\" is a link to \"%2\", which is not one of the program's own files; "
                          "nothing was written through the link")
        .arg(native(link.absoluteFilePath()), native(link.symLinkTarget()));
}

bool commit(QSaveFile& file, qint64 expectedSize, QString* error) {
    // Cancelling drops the temporary file so nothing replaces the original; every reason gets the
    // same suffix.
    const auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = reason + QStringLiteral(" (the file on disk is unchanged)");
        return false;
    };
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(writeFailure(file));
    if (expectedSize >= 0 && file.size() != expectedSize)
        return fail(QStringLiteral("only %1 of %2 bytes could be written; the disk may be full")
                        .arg(file.size())
                        .arg(expectedSize));
    // Some file systems report a full disk only when the data is synced.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(writeErrorText(errno));
    if (!file.commit()) {
        if (error)
            *error = file.errorString() + QStringLiteral(" (the file on disk is unchanged)");
        return false;
    }
    return true;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    // Refusals come before the save file is opened, so a refused path never gets a temporary file
    // beside it.
    QString problem = linkProblem(path);
    // The rename at the end would put a regular file in place of a pipe or a device.
    struct stat info {};
    // An lstat failure, such as a file that does not exist yet, lets the write go on and create
    // it.
    if (problem.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
        !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        problem = QStringLiteral("\"%1\": %2; nothing was written over it")
                      .arg(native(path), notRegular(info.st_mode));
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so Qt keeps no data of its own and the raw writes below go straight to the
    // temporary file's descriptor.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Written here rather than through Qt, which keeps no reason when a write stops part-way.
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.handle(), bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes makes no progress and is reported as a full disk.
        if (n <= 0) {
            const QString reason = writeErrorText(n < 0 ? errno : ENOSPC);
            file.cancelWriting();
            if (error)
                *error = reason + QStringLiteral(" (the file on disk is unchanged)");
            return false;
        }
        written += n;
    }
    return commit(file, bytes.size(), error);
}

bool write(const QString& path, const QString& text, QString* error) {
    return writeBytes(path, encode(text), error);
}

bool writeLines(const QString& path, const QStringList& lines, QString* error) {
    return write(path, joinLines(lines), error);
}

} // namespace TextFile
