/*
 * Hands paths to the panel that takes them, from three sources. openGiven checks that each given
 * path exists, reports the missing ones in one warning and sorts the rest by OpenByType. A single
 * file goes straight to its panel. Several paths are spread out: one picture, one text, every web
 * page, and a playlist batch that addAndPlay adds and starts. Drops arrive through the event
 * filter that acceptDropsOn installs on the window. handleDrop sends them either to the file list
 * or to drop, which follows DropRules path by path.
 */
#include "app/fileopener.h"

#include "app/model/droprules.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/model/openbytype.h"
#include "files/model/rawpath.h"
#include "images/imageviewerpanel.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <utility>

using OpenByType::Action;

// Only references to the panels are kept, so the workbench and the panels must outlive this
// object.
FileOpener::FileOpener(Workbench& workbench, FilePanel& files, MediaPlayerPanel& media,
                       ImageViewerPanel& viewer, OpenByTypeHook openByType, QObject* parent)
    : QObject(parent), workbench_(workbench), files_(files), media_(media), viewer_(viewer),
      openByType_(std::move(openByType)) {}

void FileOpener::openGiven(const QStringList& paths) {
    QStringList found;
    QStringList missing;
    for (const QString& path : paths)
        (QFileInfo::exists(path) ? found : missing).append(path);
    if (!missing.isEmpty()) {
        QStringList lines;
        for (const QString& path : missing)
            lines.append(
                QStringLiteral("\"%1\" could not be opened: there is no such file or folder.").arg(path));
        // One warning lists every missing path, one per line, and the paths that were found are
        // still opened.
        Dialogs::warning(workbench_.window(), lines.join(u'\n'));
    }
    // This returns when every path was missing, or when the list was empty, in which case no
    // warning was shown either.
    if (found.isEmpty())
        return;
    // Only a lone existing file takes this branch; a lone folder goes through the loop below as
    // Media.
    if (found.size() == 1 && QFileInfo(found.first()).isFile()) {
        const QString& path = found.first();
        const Action action = OpenByType::forFileList(path);
        // The file list gives nothing to do for a picture, since it shows it on its own; given, it is shown.
        if (action == Action::None)
            showPicture(path);
        else
            openByType_(path, action);
        return;
    }
    // Each goes to the panel that takes it; media files, folders and files of other types join the
    // playlist, which keeps the media files. The panel of the first path comes to the front.
    QStringList forPlaylist;
    bool pictureShown = false;
    bool textOpened = false;
    for (const QString& path : found) {
        // Folders count as Media here, so they join the playlist batch.
        const Action action = QFileInfo(path).isDir() ? Action::Media : OpenByType::forFileList(path);
        // std::exchange returns the old flag and sets it, so only the first picture is shown and
        // only the first text is opened; later ones match no branch and are not handed anywhere.
        if (action == Action::None && !std::exchange(pictureShown, true))
            showPicture(path);
        else if (action == Action::Text && !std::exchange(textOpened, true))
            openByType_(path, action);
        else if (action == Action::WebPage)
            openByType_(path, action);
        else if (action == Action::Media || action == Action::Playlist || action == Action::Shell)
            forPlaylist.append(path);
    }
    // The whole batch is passed at once so that addAndPlay can start its first entry.
    if (!forPlaylist.isEmpty())
        addAndPlay(forPlaylist);
    const QString& first = found.first();
    // The first path is classified the same way as in the loop. Given a.jpg then song.mp3, the
    // image viewer comes to the front even though the song plays.
    const Action frontAction = QFileInfo(first).isDir() ? Action::Media : OpenByType::forFileList(first);
    switch (frontAction) {
    case Action::None:
        workbench_.choosePanel(PanelId::ImageViewer);
        break;
    case Action::Text:
        workbench_.choosePanel(PanelId::TextEditor);
        break;
    case Action::WebPage:
        workbench_.choosePanel(PanelId::WebBrowser);
        break;
    default:
        workbench_.choosePanel(PanelId::MediaPlayer);
        break;
    }
}

// The image viewer is chosen first. If showFile returns false, the picture is shown here at once;
// otherwise showing it is left to the callback handed to showFile.
void FileOpener::showPicture(const QString& path) {
    workbench_.choosePanel(PanelId::ImageViewer);
    // The file list shows the picture's folder, so the viewer steps through the pictures beside it.
    if (!files_.showFile(path, [this, path] { viewer_.showPicture(path); }))
        viewer_.showPicture(path);
}

