#include "files/fileoperationrunner.h"

#include "ui/dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

namespace FileOperationRunner {

namespace {
constexpr int kShowAfterMs = 400;
}

QList<FileOperations::Result> run(QWidget* parent, const QList<FileOperations::Request>& requests) {
    if (requests.isEmpty())
        return {};
    FileOperations::Job job(requests);
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("FileOperationProgress"));
    progress.setWindowTitle(QStringLiteral("File operation"));
    progress.setLabelText(QStringLiteral("Working..."));
    progress.setRange(0, 1000);
    progress.setMinimumDuration(kShowAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setWindowModality(Qt::WindowModal);
    QEventLoop loop;
    QObject::connect(&job, &FileOperations::Job::progress, &progress,
                     [&progress](qint64 done, qint64 total, const QString& file) {
                         progress.setLabelText(QDir::toNativeSeparators(file));
                         progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
                     });
    QObject::connect(&progress, &QProgressDialog::canceled, &job, &FileOperations::Job::cancel);
    QObject::connect(&job, &FileOperations::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // The progress window appears only for long work; the window repaints meanwhile.
    QTimer::singleShot(kShowAfterMs, &progress, [&progress, &job] {
        if (!job.isFinished())
            progress.show();
    });
    if (!job.isFinished())
        loop.exec();
    progress.hide();
    QStringList errors;
    for (const FileOperations::Result& r : job.results())
        if (!r.ok && !r.cancelled && !r.error.isEmpty())
            errors << r.error;
    if (!errors.isEmpty())
        Dialogs::error(parent, errors.join(QStringLiteral("\n\n")));
    return job.results();
}

QList<FileOperations::Result> intoFolder(QWidget* parent, FileOperations::Kind kind, const QStringList& paths,
                                         const QString& folder) {
    QList<FileOperations::Request> requests;
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString& path : paths)
        requests.append({kind, path, base + QFileInfo(path).fileName()});
    return run(parent, requests);
}

int deleteToTrash(QWidget* parent, const QStringList& paths) {
    int deleted = 0;
    QStringList errors;
    int permanent = -1; // not asked yet
    for (const QString& path : paths) {
        QString error;
        switch (FileOperations::moveToTrash(path, &error)) {
        case FileOperations::TrashResult::Trashed:
            ++deleted;
            break;
        case FileOperations::TrashResult::Failed:
            errors << error;
            break;
        case FileOperations::TrashResult::NoTrash:
            if (permanent < 0)
                permanent =
                    Dialogs::confirm(
                        parent,
                        QStringLiteral("%1\nDelete it permanently? It cannot be restored.").arg(error))
                        ? 1
                        : 0;
            if (permanent == 1) {
                if (FileOperations::removePermanently(path, &error))
                    ++deleted;
                else
                    errors << error;
            }
            break;
        }
    }
    if (!errors.isEmpty())
        Dialogs::error(parent, errors.join(QLatin1Char('\n')));
    return deleted;
}

} // namespace FileOperationRunner
