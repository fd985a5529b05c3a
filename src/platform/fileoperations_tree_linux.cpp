/*
 * Walks and edits trees of raw byte paths on Linux through system calls, so names that are not
 * valid text still work. Copier recurses through copyItem, which recreates links and folders and
 * hands regular files to copyFile. Neither overwrites an existing item: each reports a name clash
 * through existsErr instead of error, so a caller can pick another name with numbered and retry.
 * Copier adds the bytes it copies to done and compares them with total, which sizeBelow can
 * supply, and checks its cancel flag before each chunk. removeTree uses the file-local Remover to
 * delete depth first, sparing kept paths and every folder above them.
 */
#include "platform/fileoperations_tree_linux.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOperations::Tree {

namespace {

// One mebibyte: the size of the read buffer copyFile allocates for each file, and so the step at
// which it reports progress.
constexpr qint64 kChunk = 1 << 20;

// The names in a folder, without "." and ".."; nullopt when it cannot be read (errno says why).
std::optional<QList<QByteArray>> namesIn(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        // Skips exactly "." and ".."; other names that start with dots, such as ".config" or
        // "..x", are kept.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        names.append(QByteArray(n));
    }
    ::closedir(dir);
    return names;
}

// What removeTree walks with.
struct Remover {
    // Compared by exact bytes with the paths the walk builds through child, so a kept path must be
    // spelled as the root joined with its names.
    const QList<QByteArray>& keep;
    QString error;

    bool fail(const QByteArray& path, int err) {
        error = QStringLiteral("Could not delete %1: %2").arg(quoted(path), reason(err));
        return false;
    }

    // `kept` tells whether something below `path` stayed.
    bool remove(const QByteArray& path, bool& kept) {
        // A kept item is neither examined nor deleted, and setting kept makes every folder above
        // it stay too.
        if (keep.contains(path)) {
            kept = true;
            return true;
        }
        struct stat st {};
        // lstat rather than stat, so a link is removed itself and never followed into what it
        // points to.
        if (::lstat(path.constData(), &st) != 0)
            return fail(path, errno);
        if (!S_ISDIR(st.st_mode))
            return ::unlink(path.constData()) == 0 || fail(path, errno);
        const std::optional<QList<QByteArray>> names = namesIn(path);
        if (!names)
            return fail(path, errno);
        // Shared by all children: if any child reports something kept, this folder stays once its
        // other children are deleted; the first failing child ends the whole walk.
        bool keptBelow = false;
        for (const QByteArray& n : *names)
            if (!remove(child(path, n), keptBelow))
                return false;
        if (keptBelow) {
            kept = true;
            return true;
        }
        return ::rmdir(path.constData()) == 0 || fail(path, errno);
    }
};

} // namespace

QString reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString quoted(const QByteArray& path) {
    return QLatin1Char('"') + displayPath(path) + QLatin1Char('"');
}

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray child(const QByteArray& folder, const QByteArray& name) {
    // Avoids a doubled slash at the root: child("/", "a") gives "/a", and child("/home", "a")
    // gives "/home/a".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // A name without a slash lies in the current folder ("."), and "/a" has the root as its
    // parent; otherwise it is everything before the last slash, so "/a/b" gives "/a".
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray lastName(const QByteArray& path) {
    // With no slash lastIndexOf gives -1, so the whole path is returned; a path that ends in a
    // slash gives an empty name.
    return path.mid(path.lastIndexOf('/') + 1);
}

// Looks only at the bytes, never at the disk, so ".." after a link drops the link's name instead
// of going to its real parent.
QByteArray cleanPath(const QByteArray& path) {
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // ".." above the root is dropped, so "/../a" gives "/a".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    // The result always starts with a slash: "a/b" comes back as "/a/b", and an empty list gives
    // "/".
    return '/' + parts.join('/');
}

QByteArray numbered(const QByteArray& target, int n) {
    const QByteArray name = lastName(target);
    // A leading dot marks a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf('.');
    // Splits at the last dot: "notes.txt" with n = 2 gives "notes (2).txt", "a.tar.gz" gives
    // "a.tar (2).gz", and ".bashrc" gives ".bashrc (2)".
    const QByteArray base = dot > 0 ? name.left(dot) : name;
    const QByteArray ext = dot > 0 ? name.mid(dot) : QByteArray();
    return child(parentOf(target), base + " (" + QByteArray::number(n) + ')' + ext);
}

int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    return renameNoReplaceAt(AT_FDCWD, from, to);
}

