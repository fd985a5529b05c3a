/*
 * Carries out copy, move, rename, trash and delete on raw byte paths, using the Tree helpers for
 * the file-system work. run resolves source and target, then tries a non-replacing rename first
 * for moves and renames. When the rename crosses file systems, it falls back to copying and then
 * deleting the source. Job runs its requests through run on its own thread and sums their sizes
 * first, so progress covers the whole batch. The results come back to the object's thread through
 * a queued call.
 */
#include "platform/fileoperations.h"

#include "platform/fileoperations_tree_linux.h"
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

using namespace Tree;

namespace {

// Trash and Remove share one verb, since both read as deleting in messages.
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

// Remove deletes the tree. Trash maps the trash outcome onto the result, sets noTrash apart from a
// plain failure, and passes on where the item landed.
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

// Example: with "a.txt" taken, the candidates numbered from 2 upward are tried in turn until one
// does not exist.
QByteArray freshName(const QByteArray& target) {
    if (!exists(target))
        return target;
    for (int n = 2;; ++n) {
        const QByteArray candidate = numbered(target, n);
        if (!exists(candidate))
            return candidate;
    }
}

QString renameInFolder(const QByteArray& folder, const QByteArray& from, const QByteArray& to) {
    const auto failWith = [&](const QString& detail) {
        return QStringLiteral("Could not rename %1 to %2: %3").arg(quoted(from), quoted(to), detail);
    };
    // Both names are checked, so neither may be empty, "." or "..", nor contain "/"; this keeps
    // the rename inside `folder`.
    for (const QByteArray& name : {from, to})
        if (const QString problem = nameProblem(QFile::decodeName(name)); !problem.isEmpty())
            return failWith(problem);
    // Both names stay relative to one open folder, so no path step is looked up again in between.
    const int dirFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return failWith(reason(errno));
    // The helper returns an errno value, and zero on success.
    const int err = renameNoReplaceAt(dirFd, from, to);
    ::close(dirFd);
    if (err == EEXIST || err == ENOTEMPTY)
        return failWith(QStringLiteral("an item with the new name already exists"));
    return err == 0 ? QString() : failWith(reason(err));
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
    // lstat does not follow links, so a link is handled as the item itself. An empty source, where
    // errno may be unset, reports ENOENT.
    if (src.isEmpty() || ::lstat(src.constData(), &st) != 0)
        return failWith(QStringLiteral("The file does not exist: %1").arg(reason(errno ? errno : ENOENT)));
    const QByteArray& target = request.target;
    // "." or ".." as the new name would put the item into another folder.
    if (const QString problem = nameProblem(QFile::decodeName(lastName(target))); !problem.isEmpty())
        return failWith(problem);
    // A relative source resolves against the current folder and a relative target against the
    // source's folder. So source "/home/u/a.txt" with target "b.txt" becomes "/home/u/b.txt".
    const QByteArray cleanSource =
        cleanPath(src.startsWith('/') ? src : child(QFile::encodeName(QDir::currentPath()), src));
    const QByteArray absTarget =
        cleanPath(target.startsWith('/') ? target : child(parentOf(cleanSource), target));
    // A copy onto its own path goes on, and freshName then gives the copy a new name such as "a
    // (2).txt".
    if (cleanSource == absTarget && request.kind != Kind::Copy) {
        result.ok = true; // renaming to its own name changes nothing
        result.target = absTarget;
        return result;
    }
    // Appending "/" to both paths keeps "/a/bc" from counting as inside "/a/b".
    if (S_ISDIR(st.st_mode) && (absTarget + '/').startsWith(cleanSource + '/'))
        return failWith(QStringLiteral("A folder cannot be put inside itself."));

    Copier copier{progress, cancel, 0, 0, {}, false, {}};
    if (progress)
        copier.total = sizeBelow(src, cancel);

    // freshName and the rename are separate steps, so another process may take the name in
    // between. Each retry asks for a new free name, up to 1000 times.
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
            // Only EXDEV, a rename across file systems, falls through to copying; any other error
            // ends the operation.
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
        // The copy found its target taken, so the loop tries the next free name.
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
        // A partly copied folder is removed before the error is reported; the source is untouched.
        if (S_ISDIR(st.st_mode) && exists(dst))
            removeTree(dst, nullptr);
        return failWith(copier.error);
    }
    return failWith(QStringLiteral("No free name was found."));
}

Job::Job(QList<Request> requests, QObject* parent) : QObject(parent), requests_(std::move(requests)) {}

// Cancelling first lets the worker stop early, and the wait keeps the thread from outliving the
// object whose fields it uses.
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
        // Trash and Remove add nothing to the total, since they report no bytes.
        for (const Request& r : requests_)
            if (r.kind != Kind::Trash && r.kind != Kind::Remove)
                total += sizeBelow(r.source, &cancel_);
        qint64 before = 0;
        QList<Result> results;
        for (const Request& r : requests_) {
            // Once cancelled, each remaining request is recorded as cancelled without running.
            if (cancel_) {
                Result skipped;
                skipped.source = r.source;
                skipped.cancelled = true;
                results.append(skipped);
                continue;
            }
            const qint64 base = before;
            // Each request counts its own bytes, and adding `base` makes them batch-wide. 30 bytes
            // into the second request, after a first of 100, shows 130. The signal is emitted
            // through a queued call on the object's thread.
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
        // The results and the finished flag are set on the object's thread, so results() and
        // isFinished() are read there and not from the worker.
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