// The given order is kept: files that come before a folder are added as one batch ahead of it. For
// a.mp3, Dir, b.mp3 the calls are addPathsOnce(a.mp3), addFolderOnce(Dir), addPathsOnce(b.mp3).
void FileOpener::addAndPlay(const QStringList& paths) {
    // Given again, an entry is not added twice: the one the playlist holds plays.
    QStringList files;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            if (!files.isEmpty())
                media_.addPathsOnce(std::exchange(files, {}));
            media_.addFolderOnce(path);
        } else {
            files.append(path);
        }
    }
    if (!files.isEmpty())
        media_.addPathsOnce(files);
    // The first given file plays, or the first entry of the first given folder.
    auto playFirst = [this, first = paths.first()] {
        const bool folder = QFileInfo(first).isDir();
        // The trailing slash keeps folder /m/a from matching entries under /m/ab.
        const QString inFolder = first.endsWith(u'/') ? first : first + u'/';
        const PlaylistModel& list = media_.playlist();
        // The first entry that matches plays; if none matches, nothing plays.
        for (int i = 0; i < list.fileCount(); ++i) {
            if (folder ? list.text(i).startsWith(inFolder) : list.text(i) == first) {
                media_.playFile(list.text(i), i);
                return;
            }
        }
    };
    // Folders are scanned off the UI thread; the entry plays once it is there.
    if (media_.isAddingFolder()) {
        // once serves as the connection's context object, so deleting it ends the connection after
        // the first folderAdded. Because it is parented to this object, it is also freed with the
        // opener if the signal never comes.
        auto* once = new QObject(this);
        connect(&media_, &MediaPlayerPanel::folderAdded, once, [once, playFirst] {
            playFirst();
            once->deleteLater();
        });
    } else {
        playFirst();
    }
}

// DropRules decides each path from whether it is a file and how many paths were dropped. LoadText,
// OpenPage and ShowPicture end the whole drop at that path, returning without adding what was
// collected so far.
void FileOpener::drop(const QStringList& paths) {
    QStringList appended;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        switch (DropRules::forPath(path, info.isFile(), paths.size())) {
        case DropRules::Action::LoadText:
            Q_EMIT loadTextRequested(path);
            return;
        case DropRules::Action::OpenPage:
            openByType_(path, Action::WebPage);
            return;
        case DropRules::Action::ShowPicture:
            workbench_.choosePanel(PanelId::ImageViewer);
            viewer_.showPicture(path);
            return;
        case DropRules::Action::Append:
            appended.append(path);
            break;
        case DropRules::Action::AddFolder:
            // Collected files are added before the folder so the playlist keeps the dropped order.
            if (!appended.isEmpty()) {
                media_.addPaths(appended);
                appended.clear();
            }
            // AddFolder for a path that is not a folder only flushes the collected files.
            if (info.isDir())
                media_.addFolder(path);
            break;
        }
    }
    if (!appended.isEmpty())
        media_.addPaths(appended);
}

// window_ stays null until this is called, so the filter passes every event on before then.
void FileOpener::acceptDropsOn(QWidget* window) {
    window_ = window;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileOpener::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Returning false for a drag without URLs leaves it to the window's own handling.
        if (!drag->mimeData()->hasUrls())
            return false;
        // Both enter and move are accepted, so a drop is allowed anywhere over the window.
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        handleDrop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

void FileOpener::handleDrop(QDropEvent* event) {
    // The drop is accepted before the URLs are checked, so a drop with no local files is still
    // taken.
    event->acceptProposedAction();
    const QWidget* list = files_.fileView()->viewport();
    // The event position is in window coordinates; it is mapped into the file list's viewport to
    // test whether it lies there.
    const QPoint at = list->mapFrom(window_, event->position().toPoint());
    QStringList paths;
    QList<QByteArray> rawPaths;
    // URLs that are not local files are skipped, and paths and rawPaths grow together so they stay
    // index-aligned.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
            rawPaths.append(RawPath::fromUrl(url));
        }
    }
    if (paths.isEmpty())
        return;
    // On the file list: copied or moved into its folder, as "We copy files" / "We move files" says.
    if (list->isVisible() && list->rect().contains(at))
        files_.dropFiles(rawPaths, files_.currentRawFolder(), false, true);
    else
        drop(paths);
}
