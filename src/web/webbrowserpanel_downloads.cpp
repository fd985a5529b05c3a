/*
 * Handles the web engine's download requests for one profile. requested() asks for a target
 * through askTarget(), proposing a name from freshPath(). It then redirects the data to a fresh
 * ".part" file beside the target and connects the progress and completion signals. finished() runs
 * when the download ends: it deletes the partial file on cancel or failure, or otherwise renames
 * it to the target. In every case it schedules the request for deletion, and messages go through
 * the BrowserHost given at construction.
 */
#include "web/webbrowserpanel_downloads.h"

#include "web/browserplugin.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

BrowserDownloads::BrowserDownloads(QWebEngineProfile* profile, BrowserHost& host, QWidget* dialogParent)
    : QObject(dialogParent), host_(host), dialogParent_(dialogParent) {
    // The object is a child of the dialog parent, so this connection ends when that widget is
    // destroyed.
    connect(profile, &QWebEngineProfile::downloadRequested, this, &BrowserDownloads::requested);
}

QString BrowserDownloads::freshPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(fileName)))
        return dir.filePath(fileName);
    const QFileInfo info(fileName);
    // Example: with "report.pdf" taken, the result is "report (2).pdf". For "a.tar.gz" the base is
    // "a.tar", giving "a.tar (2).gz". A name without a suffix gets no dot.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // There is no upper bound: n counts up until a free name is found.
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString BrowserDownloads::askTarget(const QString& suggestion) {
    QFileDialog dialog(dialogParent_, QStringLiteral("Save the downloaded file as"), suggestion);
    dialog.setObjectName(QStringLiteral("DownloadDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks before it lets an existing file be chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(suggestion);
    // Cancelling, or accepting the dialog without a file, gives an empty path, which the caller
    // treats as a refusal.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void BrowserDownloads::requested(QWebEngineDownloadRequest* download) {
    if (download->isSavePageDownload()) {
        // "Save page" chose its file in its own dialog.
        download->accept();
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Without a usable download folder, the home folder is proposed instead.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString target = askTarget(freshPath(folder, download->downloadFileName()));
    if (target.isEmpty()) {
        download->cancel();
        return;
    }
    // The data goes to a partial file; only a complete download takes the chosen name.
    const QFileInfo targetInfo(target);
    // The partial name is made fresh too. If "report.pdf.part" already exists, it is left alone
    // and "report.pdf (2).part" is used instead.
    const QString partial =
        freshPath(targetInfo.absolutePath(), targetInfo.fileName() + QStringLiteral(".part"));
    download->setDownloadDirectory(targetInfo.absolutePath());
    download->setDownloadFileName(QFileInfo(partial).fileName());
    const QString name = targetInfo.fileName();
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this, download, name] {
        const qint64 total = download->totalBytes();
        const qint64 received = download->receivedBytes();
        // The percentage uses integer division: 512 of 2048 bytes shows 25 %. When the total is
        // unknown (0 or less), only the bytes received are shown, which also avoids dividing by
        // zero.
        host_.setStatusLine(total > 0 ? QStringLiteral("Downloading %1: %2 % (%3 of %4 bytes)")
                                            .arg(name)
                                            .arg(received * 100 / total)
                                            .arg(received)
                                            .arg(total)
                                      : QStringLiteral("Downloading %1: %2 bytes").arg(name).arg(received));
    });
    // target is captured by value, because finished() needs the chosen name rather than the
    // partial name the request now holds.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download, target] { finished(download, target); });
    download->accept();
}

void BrowserDownloads::finished(QWebEngineDownloadRequest* download, const QString& target) {
    // The partial path is rebuilt from the request, which holds the directory and the ".part" name
    // set in requested().
    const QString partial = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) {
        QFile::remove(partial);
        if (download->state() == QWebEngineDownloadRequest::DownloadCancelled)
            host_.setStatusLine(
                QStringLiteral("Download cancelled: %1").arg(QDir::toNativeSeparators(target)));
        else
            host_.error(
                QStringLiteral("The download of \"%1\" failed: %2\nNothing was saved under that name.")
                    .arg(QDir::toNativeSeparators(target), download->interruptReasonString()));
        download->deleteLater();
        return;
    }
    // The user agreed in the dialog to replace an existing file; the old one goes to the trash.
    const bool replaced = !QFileInfo::exists(target) || QFile::moveToTrash(target);
    if (replaced && QFile::rename(partial, target))
        host_.setStatusLine(QStringLiteral("Downloaded: %1").arg(QDir::toNativeSeparators(target)));
    else
        host_.error(QStringLiteral("The download is complete but could not be named \"%1\"; it was kept as "
                                   "\"%2\".")
                        .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(partial)));
    // The request is freed later rather than here, because this code runs inside the request's own
    // isFinishedChanged signal.
    download->deleteLater();
}
