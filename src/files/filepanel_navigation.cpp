// Navigation of the file panel: opening folders, history, the go-to targets and the Search window.
#include "files/drivebox.h"
#include "files/favoritefolderswindow.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/folderlist.h"
#include "files/model/filelistmodel.h"
#include "files/model/rawpath.h"
#include "files/searchwindow.h"
#include "platform/desktopapps.h"
#include "platform/folderwatcher.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QSplitter>
#include <QStandardPaths>
#include <QUrl>

#include <numeric>

namespace {
// Panel widths used by widen(): wide and narrow.
constexpr int kWideWidth = 800;
constexpr int kNarrowWidth = 220;
// Default width of the Search window when it is shown.
constexpr int kSearchWidth = 750;
} // namespace

// Converts the text path to raw bytes, so both entry points share one code path.
bool FilePanel::openFolder(const QString& path) {
    return openRawFolder(RawPath::fromText(path));
}

bool FilePanel::openRawFolder(const QByteArray& path) {
    if (path.isEmpty())
        return false;
    // Cleaned first, so two spellings of the current folder count as the same and return true
    // without recording history.
    const QByteArray clean = RawPath::clean(path);
    if (clean == folder_)
        return true;
    // An unreadable folder returns false before any state changes.
    if (!RawPath::isReadableFolder(clean))
        return false;
    // Taken before folder_ changes, to tell whether the new folder lies on another root.
    const QString oldRoot = DriveBox::rootOf(currentFolder());
    folder_ = clean;
    history_.record(clean);
    const QString text = currentFolder();
    const QString root = DriveBox::rootOf(text);
    // Drive box and gauge are refreshed only on a root change, or while the gauge still has no
    // tooltip.
    if (root != oldRoot || gauge_->toolTip().isEmpty()) {
        driveBox_->showVolumeOf(text);
        gauge_->showVolume(root);
    }
    showFolder();
    return true;
}

bool FilePanel::showFile(const QString& path, std::function<void()> notListed) {
    const QFileInfo file(path);
    if (!openFolder(file.absolutePath()))
        return false;
    // Captures the folder at request time, so a later navigation turns the deferred selection into
    // a no-op.
    auto select = [this, folder = folder_, name = file.fileName(), notListed = std::move(notListed)] {
        if (folder != folder_)
            return; // the user went elsewhere meanwhile
        const int row = int(model_->names().indexOf(name));
        if (row < 0) {
            if (notListed)
                notListed();
            return;
        }
        const QModelIndex index = model_->index(row, 0);
        fileView_->scrollTo(index);
        // Setting the same current index again would change nothing, so the change handler is
        // called directly.
        if (fileView_->currentIndex() == index && fileView_->selectionModel()->isSelected(index)) {
            onCurrentChanged(); // already current: announced again, as it was asked for again
            return;
        }
        fileView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    };
    // SingleShotConnection disconnects after the first readFinished, so select runs once.
    if (model_->isReading())
        connect(model_, &FileListModel::readFinished, this, select, Qt::SingleShotConnection);
    else
        select();
    return true;
}

void FilePanel::showFolder() {
    folderList_->showFolder(folder_, hidden_);
    model_->setFolder(folder_);
    watcher_->watch(folder_);
    rereadFiles();
}

void FilePanel::refresh() {
    // The row is remembered before rereading and restored once the reread finishes. A row of -1,
    // meaning nothing was current, is skipped.
    const int position = fileView_->currentIndex().row();
    folderList_->showFolder(folder_, hidden_);
    rereadFiles([this, position] {
        if (position >= 0 && position < model_->rowCount() - 1) {
            const QModelIndex index = model_->index(position, 0);
            fileView_->setCurrentIndex(index);
            fileView_->scrollTo(index);
        }
    });
}

void FilePanel::goUp() {
    if (folder_.isEmpty() || folder_ == "/")
        return; // at the root nothing is selected
    // Taken before leaving, so the folder just left can be highlighted in the parent's list.
    const QString oldName = RawPath::text(RawPath::fileName(folder_));
    if (openRawFolder(RawPath::parent(folder_)))
        folderList_->highlightContaining(oldName);
}

