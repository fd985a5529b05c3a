/*
 * Moves an item into a trash folder in four steps. First it resolves the item to an absolute path
 * with a canonical parent and checks that it exists and that its folder is writable. Next placeFor
 * picks the home trash when the data home is on the item's device, or otherwise a top-directory
 * trash on the mount point. A free name is then claimed by exclusively creating its .trashinfo
 * under info/. Last, the item is renamed into files/ without replacing anything; if that name is
 * taken, the info file is removed and the next numbered name is tried.
 */
#include "platform/trash.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

const QByteArray kInfoSuffix = QByteArrayLiteral(".trashinfo");
// After this many taken names, moveToTrash gives up with EEXIST.
constexpr int kMaxAttempts = 10000;

QString quoted(const QByteArray& path) {
    return QLatin1Char('"') + QFile::decodeName(path) + QLatin1Char('"');
}

Result failed(const QByteArray& path, int err) {
    return {Outcome::Failed,
            {},
            QStringLiteral("Could not delete %1: %2")
                .arg(quoted(path), QString::fromLocal8Bit(std::strerror(err)))};
}

// A path without a slash also gives "/", so callers pass absolute paths; "/a/b" gives "/a".
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Avoids a doubled slash under the root: "/" and "x" give "/x".
QByteArray child(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Empty when the path cannot be resolved; with a null buffer realpath allocates the result, which
// is freed after copying.
QByteArray canonical(const QByteArray& path) {
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

// XDG_DATA_HOME counts only when absolute; otherwise HOME, then the password entry, supplies the
// home. Empty when none is found.
QByteArray dataHome() {
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (xdg.startsWith('/'))
        return xdg;
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        if (const passwd* pw = ::getpwuid(::getuid()))
            home = pw->pw_dir;
    return home.isEmpty() ? QByteArray() : home + "/.local/share";
}

// Creates missing ancestors first; the recursion stops at an existing path or "/". It fails if an
// existing path is not a folder. EEXIST counts as success when the folder appears between stat and
// mkdir.
bool makePath(const QByteArray& path, mode_t mode) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (path != "/" && !makePath(parentOf(path), mode))
        return false;
    return ::mkdir(path.constData(), mode) == 0 || errno == EEXIST;
}

// A folder that belongs to us; a link to one counts only where `followLinks` allows it.
bool ownFolder(const QByteArray& path, bool followLinks) {
    struct stat st {};
    const int rc = followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st);
    return rc == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The home trash may be the user's own link elsewhere; a top-directory trash must be real folders,
// or another user could plant a link there.
bool prepareTrash(const QByteArray& trash, bool followLinks) {
    // The folders are made in order, and the 0700 mode applies only to new ones. An existing
    // folder passes only if ownFolder accepts it.
    for (const QByteArray& dir : {trash, trash + "/files", trash + "/info"}) {
        if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!ownFolder(dir, followLinks))
            return false;
    }
    return true;
}

// The mount point holding `folder` (a canonical path on device `dev`).
QByteArray topDirOf(const QByteArray& folder, dev_t dev) {
    // Climbs while the parent stays on `dev`; the last folder before the device changes is the
    // mount point. Example: for /media/disk/a, /media/disk matches but /media does not, so
    // /media/disk is returned. A failed stat also stops the climb.
    QByteArray dir = folder;
    while (dir != "/") {
        const QByteArray up = parentOf(dir);
        struct stat st {};
        if (::stat(up.constData(), &st) != 0 || st.st_dev != dev)
            break;
        dir = up;
    }
    return dir;
}

QByteArray topDirTrash(const QByteArray& top) {
    const QByteArray uid = QByteArray::number(::getuid());
    // An administrator's shared .Trash counts only as a real sticky folder.
    const QByteArray shared = child(top, ".Trash");
    struct stat st {};
    // lstat, so a link named .Trash is not taken for the shared folder; failing it, the per-user
    // .Trash-uid is used.
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        prepareTrash(shared + '/' + uid, false))
        return shared + '/' + uid;
    const QByteArray own = child(top, ".Trash-" + uid);
    return prepareTrash(own, false) ? own : QByteArray();
}

struct Place {
    QByteArray trash;
    QByteArray infoPath; // the Path= value before encoding
};

// `item` is the absolute path with a canonical parent.
Place placeFor(const QByteArray& item, dev_t dev) {
    const QByteArray home = dataHome();
    struct stat st {};
    // makePath first creates the data home, so stat can compare its device with the item's.
    if (!home.isEmpty() && makePath(home, 0700) && ::stat(home.constData(), &st) == 0 && st.st_dev == dev) {
        const QByteArray trash = home + "/Trash";
        // The item must be renamed into it, so the trash has to be on the item's file system too.
        if (prepareTrash(trash, true) && ::stat((trash + "/files").constData(), &st) == 0 && st.st_dev == dev)
            return {trash, item};
        // Same device but an unusable home trash gives NoTrash, with no top-directory fallback.
        return {};
    }
    const QByteArray top = topDirOf(parentOf(item), dev);
    const QByteArray trash = topDirTrash(top);
    if (trash.isEmpty())
        return {};
    // A top-directory trash stores the path relative to its top directory.
    return {trash, item.mid(top == "/" ? 1 : top.size() + 1)};
}

