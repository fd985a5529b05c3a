#pragma once

#include "files/model/openbytype.h"

#include <QObject>
#include <QStringList>

#include <functional>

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
    // Hands one file to the panel that `action` names (the main window's opening by type).
    using OpenByTypeHook = std::function<void(const QString& path, OpenByType::Action action)>;

    FileOpener(Workbench& workbench, FilePanel& files, MediaPlayerPanel& media, ImageViewerPanel& viewer,
               OpenByTypeHook openByType, QObject* parent = nullptr);
    // Files and folders given to the program (command line, a second start): one file by its type; of
    // several, a picture to the viewer, a text to the editor, pages to the browser, and media files,
    // folders and the entries of playlist files into the playlist (what it holds already is not added
    // again), the first of them played.
    // A picture's folder is shown in the file panel; paths that do not exist are reported.
    void openGiven(const QStringList& paths);
    // Files dropped from the desktop anywhere but on the file list, by the drop table.
    void drop(const QStringList& paths);

    // Accepts drops of files anywhere on `window` that no child takes itself.
    void acceptDropsOn(QWidget* window);

Q_SIGNALS:
    // A single text or RTF file was dropped: the editor loads it without making it its current file.
    void loadTextRequested(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleDrop(QDropEvent* event);
    void showPicture(const QString& path);
    void addAndPlay(const QStringList& paths);

    Workbench& workbench_;
    FilePanel& files_;
    MediaPlayerPanel& media_;
    ImageViewerPanel& viewer_;
    OpenByTypeHook openByType_;
    QWidget* window_ = nullptr;
};
