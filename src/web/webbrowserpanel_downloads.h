#pragma once

#include <QObject>
#include <QString>

class BrowserHost;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

// Files that links lead to: asks where to save each (proposing a name no file has yet), shows the
// progress on the status line, and gives the file its name only once it is complete.
class BrowserDownloads final : public QObject {
    Q_OBJECT
public:
    BrowserDownloads(QWebEngineProfile* profile, BrowserHost& host, QWidget* dialogParent);

    // `fileName` in `folder`, or "name (2).ext", "name (3).ext", ... when that exists.
    static QString freshPath(const QString& folder, const QString& fileName);

private:
    void requested(QWebEngineDownloadRequest* download);
    QString askTarget(const QString& suggestion);
    void finished(QWebEngineDownloadRequest* download, const QString& target);

    BrowserHost& host_;
    QWidget* dialogParent_;
};
