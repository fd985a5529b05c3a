#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// Copy, move, rename and delete for the file manager. Nothing is ever overwritten: when the target
// name is taken, the item gets a fresh name ("name (2).ext"). A move across file systems deletes the
// source only after the copy is complete and closed. Failures carry the file and the reason.
namespace FileOperations {

enum class Kind { Copy, Move, Rename };

struct Request {
    Kind kind = Kind::Copy;
    QString source;
    QString target; // the full path the item should get
};

struct Result {
    bool ok = false;
    bool cancelled = false;
    QString source;
    QString target; // where the item landed (a fresh name on collision)
    QString error;  // "Could not copy "a.txt" to "/x": No space left on device"
};

// Reports bytes done of the whole batch and the file being worked on; may be called on a worker thread.
using ProgressFn = std::function<void(qint64 done, qint64 total, const QString& file)>;

// `target` when it is free, otherwise the first free "name (N).ext" beside it.
QString freshName(const QString& target);

// One operation, synchronously; safe on a worker thread.
Result run(const Request& request, const ProgressFn& progress = {}, const std::atomic_bool* cancel = nullptr);

// Total bytes below a path (files counted once; links not followed).
qint64 totalSize(const QString& path, const std::atomic_bool* cancel = nullptr);

enum class TrashResult { Trashed, NoTrash, Failed };
// Moves a file or folder into the desktop's trash. NoTrash: the item exists but this file system
// offers no trash; the caller may ask before deleting permanently.
TrashResult moveToTrash(const QString& path, QString* error = nullptr);
// Deletes permanently (a folder with everything in it). Only after the user's explicit Yes.
bool removePermanently(const QString& path, QString* error = nullptr);

// Runs a batch of requests off the UI thread, one after the other. Signals arrive on the thread
// that created the job.
class Job final : public QObject {
    Q_OBJECT
public:
    explicit Job(QList<Request> requests, QObject* parent = nullptr);
    ~Job() override;

    void start();
    void cancel() { cancel_ = true; }
    const QList<Result>& results() const { return results_; }
    bool isFinished() const { return finished_; }

Q_SIGNALS:
    void progress(qint64 done, qint64 total, const QString& file);
    void finished();

private:
    QList<Request> requests_;
    QList<Result> results_;
    std::atomic_bool cancel_{false};
    bool finished_ = false;
    class QThread* thread_ = nullptr;
};

} // namespace FileOperations
