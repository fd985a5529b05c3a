#include "app/fileopener.h"

#include "app/model/droprules.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/model/openbytype.h"
#include "files/model/rawpath.h"
#include "images/imageviewerpanel.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "ui/workbench.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using OpenByType::Action;

FileOpener::FileOpener(Workbench& workbench, FilePanel& files, MediaPlayerPanel& media,
                       ImageViewerPanel& viewer, OpenByTypeHook openByType, QObject* parent)
    : QObject(parent), workbench_(workbench), files_(files), media_(media), viewer_(viewer),
      openByType_(std::move(openByType)) {}

void FileOpener::openGiven(const QStringList& paths) {
    if (paths.size() == 1 && QFileInfo(paths.first()).isFile()) {
        const QString& path = paths.first();
        const Action action = OpenByType::forFileList(path);
        // The file list gives nothing to do for a picture, since it shows it on its own; given, it is shown.
        if (action == Action::None) {
            workbench_.choosePanel(PanelId::ImageViewer);
            openByType_(path, Action::Picture);
        } else {
            openByType_(path, action);
        }
        return;
    }
    const int first = media_.playlist().fileCount(); // where the first new entry lands
    drop(paths);
    workbench_.choosePanel(PanelId::MediaPlayer);
    // Folders are scanned off the UI thread; the first new entry plays once it is there.
    auto playFirst = [this, first] {
        if (first < media_.playlist().fileCount())
            media_.playFile(media_.playlist().text(first), first);
    };
    if (media_.isAddingFolder()) {
        auto* once = new QObject(this);
        connect(&media_, &MediaPlayerPanel::folderAdded, once, [once, playFirst] {
            playFirst();
            once->deleteLater();
        });
    } else {
        playFirst();
    }
}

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
            if (!appended.isEmpty()) {
                media_.addPaths(appended);
                appended.clear();
            }
            if (info.isDir())
                media_.addFolder(path);
            break;
        }
    }
    if (!appended.isEmpty())
        media_.addPaths(appended);
}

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
        if (!drag->mimeData()->hasUrls())
            return false;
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
    event->acceptProposedAction();
    const QWidget* list = files_.fileView()->viewport();
    const QPoint at = list->mapFrom(window_, event->position().toPoint());
    QStringList paths;
    QList<QByteArray> rawPaths;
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