QByteArray absoluteItem(const QByteArray& path) {
    QByteArray p = path;
    // "dir/" names dir; "/" stays, has an empty name and is rejected.
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    const QByteArray name = slash < 0 ? p : p.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    // Only the parent is resolved, so a link is trashed as the link, not its target. A bare
    // "notes.txt" becomes the canonical working folder plus /notes.txt.
    const QByteArray parent = canonical(slash < 0    ? QByteArrayLiteral(".")
                                        : slash == 0 ? "/"
                                                     : p.left(slash));
    return parent.isEmpty() ? QByteArray() : child(parent, name);
}

// Cuts at most `max` bytes without splitting a UTF-8 sequence.
QByteArray cut(const QByteArray& bytes, qsizetype max) {
    if (bytes.size() <= max)
        return bytes;
    qsizetype n = qMax<qsizetype>(max, 0);
    // bytes.at(n) is the first byte dropped; stepping back over continuation bytes (10xxxxxx) puts
    // the cut at the start of a sequence.
    while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
        --n;
    return bytes.left(n);
}

// The trash name for attempt `n` (1 = the item's own name), at most `max` bytes.
QByteArray candidate(const QByteArray& name, int n, qsizetype max) {
    if (n == 1 && name.size() <= max)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    // An extension is kept only if the dot is not first and the extension is at most 16 bytes with
    // the dot. Example: "report.pdf" at n=3 gives "report (3).pdf", with the stem cut to fit
    // `max`.
    const bool keepExt = dot > 0 && name.size() - dot <= 16;
    const QByteArray ext = keepExt ? name.mid(dot) : QByteArray();
    const QByteArray stem = keepExt ? name.left(dot) : name;
    const QByteArray number = n == 1 ? QByteArray() : " (" + QByteArray::number(n) + ')';
    return cut(stem, max - number.size() - ext.size()) + number + ext;
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t w = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += w;
    }
    // The info file reaches the disk before the item moves. EINVAL is accepted from file systems
    // that cannot sync.
    return ::fsync(fd) == 0 || errno == EINVAL;
}

int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    // RENAME_NOREPLACE fails with EEXIST rather than overwrite. EINVAL or ENOSYS means it is
    // unsupported, so the target is checked with lstat and a plain rename follows.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

Result moveToTrash(const QByteArray& path) {
    const QByteArray item = absoluteItem(path);
    struct stat st {};
    // An empty path reports ENOENT; a rejected name such as "." or ".." reports EINVAL.
    if (item.isEmpty())
        return failed(path, path.isEmpty() ? ENOENT : EINVAL);
    if (::lstat(item.constData(), &st) != 0)
        return failed(path, errno);
    // Removing the item needs write access to its folder, so this is checked before any trash
    // folder is made.
    if (::access(parentOf(item).constData(), W_OK) != 0)
        return failed(path, errno);
    const Place place = placeFor(item, st.st_dev);
    if (place.trash.isEmpty())
        return {Outcome::NoTrash,
                {},
                QStringLiteral("%1 cannot be moved to the trash on this file system.").arg(quoted(path))};

    const QByteArray infoDir = place.trash + "/info";
    const long nameMax = ::pathconf(infoDir.constData(), _PC_NAME_MAX);
    // Leaves room for ".trashinfo": a limit of 255 gives names of at most 245 bytes.
    const qsizetype max = (nameMax > 0 ? nameMax : NAME_MAX) - kInfoSuffix.size();
    const QByteArray name = item.mid(item.lastIndexOf('/') + 1);
    // Built once for all attempts: Path keeps its slashes, and the date is local time without a
    // zone.
    const QByteArray info =
        "[Trash Info]\nPath=" + place.infoPath.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const QByteArray trashName = candidate(name, n, max);
        const QByteArray infoPath = infoDir + '/' + trashName + kInfoSuffix;
        // The exclusive .trashinfo claims the name before the item moves.
        const int fd =
            ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failed(path, errno);
        }
        const bool written = writeAll(fd, info);
        // Saved before close, which may change errno.
        const int writeErr = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return failed(path, written ? errno : writeErr);
        }
        const QByteArray target = place.trash + "/files/" + trashName;
        const int err = renameNoReplace(item, target);
        if (err == 0)
            return {Outcome::Trashed, target, {}};
        ::unlink(infoPath.constData());
        // EEXIST or ENOTEMPTY means the name is already used in files/, so the next number is
        // tried.
        if (err != EEXIST && err != ENOTEMPTY)
            return failed(path, err);
    }
    return failed(path, EEXIST);
}

} // namespace Trash
