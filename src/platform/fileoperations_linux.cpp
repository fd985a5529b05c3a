#include "platform/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString quoted(const QString& path) {
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

QString numbered(const QString& target, int n) {
    const QFileInfo info(target);
    const QString dir = info.path();
    const QString name = info.fileName();
    // A leading dot marks a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    return dir + QLatin1Char('/') + QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
}

// Rename that refuses to replace an existing target (EEXIST), also where renameat2 is missing.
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

    bool stop() {
        if (cancel && cancel->load(std::memory_order_relaxed))
            cancelled = true;
        return cancelled;
    }

    bool fail(const QString& what, const QString& path, int err) {
        error = QStringLiteral("%1 %2: %3").arg(what, quoted(path), reason(err));
        return false;
    }

    // Copies one regular file into a target that must not exist yet (O_EXCL).
    bool copyFile(const QString& source, const QString& target, mode_t mode, int& existsErr) {
        existsErr = 0;
        const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return fail(QStringLiteral("Could not read"), source, errno);
        const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                               mode & 07777);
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
                progress(done, total, source);
        }
        if (ok && ::fsync(out) != 0 && errno != EINVAL)
            ok = fail(QStringLiteral("Could not write"), target, errno);
        if (::close(out) != 0 && ok)
            ok = fail(QStringLiteral("Could not write"), target, errno);
        ::close(in);
        if (!ok) {
            ::unlink(QFile::encodeName(target).constData()); // only our own partial copy
            return false;
        }
        struct stat st {};
        if (::stat(QFile::encodeName(source).constData(), &st) == 0) {
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0);
        }
        return true;
    }

    // Copies `source` (file, link or folder tree) to `target`; `target` must be free.
    bool copyItem(const QString& source, const QString& target, int& existsErr) {
        existsErr = 0;
        if (stop())
            return false;
        const QByteArray src = QFile::encodeName(source);
        struct stat st {};
        if (::lstat(src.constData(), &st) != 0)
            return fail(QStringLiteral("Could not read"), source, errno);
        if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            const ssize_t n = ::readlink(src.constData(), buf, sizeof buf - 1);
            if (n < 0)
                return fail(QStringLiteral("Could not read"), source, errno);
            buf[n] = 0;
            if (::symlink(buf, QFile::encodeName(target).constData()) != 0) {
                if (errno == EEXIST) {
                    existsErr = EEXIST;
                    return false;
                }
                return fail(QStringLiteral("Could not create"), target, errno);
            }
            return true;
        }
        if (S_ISDIR(st.st_mode)) {
            if (::mkdir(QFile::encodeName(target).constData(), (st.st_mode & 07777) | S_IRWXU) != 0) {
                if (errno == EEXIST) {
                    existsErr = EEXIST;
                    return false;
                }
                return fail(QStringLiteral("Could not create"), target, errno);
            }
            const std::optional<QList<QByteArray>> names = namesIn(src);
            if (!names)
                return fail(QStringLiteral("Could not read"), source, errno);
            for (const QByteArray& n : *names) {
                int dummy = 0;
                const QString name = QFile::decodeName(n);
                if (!copyItem(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name, dummy))
                    return false;
            }
            ::chmod(QFile::encodeName(target).constData(), st.st_mode & 07777);
            return true;
        }
        return copyFile(source, target, st.st_mode, existsErr);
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
        sum += sizeBelow(path + '/' + n, cancel);
    }
    return sum;
}

bool removeTree(const QByteArray& path, QString* error) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        if (error)
            *error =
                QStringLiteral("Could not delete %1: %2").arg(quoted(QFile::decodeName(path)), reason(errno));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        const std::optional<QList<QByteArray>> names = namesIn(path);
        if (!names) {
            if (error)
                *error = QStringLiteral("Could not delete %1: %2")
                             .arg(quoted(QFile::decodeName(path)), reason(errno));
            return false;
        }
        for (const QByteArray& n : *names)
            if (!removeTree(path + '/' + n, error))
                return false;
        if (::rmdir(path.constData()) == 0)
            return true;
    } else if (::unlink(path.constData()) == 0) {
        return true;
    }
    if (error)
        *error =
            QStringLiteral("Could not delete %1: %2").arg(quoted(QFile::decodeName(path)), reason(errno));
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
    }
    return {};
}

} // namespace