int renameNoReplaceAt(int dirFd, const QByteArray& from, const QByteArray& to) {
    // RENAME_NOREPLACE has the kernel check for the target and rename in one step.
    if (::renameat2(dirFd, from.constData(), dirFd, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other error number is
    // returned as it stands.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    // Without the flag, any existing target, even a dangling link, is reported as EEXIST before a
    // plain renameat.
    if (::fstatat(dirFd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(dirFd, from.constData(), dirFd, to.constData()) == 0 ? 0 : errno;
}

bool Copier::stop() {
    // The flag is only polled; once it has been seen set, cancelled stays true for every later
    // call.
    if (cancel && cancel->load(std::memory_order_relaxed))
        cancelled = true;
    return cancelled;
}

bool Copier::fail(const QString& what, const QByteArray& path, int err) {
    error = QStringLiteral("%1 %2: %3").arg(what, quoted(path), reason(err));
    return false;
}

bool Copier::copyFile(const QByteArray& source, const QByteArray& target, int& existsErr) {
    // Reset first, so a caller can tell a name clash (false with EEXIST) from a failure (false
    // with error set).
    existsErr = 0;
    // Non-blocking, so that a FIFO swapped in meanwhile cannot hang the open.
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return fail(QStringLiteral("Could not read"), source, errno);
    struct stat st {};
    // Anything that is not a regular file once opened is listed in skipped and counted as success.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        skipped.append(source);
        return true;
    }
    // O_EXCL makes the open fail with EEXIST instead of truncating an existing file; the
    // permission bits come from the source, less the umask.
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        if (err == EEXIST) {
            existsErr = EEXIST;
            return false;
        }
        return fail(QStringLiteral("Could not create"), target, err);
    }
    QByteArray buffer(kChunk, Qt::Uninitialized);
    bool ok = true;
    while (ok) {
        // Checked before each chunk, so a cancelled copy stops within one chunk and its partial
        // target is deleted below.
        if (stop()) {
            ok = false;
            break;
        }
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = fail(QStringLiteral("Could not read"), source, errno);
            break;
        }
        ssize_t written = 0;
        // write may take fewer bytes than asked for, so the loop resumes at the offset until the
        // whole chunk is out.
        while (written < n) {
            const ssize_t w = ::write(out, buffer.constData() + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                ok = fail(QStringLiteral("Could not write"), target, errno);
                break;
            }
            written += w;
        }
        // done counts bytes across every file the Copier handles, so progress reports the whole
        // operation, not only this file.
        done += n;
        if (progress)
            progress(done, total, displayPath(source));
    }
    // EINVAL means the target cannot be synced, which is not counted as a failure.
    if (ok && ::fsync(out) != 0 && errno != EINVAL)
        ok = fail(QStringLiteral("Could not write"), target, errno);
    // close may report a delayed write error; it counts only if nothing failed before, so the
    // first message is kept.
    if (::close(out) != 0 && ok)
        ok = fail(QStringLiteral("Could not write"), target, errno);
    ::close(in);
    if (!ok) {
        ::unlink(target.constData()); // only our own partial copy
        return false;
    }
    // The times are set after the descriptor is closed, because the writes changed the
    // modification time; the result of utimensat is not checked.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, target.constData(), times, 0);
    return true;
}

bool Copier::copyItem(const QByteArray& source, const QByteArray& target, int& existsErr) {
    existsErr = 0;
    if (stop())
        return false;
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0)
        return fail(QStringLiteral("Could not read"), source, errno);
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        // One byte is held back for the terminator, which readlink does not add.
        const ssize_t n = ::readlink(source.constData(), buf, sizeof buf - 1);
        if (n < 0)
            return fail(QStringLiteral("Could not read"), source, errno);
        buf[n] = 0;
        if (::symlink(buf, target.constData()) != 0) {
            if (errno == EEXIST) {
                existsErr = EEXIST;
                return false;
            }
            return fail(QStringLiteral("Could not create"), target, errno);
        }
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        // Owner read, write and search are added so the new folder can be filled even when the
        // source's mode forbids it; the chmod after the loop sets the exact mode.
        if (::mkdir(target.constData(), (st.st_mode & 07777) | S_IRWXU) != 0) {
            if (errno == EEXIST) {
                existsErr = EEXIST;
                return false;
            }
            return fail(QStringLiteral("Could not create"), target, errno);
        }
        const std::optional<QList<QByteArray>> names = namesIn(source);
        if (!names)
            return fail(QStringLiteral("Could not read"), source, errno);
        for (const QByteArray& n : *names) {
            // A child's clash code is dropped, so only a clash on the top item reaches the caller
            // through existsErr.
            int dummy = 0;
            if (!copyItem(child(source, n), child(target, n), dummy))
                return false;
        }
        ::chmod(target.constData(), st.st_mode & 07777);
        return true;
    }
    // FIFOs, sockets and device nodes are listed in skipped, and the walk goes on.
    if (!S_ISREG(st.st_mode)) {
        skipped.append(source);
        return true;
    }
    return copyFile(source, target, existsErr);
}

// A path that cannot be read counts as zero, and a cancelled walk returns the sum it has so far.
qint64 sizeBelow(const QByteArray& path, const std::atomic_bool* cancel) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    // Links and special files add nothing; only the sizes of regular files count.
    if (!S_ISDIR(st.st_mode))
        return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    qint64 sum = 0;
    for (const QByteArray& n : namesIn(path).value_or(QList<QByteArray>())) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        sum += sizeBelow(child(path, n), cancel);
    }
    return sum;
}

bool removeTree(const QByteArray& path, QString* error, const QList<QByteArray>& keep) {
    Remover remover{keep, {}};
    bool kept = false;
    // kept is not passed on: something kept only means that the root stays, which still counts as
    // success.
    if (remover.remove(path, kept))
        return true;
    if (error)
        *error = remover.error;
    return false;
}

} // namespace FileOperations::Tree
