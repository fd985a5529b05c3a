#include "platform/fileoperations.h"

#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOperations {

namespace {

constexpr qint64 kChunk = 1 << 20;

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
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray lastName(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Resolves "." and ".." and doubled slashes of an absolute path, byte by byte.
QByteArray cleanPath(const QByteArray& path) {
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return '/' + parts.join('/');
}

QByteArray numbered(const QByteArray& target, int n) {
    const QByteArray name = lastName(target);
    // A leading dot marks a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray base = dot > 0 ? name.left(dot) : name;
    const QByteArray ext = dot > 0 ? name.mid(dot) : QByteArray();
    return child(parentOf(target), base + " (" + QByteArray::number(n) + ')' + ext);
}

// The names in a folder, without "." and ".."; nullopt when it cannot be read (errno says why).
std::optional<QList<QByteArray>> namesIn(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        names.append(QByteArray(n));
    }
    ::closedir(dir);
    return names;
}

// Rename that refuses to replace an existing target (EEXIST), also where renameat2 is missing.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (exists(to))
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

struct Copier {
    const ProgressFn& progress;
    const std::atomic_bool* cancel;
    qint64 total = 0;
    qint64 done = 0;
    QString error;
    bool cancelled = false;
    QList<QByteArray> skipped;

    bool stop() {
        if (cancel && cancel->load(std::memory_order_relaxed))
            cancelled = true;
        return cancelled;
    }

    bool fail(const QString& what, const QByteArray& path, int err) {
        error = QStringLiteral("%1 %2: %3").arg(what, quoted(path), reason(err));
        return false;
    }

    // Copies one regular file into a target that must not exist yet (O_EXCL).
    bool copyFile(const QByteArray& source, const QByteArray& target, int& existsErr) {
        existsErr = 0;
        // Non-blocking, so that a FIFO swapped in meanwhile cannot hang the open.
        const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            return fail(QStringLiteral("Could not read"), source, errno);
        struct stat st {};
        if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(in);
            skipped.append(source);
            return true;
        }
        const int out =
            ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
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
            done += n;
            if (progress)
                progress(done, total, displayPath(source));
        }
        if (ok && ::fsync(out) != 0 && errno != EINVAL)
            ok = fail(QStringLiteral("Could not write"), target, errno);
        if (::close(out) != 0 && ok)
            ok = fail(QStringLiteral("Could not write"), target, errno);
        ::close(in);
        if (!ok) {
            ::unlink(target.constData()); // only our own partial copy
            return false;
        }
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, target.constData(), times, 0);
        return true;
    }

    // Copies `source` (file, link or folder tree) to `target`; `target` must be free. Special files
    // are skipped by name.
    bool copyItem(const QByteArray& source, const QByteArray& target, int& existsErr) {
        existsErr = 0;
        if (stop())
            return false;
        struct stat st {};
        if (::lstat(source.constData(), &st) != 0)
            return fail(QStringLiteral("Could not read"), source, errno);
        if (S_ISLNK(st.st_mode)) {
            char buf[4096];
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
                int dummy = 0;
                if (!copyItem(child(source, n), child(target, n), dummy))
                    return false;
            }
            ::chmod(target.constData(), st.st_mode & 07777);
            return true;
        }
        if (!S_ISREG(st.st_mode)) {
            skipped.append(source);
            return true;
        }
        return copyFile(source, target, existsErr);
    }
};

qint64 sizeBelow(const QByteArray& path, const std::atomic_bool* cancel) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return 0;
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

// Deletes a tree except the items in `keep` and the folders that hold them.
struct Remover {
    const QList<QByteArray>& keep;
    QString error;

    bool fail(const QByteArray& path, int err) {
        error = QStringLiteral("Could not delete %1: %2").arg(quoted(path), reason(err));
        return false;
    }