void FilePanel::goBack() {
    // back() moves the history offset. Opening records the target again, and afterBack() removes
    // that new entry. An empty target means there is nothing to go back to.
    const QByteArray target = history_.back();
    if (target.isEmpty())
        return;
    openRawFolder(target);
    history_.afterBack();
}

void FilePanel::goToDesktop() {
    // Looked up once and cached for later calls.
    if (desktopPath_.isEmpty())
        desktopPath_ = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    openFolder(desktopPath_);
}

void FilePanel::openTrash(QWidget* messageParent) {
    // The desktop's file manager shows trash:/ where it knows it; otherwise the trash folder itself.
    const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/Trash/files");
    QUrl url(QStringLiteral("trash:/"));
    // With no handler for the trash scheme, the trash folder is created if missing and opened as a
    // local folder.
    if (DesktopApps::forMimeTypes({QStringLiteral("x-scheme-handler/trash")}).isEmpty()) {
        QDir().mkpath(files);
        url = QUrl::fromLocalFile(files);
    }
    // QPointer becomes null if the widget is deleted before the failure callback runs.
    QPointer<QWidget> parent = messageParent;
    DesktopApps::openWithDefault(url, this, [parent, files](const QString& reason) {
        Dialogs::warning(parent,
                         QStringLiteral("The Recycle Bin could not be shown: %1.\nIts files are in \"%2\".")
                             .arg(reason, QDir::toNativeSeparators(files)));
    });
}

void FilePanel::folderSearchChanged(const QString& text) {
    const bool all = allBox_->isChecked();
    // Needs at least two characters in the current folder, or three when searching all subfolders.
    if ((!all && text.size() <= 1) || (all && text.size() <= 2))
        return;
    if (!searchWindow())
        return;
    // For example, "ab" becomes "*ab*.*".
    const QString pattern = QLatin1Char('*') + text + QStringLiteral("*.*");
    // Read before searching, so the window is placed only when it first appears; further typing
    // leaves it where it is.
    const bool wasHidden = search_->isHidden();
    if (all)
        search_->searchRecursive(folder_, pattern);
    else
        search_->listFolder(folder_, pattern);
    if (wasHidden) {
        QWidget* main = window();
        // Right of the folder list, and 20 pixels lower for a recursive search.
        const QPoint topLeft(main->x() + folderList_->width() + 20,
                             main->y() + folderList_->mapTo(main, QPoint(0, 0)).y() + (all ? 20 : 0));
        search_->showAt(topLeft, kSearchWidth);
    }
    // Focus returns to the search field, so typing continues there.
    if (!folderSearch_->hasFocus()) {
        window()->activateWindow();
        folderSearch_->setFocus();
    }
}

void FilePanel::quickLook(const QByteArray& folder, const QPoint& globalPos) {
    // A repeat request for the folder already shown is ignored.
    if (folder == quickLookFolder_ || !searchWindow())
        return;
    quickLookFolder_ = folder;
    search_->listFolder(folder, QStringLiteral("*.*"));
    const int labelWidth = search_->pathLabelWidth();
    // A long path label widens the window; for example, a label 800 pixels wide gives 830.
    search_->showAt(globalPos + QPoint(30, -35), labelWidth > 720 ? labelWidth + 30 : kSearchWidth);
}

void FilePanel::listRootInSearch(const QPoint& globalPos) {
    if (!searchWindow())
        return;
    search_->listFolder(driveBox_->currentRoot(), QStringLiteral("*.*"));
    search_->showAt(globalPos + QPoint(30, -35), kSearchWidth);
}

void FilePanel::setFavoritesWindowMaker(std::function<FavoriteFoldersWindow*()> make) {
    makeFavorites_ = std::move(make);
}

FavoriteFoldersWindow* FilePanel::favoritesWindow() {
    // Created on first use through the maker. setFavoritesWindow then connects folderClicked, and
    // favorites_ being set prevents another creation.
    if (!favorites_ && makeFavorites_)
        setFavoritesWindow(makeFavorites_());
    return favorites_;
}

