#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

// Copy, move, rename, trash and delete for the file manager. Nothing is ever overwritten: when the
// target name is taken, the item gets a fresh name ("name (2).ext"). A move across file systems
// deletes the source only after the copy is complete and closed. Failures carry the file and the
// reason. Paths are the raw bytes of the file system, so names that are not valid text work too.
namespace FileOperations {

enum class Kind {
    Copy,
    Move,
    Rename,
    Trash,  // into the desktop's trash; `target` unused
    Remove, // permanently, only after the user's explicit Yes; `target` unused
};

struct Request {
    Kind kind = Kind::Copy;
    QByteArray source;
    QByteArray target; // the full path the item should get
};

struct Result {
    bool ok = false;
    bool cancelled = false;
    bool noTrash = false; // Trash: the item exists but its file system offers no trash
    QByteArray source;
    QByteArray target; // where the item landed (a fresh name on collision)
    QString error;     // "Could not copy "a.txt" to "/x": No space left on device"
    // FIFOs, sockets and devices met while copying: never opened, left where they were.
    QList<QByteArray> skipped;
};

// Reports bytes done of the whole batch and the file being worked on; may be called on a worker thread.
using ProgressFn = std::function<void(qint64 done, qint64 total, const QString& file)>;

// A raw path as text for messages (bytes that are not valid text show as replacement characters).
QString displayPath(const QByteArray& path);

// Why `name` cannot be the new name of an item (empty, ".", "..", or holding "/"); empty when it can.
QString nameProblem(const QString& name);

// `target` when it is free, otherwise the first free "name (N).ext" beside it.
QByteArray freshName(const QByteArray& target);

// Renames the item `from` to `to` inside `folder` (plain names), never replacing an existing item and
// never following a link: a link is renamed itself. Empty on success, otherwise what failed and why.
QString renameInFolder(const QByteArray& folder, const QByteArray& from, const QByteArray& to);

// One operation, synchronously; safe on a worker thread.
Result run(const Request& request, const ProgressFn& progress = {}, const std::atomic_bool* cancel = nullptr);

// Total bytes below a path (files counted once; links not followed).
qint64 totalSize(const QByteArray& path, const std::atomic_bool* cancel = nullptr);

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
