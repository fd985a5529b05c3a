/*
 * Runs batches of file requests through FileOperations::Job while a local event loop keeps the
 * window repainting, then gathers the failures into one error box. execute holds the job, the
 * progress dialog and the loop on its own stack, and returns only after the job's finished signal.
 * run, intoFolder and deleteToTrash build request lists, call execute and then report.
 * deleteToTrash may call execute a second time, for the items whose file system had no trash.
 */
#include "files/fileoperationrunner.h"

#include "ui/dialogs.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace FileOperationRunner {

namespace {

// Delay in milliseconds before the progress window may appear; it is also the dialog's minimum
// duration.
constexpr int kShowAfterMs = 400;
// The number of skipped special files named in the report; the rest are only counted.
constexpr int kSkippedListed = 20;

QList<FileOperations::Result> execute(QWidget* parent, const QList<FileOperations::Request>& requests) {
    if (requests.isEmpty())
        return {};
    FileOperations::Job job(requests);
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("FileOperationProgress"));
    progress.setWindowTitle(QStringLiteral("File operation"));
    progress.setLabelText(QStringLiteral("Working..."));
    // Per-mille range. AutoClose and AutoReset are off, so reaching 1000 neither hides nor resets
    // the dialog; hide() below does that.
    progress.setRange(0, 1000);
    progress.setMinimumDuration(kShowAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setWindowModality(Qt::WindowModal);
    QEventLoop loop;
    QObject::connect(&job, &FileOperations::Job::progress, &progress,
                     [&progress](qint64 done, qint64 total, const QString& file) {
                         progress.setLabelText(file);
                         // Scaled in 64-bit arithmetic to the 0..1000 range: 3 of 4 bytes done
                         // gives 750; a zero total shows 0.
                         progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
                     });
    // Cancel only asks the job to stop; execute still waits for finished before it returns the
    // results.
    QObject::connect(&progress, &QProgressDialog::canceled, &job, &FileOperations::Job::cancel);
    QObject::connect(&job, &FileOperations::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // The progress window appears only for long work; the window repaints meanwhile.
    QTimer::singleShot(kShowAfterMs, &progress, [&progress, &job] {
        if (!job.isFinished())
            progress.show();
    });
    // The job may finish before the loop starts; exec would then wait for a signal that was
    // already sent.
    if (!job.isFinished())
        loop.exec();
    progress.hide();
    return job.results();
}

QString skippedText(const QList<FileOperations::Result>& results) {
    QStringList names;
    for (const FileOperations::Result& r : results)
        for (const QByteArray& path : r.skipped)
            names << FileOperations::displayPath(path);
    if (names.isEmpty())
        return {};
    const qsizetype count = names.size();
    // With 25 names, the list keeps 20 and ends with "... and 5 more"; the heading still counts
    // 25.
    if (count > kSkippedListed) {
        names = names.mid(0, kSkippedListed);
        names << QStringLiteral("... and %1 more").arg(count - kSkippedListed);
    }
    return QStringLiteral("Skipped %1 special file(s) (FIFOs, sockets or devices); they were not copied and "
                          "stay where they are:\n%2")
        .arg(count)
        .arg(names.join(QLatin1Char('\n')));
}

void report(QWidget* parent, const QList<FileOperations::Result>& results, QStringList errors = {}) {
    // Cancelled items and items without a trash are not reported as errors; deleteToTrash deals
    // with the latter itself.
    for (const FileOperations::Result& r : results)
        if (!r.ok && !r.cancelled && !r.noTrash && !r.error.isEmpty())
            errors << r.error;
    const QString skipped = skippedText(results);
    if (!skipped.isEmpty())
        errors << skipped;
    if (!errors.isEmpty())
        Dialogs::error(parent, errors.join(QStringLiteral("\n\n")));
}

} // namespace

QList<FileOperations::Result> run(QWidget* parent, const QList<FileOperations::Request>& requests) {
    const QList<FileOperations::Result> results = execute(parent, requests);
    report(parent, results);
    return results;
}

QList<FileOperations::Result> intoFolder(QWidget* parent, FileOperations::Kind kind,
                                         const QList<QByteArray>& paths, const QByteArray& folder) {
    QList<FileOperations::Request> requests;
    // Adds one slash when it is missing: "/home/a" and "/home/a/" both give "/home/a/".
    const QByteArray base = folder.endsWith('/') ? folder : folder + '/';
    for (const QByteArray& path : paths) {
        QByteArray source = path;
        // Trailing slashes are dropped so the last component is the name: "/x/pics/" becomes
        // "/x/pics", and its target is the folder plus "pics".
        while (source.size() > 1 && source.endsWith('/'))
            source.chop(1);
        requests.append({kind, source, base + source.mid(source.lastIndexOf('/') + 1)});
    }
    return run(parent, requests);
}

int deleteToTrash(QWidget* parent, const QList<QByteArray>& paths) {
    QList<FileOperations::Request> requests;
    for (const QByteArray& path : paths)
        requests.append({FileOperations::Kind::Trash, path, {}});
    QList<FileOperations::Result> results = execute(parent, requests);
    QList<FileOperations::Request> permanent;
    QString noTrashError;
    // Each item without a trash becomes a permanent Remove request; only the first such error text
    // is kept for the question.
    for (const FileOperations::Result& r : results)
        if (r.noTrash) {
            permanent.append({FileOperations::Kind::Remove, r.source, {}});
            if (noTrashError.isEmpty())
                noTrashError = r.error;
        }
    // Asked once for the whole batch, naming the first item without a trash.
    if (!permanent.isEmpty() &&
        Dialogs::confirm(parent, QStringLiteral("%1\nDelete %2 item(s) permanently? They cannot be restored.")
                                     .arg(noTrashError)
                                     .arg(permanent.size())))
        results += execute(parent, permanent);
    // Both passes are reported together; if the user declines, the items without a trash produce
    // no error.
    report(parent, results);
    // Counts every ok result across both passes.
    int deleted = 0;
    for (const FileOperations::Result& r : results)
        deleted += r.ok ? 1 : 0;
    return deleted;
}

} // namespace FileOperationRunner