void FilePanel::setFavoritesWindow(FavoriteFoldersWindow* window) {
    favorites_ = window;
    if (window)
        connect(window, &FavoriteFoldersWindow::folderClicked, this, &FilePanel::openFavorite);
}

void FilePanel::openFavoritesFor(FavoriteFoldersWindow::Caller caller, const QPoint& globalPos) {
    FavoriteFoldersWindow* window = favoritesWindow();
    if (!window)
        return;
    if (caller == FavoriteFoldersWindow::Caller::FilePanel) {
        window->openFor(caller, globalPos, [this] { return currentFolder(); });
        return;
    }
    // From the Search window the favorites open above the pointer.
    window->openFor(caller, globalPos - QPoint(0, window->height()),
                    [this] { return search_ ? RawPath::text(search_->path()) : QString(); });
}

void FilePanel::openFavorite(FavoriteFoldersWindow::Caller caller, const QString& folder) {
    // Checked before either caller is served, so a vanished favorite only warns.
    if (!QFileInfo(folder).isDir()) {
        Dialogs::warning(favorites_, QStringLiteral("The favorite folder \"%1\" no longer exists. Choose "
                                                    "another one for its place with \"+\".")
                                         .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    if (caller == FavoriteFoldersWindow::Caller::SearchWindow) {
        if (search_)
            search_->listFolder(folder, QStringLiteral("*.*"));
        return;
    }
    if (!openFolder(folder))
        Dialogs::warning(favorites_, QStringLiteral("The favorite folder \"%1\" could not be opened.")
                                         .arg(QDir::toNativeSeparators(folder)));
}

void FilePanel::widen(bool wide) {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    const int width = wide ? kWideWidth : kNarrowWidth;
    QWidget* main = window();
    if (wide && splitter && main != this) {
        // What lies beside the splitter (the chooser bar) must still fit next to the wide panel.
        const int beside = main->width() - splitter->width();
        if (main->width() < width + beside)
            main->resize(width + beside + 25, main->height());
    }
    if (splitter) {
        QList<int> sizes = splitter->sizes();
        // The total is kept. For example, [220,780] becomes [800,200] when widened, and the second
        // pane never goes below 0.
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        sizes[0] = width;
        if (sizes.size() > 1)
            sizes[1] = qMax(0, total - width);
        splitter->setSizes(sizes);
    } else {
        resize(width, height());
    }
}

void FilePanel::setSearchWindowMaker(std::function<SearchWindow*()> make) {
    makeSearch_ = std::move(make);
}

SearchWindow* FilePanel::searchWindow() {
    // Created lazily through the maker; stays null when no maker is set.
    if (!search_ && makeSearch_)
        setSearchWindow(makeSearch_());
    return search_;
}

void FilePanel::setSearchWindow(SearchWindow* search) {
    search_ = search;
    if (!search)
        return;
    // The window takes the panel's touch mode when it is attached.
    if (touch_)
        search->setTouchMode(true);
    connect(search, &SearchWindow::openInFilePanel, this, &FilePanel::openRawFolder);
    connect(search, &SearchWindow::trashRequested, this, [this, search] { openTrash(search); });
    connect(search, &SearchWindow::favoriteFoldersRequested, this, [this](const QPoint& globalPos) {
        openFavoritesFor(FavoriteFoldersWindow::Caller::SearchWindow, globalPos);
    });
    connect(search, &SearchWindow::addToPlaylistRequested, this, &FilePanel::addToPlaylistRequested);
    connect(search, &SearchWindow::addFolderToPlaylistRequested, this,
            &FilePanel::addFolderToPlaylistRequested);
    connect(search, &SearchWindow::openFileRequested, this, [this](const QString& path) {
        // Until opening by type is wired, the desktop's default program opens the file.
        if (isSignalConnected(QMetaMethod::fromSignal(&FilePanel::searchFileOpenRequested)))
            Q_EMIT searchFileOpenRequested(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    connect(search, &SearchWindow::focusFolderSearchRequested, this, [this] {
        window()->activateWindow();
        folderSearch_->setFocus();
    });
}