QString freshName(const QString& target) {
    if (!exists(QFile::encodeName(target)))
        return target;
    for (int n = 2;; ++n) {
        const QString candidate = numbered(target, n);
        if (!exists(QFile::encodeName(candidate)))
            return candidate;
    }
}

qint64 totalSize(const QString& path, const std::atomic_bool* cancel) {
    return sizeBelow(QFile::encodeName(path), cancel);
}

Result run(const Request& request, const ProgressFn& progress, const std::atomic_bool* cancel) {
    Result result;
    result.source = request.source;
    const auto failWith = [&](const QString& detail) {
        result.error = QStringLiteral("Could not %1 %2 to %3.\n%4")
                           .arg(verb(request.kind), quoted(request.source), quoted(request.target), detail);
        return result;
    };
    const QByteArray src = QFile::encodeName(request.source);
    struct stat st {};
    if (request.source.isEmpty() || ::lstat(src.constData(), &st) != 0)
        return failWith(QStringLiteral("The file does not exist: %1").arg(reason(errno ? errno : ENOENT)));
    const QString absTarget =
        QDir::cleanPath(QDir(QFileInfo(request.source).path()).absoluteFilePath(request.target));
    if (QDir::cleanPath(request.source) == absTarget && request.kind != Kind::Copy) {
        result.ok = true; // renaming to its own name changes nothing
        result.target = absTarget;
        return result;
    }
    if (S_ISDIR(st.st_mode) &&
        (absTarget + QLatin1Char('/')).startsWith(QDir::cleanPath(request.source) + QLatin1Char('/')))
        return failWith(QStringLiteral("A folder cannot be put inside itself."));

    Copier copier{progress, cancel, 0, 0, {}, false};
    if (progress)
        copier.total = sizeBelow(src, cancel);

    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString target = freshName(absTarget);
        const QByteArray dst = QFile::encodeName(target);
        if (request.kind != Kind::Copy) {
            const int err = renameNoReplace(src, dst);
            if (err == 0) {
                result.ok = true;
                result.target = target;
                return result;
            }
            if (err == EEXIST || err == ENOTEMPTY)
                continue; // taken meanwhile: try the next fresh name
            if (err != EXDEV)
                return failWith(reason(err));
        }
        int existsErr = 0;
        if (copier.copyItem(request.source, target, existsErr)) {
            result.target = target;
            if (request.kind != Kind::Copy) {
                // The copy is complete and closed: only now the source may go.
                QString error;
                if (!removeTree(src, &error)) {
                    result.error = QStringLiteral("Copied %1 to %2, but could not remove the original.\n%3")
                                       .arg(quoted(request.source), quoted(target), error);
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

TrashResult moveToTrash(const QString& path, QString* error) {
    const QByteArray raw = QFile::encodeName(path);
    if (!exists(raw)) {
        if (error)
            *error = QStringLiteral("Could not delete %1: %2").arg(quoted(path), reason(ENOENT));
        return TrashResult::Failed;
    }
    QFile file(path);
    if (file.moveToTrash())
        return TrashResult::Trashed;
    // Without write access to the folder nothing can be deleted at all; otherwise there is no trash.
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(parent.constData(), W_OK) != 0) {
        if (error)
            *error = QStringLiteral("Could not delete %1: %2").arg(quoted(path), reason(errno));
        return TrashResult::Failed;
    }
    if (error)
        *error = QStringLiteral("%1 cannot be moved to the trash on this file system.").arg(quoted(path));
    return TrashResult::NoTrash;
}

bool removePermanently(const QString& path, QString* error) {
    return removeTree(QFile::encodeName(path), error);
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
            total += sizeBelow(QFile::encodeName(r.source), &cancel_);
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
            results.append(run(r, report, &cancel_));
            before +=
                sizeBelow(QFile::encodeName(results.last().ok ? results.last().target : r.source), nullptr);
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
