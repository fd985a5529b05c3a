#pragma once

#include <QObject>
#include <QStringList>

class FilePanel;
class ImageViewerPanel;
class MediaPlayerPanel;
class QDropEvent;
class QWidget;
class Workbench;

// Hands files to the panel that takes them: files given on the command line or by a second start go
// by their type, files dropped on the main window by the drop table. A type whose panel is not
// built yet goes to the desktop's default application.
class FileOpener final : public QObject {
    Q_OBJECT
public:
    FileOpener(Workbench& workbench, FilePanel& files, MediaPlayerPanel& media, ImageViewerPanel& viewer,
               QObject* parent = nullptr);

    // One file by its type: the player plays it from outside the playlist, the viewer shows a picture,
    // anything else goes to the desktop's default application.
    void openByType(const QString& path);
    // Files and folders given to the program (command line, a second start): one file by its type,
    // several files and any folder into the playlist, the first of them played.
    void openGiven(const QStringList& paths);
    // Files dropped from the desktop; `overFileList` copies or moves them into the file list's folder.
    void drop(const QStringList& paths, bool overFileList);

    // Accepts drops of files anywhere on `window` that no child takes itself.
    void acceptDropsOn(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleDrop(QDropEvent* event);
    void openWithDesktop(const QString& path);

    Workbench& workbench_;
    FilePanel& files_;
    MediaPlayerPanel& media_;
    ImageViewerPanel& viewer_;
    QWidget* window_ = nullptr;
};