    // `kept` tells whether something below `path` stayed.
    bool remove(const QByteArray& path, bool& kept) {
        if (keep.contains(path)) {
            kept = true;
            return true;
        }
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            return fail(path, errno);
        if (!S_ISDIR(st.st_mode))
            return ::unlink(path.constData()) == 0 || fail(path, errno);
        const std::optional<QList<QByteArray>> names = namesIn(path);
        if (!names)
            return fail(path, errno);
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

bool removeTree(const QByteArray& path, QString* error, const QList<QByteArray>& keep = {}) {
    Remover remover{keep, {}};
    bool kept = false;
    if (remover.remove(path, kept))
        return true;
    if (error)
        *error = remover.error;
    return false;
}

QString verb(Kind kind) {
    switch (kind) {
    case Kind::Copy:
        return QStringLiteral("copy");
    case Kind::Move:
        return QStringLiteral("move");
    case Kind::Rename:
        return QStringLiteral("rename");
    case Kind::Trash:
    case Kind::Remove:
        return QStringLiteral("delete");
    }
    return {};
}

Result trashOrRemove(const Request& request) {
    Result result;
    result.source = request.source;
    if (request.kind == Kind::Remove) {
        result.ok = removeTree(request.source, &result.error);
        return result;
    }
    const Trash::Result trashed = Trash::moveToTrash(request.source);
    result.ok = trashed.outcome == Trash::Outcome::Trashed;
    result.noTrash = trashed.outcome == Trash::Outcome::NoTrash;
    result.target = trashed.trashedAs;
    result.error = trashed.error;
    return result;
}

} // namespace

QString displayPath(const QByteArray& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

QString nameProblem(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("The name is empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be used as a name.").arg(name);
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("A name cannot contain \"/\": %1").arg(name);
    return {};
}

QByteArray freshName(const QByteArray& target) {
    if (!exists(target))
        return target;
    for (int n = 2;; ++n) {
        const QByteArray candidate = numbered(target, n);
        if (!exists(candidate))
            return candidate;
    }
}

qint64 totalSize(const QByteArray& path, const std::atomic_bool* cancel) {
    return sizeBelow(path, cancel);
}

Result run(const Request& request, const ProgressFn& progress, const std::atomic_bool* cancel) {
    if (request.kind == Kind::Trash || request.kind == Kind::Remove)
        return trashOrRemove(request);
    Result result;
    result.source = request.source;
    const auto failWith = [&](const QString& detail) {
        result.error = QStringLiteral("Could not %1 %2 to %3.\n%4")
                           .arg(verb(request.kind), quoted(request.source), quoted(request.target), detail);
        return result;
    };
    const QByteArray& src = request.source;
    struct stat st {};
    if (src.isEmpty() || ::lstat(src.constData(), &st) != 0)
        return failWith(QStringLiteral("The file does not exist: %1").arg(reason(errno ? errno : ENOENT)));
    const QByteArray& target = request.target;
    // "." or ".." as the new name would put the item into another folder.
    if (const QString problem = nameProblem(QFile::decodeName(lastName(target))); !problem.isEmpty())
        return failWith(problem);
    const QByteArray cleanSource =
        cleanPath(src.startsWith('/') ? src : child(QFile::encodeName(QDir::currentPath()), src));
    const QByteArray absTarget =
        cleanPath(target.startsWith('/') ? target : child(parentOf(cleanSource), target));
    if (cleanSource == absTarget && request.kind != Kind::Copy) {
        result.ok = true; // renaming to its own name changes nothing
        result.target = absTarget;
        return result;
    }
    if (S_ISDIR(st.st_mode) && (absTarget + '/').startsWith(cleanSource + '/'))
        return failWith(QStringLiteral("A folder cannot be put inside itself."));

    Copier copier{progress, cancel, 0, 0, {}, false, {}};
    if (progress)
        copier.total = sizeBelow(src, cancel);

    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QByteArray dst = freshName(absTarget);
        if (request.kind != Kind::Copy) {
            const int err = renameNoReplace(src, dst);
            if (err == 0) {
                result.ok = true;
                result.target = dst;
                return result;
            }
            if (err == EEXIST || err == ENOTEMPTY)
                continue; // taken meanwhile: try the next fresh name
            if (err != EXDEV)
                return failWith(reason(err));
        }
        int existsErr = 0;
        copier.skipped.clear();
        if (copier.copyItem(src, dst, existsErr)) {
            result.target = dst;
            result.skipped = copier.skipped;
            if (request.kind != Kind::Copy) {
                // The copy is complete and closed: only now the source may go. Skipped special
                // files stay where they are, with the folders that hold them.
                QString error;
                if (!removeTree(src, &error, copier.skipped)) {
                    result.error = QStringLiteral("Copied %1 to %2, but could not remove the original.\n%3")
                                       .arg(quoted(request.source), quoted(dst), error);
                    return result;
                }
            }
            result.ok = true;
            return result;
        }
        if (existsErr == EEXIST)
            continue;
        if (copier.cancelled) {
            // Remove what this operation created; the source is untouched.
            if (exists(dst) && S_ISDIR(st.st_mode))
                removeTree(dst, nullptr);
            result.cancelled = true;
            result.error = QStringLiteral("Cancelled: %1 was kept.").arg(quoted(request.source));
            return result;
        }
        if (S_ISDIR(st.st_mode) && exists(dst))
            removeTree(dst, nullptr);
        return failWith(copier.error);
    }
    return failWith(QStringLiteral("No free name was found."));
}

Job::Job(QList<Request> requests, QObject* parent) : QObject(parent), requests_(std::move(requests)) {}

Job::~Job() {
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void Job::start() {
    QPointer<Job> self(this);
    thread_ = QThread::create([this] {
        qint64 total = 0;
        for (const Request& r : requests_)
            if (r.kind != Kind::Trash && r.kind != Kind::Remove)
                total += sizeBelow(r.source, &cancel_);
        qint64 before = 0;
        QList<Result> results;
        for (const Request& r : requests_) {
            if (cancel_) {
                Result skipped;
                skipped.source = r.source;
                skipped.cancelled = true;
                results.append(skipped);
                continue;
            }
            const qint64 base = before;
            const ProgressFn report = [this, base, total](qint64 done, qint64, const QString& file) {
                QMetaObject::invokeMethod(
                    this, [this, d = base + done, total, file] { Q_EMIT progress(d, total, file); },
                    Qt::QueuedConnection);
            };
            if (r.kind == Kind::Trash || r.kind == Kind::Remove)
                report(0, 0, displayPath(r.source));
            results.append(run(r, report, &cancel_));
            if (r.kind != Kind::Trash && r.kind != Kind::Remove)
                before += sizeBelow(results.last().ok ? results.last().target : r.source, nullptr);
        }
        QMetaObject::invokeMethod(
            this,
            [this, results] {
                results_ = results;
                finished_ = true;
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    });
    thread_->start();
}

} // namespace FileOperations
