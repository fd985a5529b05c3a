// The file menu, the folder menu and the flows behind them.
#include "files/filelistview.h"
#include "files/fileoperationrunner.h"
#include "files/filepanel.h"
#include "files/folderlist.h"
#include "files/model/deletequestion.h"
#include "files/model/filelistmodel.h"
#include "files/model/rawpath.h"
#include "files/propertiesdialog.h"
#include "files/renamerwindow.h"
#include "files/searchwindow.h"
#include "ui/dialogs.h"
#include "ui/openwithdialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QUrl>

#include <sys/stat.h>

namespace {

// A single chooser serves the whole program, built on first use as a function-local static; it
// stays empty until setFolderChooser fills it.
FilePanel::FolderChooser& folderChooser() {
    static FilePanel::FolderChooser chooser;
    return chooser;
}

} // namespace

// Replaces the chooser for every panel; passing an empty function brings back the folder dialog.
void FilePanel::setFolderChooser(FolderChooser chooser) {
    folderChooser() = std::move(chooser);
}

// A set chooser answers on its own and never sees `title`. Otherwise the dialog opens at `start`
// only when that is an existing folder, and at its own default place when it is not; a cancelled
// dialog gives an empty string.
QString FilePanel::chooseFolderFor(QWidget* parent, const QString& start, const QString& title) {
    if (folderChooser())
        return folderChooser()(parent, start);
    return QFileDialog::getExistingDirectory(parent, title, QFileInfo(start).isDir() ? start : QString());
}

QString FilePanel::chooseFolder(const QString& start) {
    return chooseFolderFor(this, start);
}

// Builds both context menus once. The copy, move and hidden actions are kept as members so that
// other methods can change their check marks.
void FilePanel::buildMenus() {
    fileMenu_ = new QMenu(this);
    fileMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* addToPlaylistAction = fileMenu_->addAction(QStringLiteral("Add to playlist"), this, [this] {
        const QStringList paths = selectedPaths();
        if (!paths.isEmpty())
            Q_EMIT addToPlaylistRequested(paths);
    });
    fileMenu_->addSeparator();
    QAction* openDefault = fileMenu_->addAction(QStringLiteral("Open with default player"), this, [this] {
        const QString file = currentFile();
        if (!file.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    });
    QAction* openWithAction =
        fileMenu_->addAction(QStringLiteral("Open with..."), this, [this] { openWith(currentFile()); });
    // The web browser takes files once that panel exists.
    fileMenu_->addAction(QStringLiteral("Open with browser"))->setEnabled(false);
    // This emits even when there is no current file, in which case the path is empty.
    fileMenu_->addAction(QStringLiteral("Open as text"), this,
                         [this] { Q_EMIT openAsTextRequested(currentFile()); });
    fileMenu_->addAction(QStringLiteral("Refresh (F5)"), this, &FilePanel::refresh);
    fileMenu_->addSeparator();
    // A QActionGroup is exclusive by default, so checking one mode unchecks the other.
    auto* group = new QActionGroup(fileMenu_);
    copyModeAction_ = fileMenu_->addAction(QStringLiteral("We copy files"));
    moveModeAction_ = fileMenu_->addAction(QStringLiteral("We move files"));
    for (QAction* a : {copyModeAction_, moveModeAction_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    copyModeAction_->setChecked(true);
    // These are connected to triggered, not toggled: triggered fires only on a user's click, so
    // setMoveMode's own setChecked does not call back into them.
    connect(copyModeAction_, &QAction::triggered, this, [this] { setMoveMode(false); });
    connect(moveModeAction_, &QAction::triggered, this, [this] { setMoveMode(true); });
    fileMenu_->addSeparator();
    QAction* deleteFiles =
        fileMenu_->addAction(QStringLiteral("Delete file(s) (Del)"), this, &FilePanel::deleteSelectedFiles);
    QAction* copyTo = fileMenu_->addAction(QStringLiteral("Copy file(s) to..."), this,
                                           [this] { copyOrMoveSelectedTo(false); });
    QAction* moveTo = fileMenu_->addAction(QStringLiteral("Move file(s) to..."), this,
                                           [this] { copyOrMoveSelectedTo(true); });
    fileMenu_->addSeparator();
    hiddenAction_ = fileMenu_->addAction(QStringLiteral("Display hidden files"));
    hiddenAction_->setCheckable(true);
    // toggled also fires when code checks the action; when the state already matches hidden_,
    // nothing is refreshed.
    connect(hiddenAction_, &QAction::toggled, this, [this](bool on) {
        if (on == hidden_)
            return;
        hidden_ = on;
        model_->setShowHidden(on);
        refresh();
    });
    QAction* copyAddress = fileMenu_->addAction(QStringLiteral("Copy file address"), this, [this] {
        QApplication::clipboard()->setText(QDir::toNativeSeparators(currentFile()));
    });
    // Properties needs exactly one selected row and a current file, the same rule that enables the
    // action when the menu opens.
    QAction* properties = fileMenu_->addAction(QStringLiteral("Properties"), this, [this] {
        if (fileView_->selectedRowsInOrder().size() == 1 && !currentFile().isEmpty())
            showProperties(currentFile());
    });

    // Commands that would do nothing right now are shown disabled.
    connect(fileMenu_, &QMenu::aboutToShow, this,
            [this, addToPlaylistAction, openDefault, openWithAction, deleteFiles, copyTo, moveTo, copyAddress,
             properties] {
                // Recomputed each time the menu opens. With three rows selected and no current
                // file, playlist, delete, copy and move are on, while default player, open with,
                // copy address and properties are off.
                const qsizetype selected = fileView_->selectedRowsInOrder().size();
                const bool current = !currentFile().isEmpty();
                for (QAction* a : {addToPlaylistAction, deleteFiles, copyTo, moveTo})
                    a->setEnabled(selected > 0);
                for (QAction* a : {openDefault, openWithAction, copyAddress})
                    a->setEnabled(current);
                properties->setEnabled(current && selected == 1);
            });

    folderMenu_ = new QMenu(this);
    folderMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    // Opens the highlighted folder, not the current one, with the desktop's handler, passing its
    // raw bytes to RawPath::toUrl. Nothing happens while no folder is current.
    folderMenu_->addAction(QStringLiteral("Open in IE"), this, [this] {
        if (!folder_.isEmpty())
            QDesktopServices::openUrl(RawPath::toUrl(folderList_->highlightedPath()));
    });
    // A cancelled or empty entry is ignored; a typed folder that cannot be opened leaves the panel
    // as it was.
    folderMenu_->addAction(QStringLiteral("Enter address"), this, [this] {
        QString address;
        if (Dialogs::input(this, QStringLiteral("Enter address"), QStringLiteral("Enter address:"),
                           address) &&
            !address.isEmpty())
            openFolder(address);
    });
    folderMenu_->addSeparator();
    folderMenu_->addAction(QStringLiteral("Rename directory (F2 or Ctrl+R)"), this, &FilePanel::renameFolder);
    folderMenu_->addAction(QStringLiteral("Delete directory (Del)"), this, &FilePanel::deleteFolder);
    folderMenu_->addAction(QStringLiteral("Create directory"), this, &FilePanel::createFolder);
    folderMenu_->addSeparator();
    folderMenu_->addAction(QStringLiteral("Add directory to playlist (+)"), this, [this] {
        Q_EMIT addFolderToPlaylistRequested(RawPath::text(folderList_->highlightedPath()));
    });
    QAction* viewImages =
        folderMenu_->addAction(QStringLiteral("View all images in directory"), this, [this] {
            Q_EMIT viewImagesInFolderRequested(RawPath::text(folderList_->highlightedPath()));
        });
    // The image viewer's collection takes a folder only once it is wired.
    connect(folderMenu_, &QMenu::aboutToShow, this, [this, viewImages] {
        // Enabled only while some receiver is connected to viewImagesInFolderRequested, checked
        // again each time the menu opens.
        viewImages->setEnabled(
            isSignalConnected(QMetaMethod::fromSignal(&FilePanel::viewImagesInFolderRequested)));
    });
    folderMenu_->addSeparator();
    folderMenu_->addAction(QStringLiteral("Properties"), this,
                           [this] { showProperties(RawPath::text(folderList_->highlightedPath())); });
}

void FilePanel::showFileMenu(const QPoint& globalPos) {
    fileMenu_->popup(globalPos);
}

void FilePanel::showFolderMenu(const QPoint& globalPos) {
    folderMenu_->popup(globalPos);
}

// Keeps three things in step: the flag that dropFiles reads, the checked menu action (the group
// unchecks the other one) and the folder list's own mode.
void FilePanel::setMoveMode(bool move) {
    moveMode_ = move;
    (move ? moveModeAction_ : copyModeAction_)->setChecked(true);
    folderList_->setMoveMode(move);
}

// One selected path with a current file asks about that file by its path. Several paths ask with
// their count, such as "(3)", and their names. Anything else returns without asking and without a
// refresh.
void FilePanel::deleteSelectedFiles() {
    const QList<QByteArray> paths = selectedRawPaths();
    const QByteArray file = currentRawFile();
    if (paths.size() == 1 && !file.isEmpty()) {
        if (!Dialogs::confirm(this, QStringLiteral("Are you sure you want to delete this file?\n") +
                                        FileOperations::displayPath(file)))
            return;
        // In the single case the current file is what goes to the trash.
        FileOperationRunner::deleteToTrash(this, {file});
    } else if (paths.size() > 1) {
        const QString question =
            QStringLiteral("Are you sure you want to delete these files? (%1)").arg(paths.size());
        if (!Dialogs::confirm(this, DeleteQuestion::withNames(question, selectedNames())))
            return;
        FileOperationRunner::deleteToTrash(this, paths);
    } else {
        return;
    }
    refresh();
}

void FilePanel::copyOrMoveSelectedTo(bool move) {
    const QList<QByteArray> paths = selectedRawPaths();
    // The last target is offered again while it is still a folder.
    const QString start = QFileInfo(copyMoveTarget_).isDir() ? copyMoveTarget_ : QString();
    const QString target = chooseFolder(start);
    if (target.isEmpty())
        return;
    // The target is remembered as soon as it is chosen, even if the question below is declined.
    copyMoveTarget_ = target;
    const QString question = move ? QStringLiteral("Are you sure you want to move these files to?\n")
                                  : QStringLiteral("Are you sure you want to copy these files to?\n");
    if (!Dialogs::confirm(this, question + QDir::toNativeSeparators(target)))
        return;
    // QFile::encodeName turns the chosen folder into the bytes on disk that the runner takes.
    FileOperationRunner::intoFolder(this, move ? FileOperations::Kind::Move : FileOperations::Kind::Copy,
                                    paths, QFile::encodeName(target));
    refresh();
}

void FilePanel::setRenamerWindowMaker(std::function<RenamerWindow*()> make) {
    makeRenamer_ = std::move(make);
    onSelectionChanged();
}

// Made on demand: when there is no live window and a maker is set, the maker runs. QPointer clears
// itself when the window is destroyed, so a later call makes a new one; with no maker the result
// stays null.
RenamerWindow* FilePanel::renamerWindow() {
    if (!renamer_ && makeRenamer_)
        setRenamerWindow(makeRenamer_());
    return renamer_;
}

// Each window handed in gets its renamed signal connected to refresh, so the file list rereads
// after a batch rename.
void FilePanel::setRenamerWindow(RenamerWindow* renamer) {
    renamer_ = renamer;
    if (renamer)
        connect(renamer, &RenamerWindow::renamed, this, &FilePanel::refresh);
    onSelectionChanged();
}

// Several selected files go to the renamer window, filled and brought to the front; with no
// renamer nothing happens. One selected file with a current entry takes the rename box's text as
// its new name, and an empty box or a single space is ignored.
void FilePanel::renameCurrentFile() {
    const QList<QByteArray> paths = selectedRawPaths();
    if (paths.size() > 1) {
        if (RenamerWindow* renamer = renamerWindow()) {
            renamer->fill(paths);
            renamer->show();
            renamer->raise();
            renamer->activateWindow();
        }
        return;
    }
    const QByteArray file = currentRawFile();
    const QString text = renameBox_->text();
    if (paths.size() != 1 || file.isEmpty() || text.isEmpty() || text == QLatin1String(" "))
        return;
    // The box holds a name: "..", "." or a path would move the file into another folder.
    if (const QString problem = FileOperations::nameProblem(text); !problem.isEmpty()) {
        Dialogs::error(
            this, QStringLiteral("Could not rename %1.\n%2").arg(FileOperations::displayPath(file), problem));
        return;
    }
    // The new path comes from pathOf applied to the typed name, and the list is refreshed whatever
    // the outcome.
    FileOperationRunner::run(this, {{FileOperations::Kind::Rename, file, pathOf(text)}});
    refresh();
}

// Renames the highlighted folder through a prompt that is filled with its full native path. Both
// texts are cleaned before they are compared, so an unchanged or emptied entry does nothing.
void FilePanel::renameFolder() {
    const QByteArray old = folderList_->highlightedPath();
    if (old.isEmpty())
        return;
    const QString oldText = QDir::toNativeSeparators(RawPath::text(old));
    QString result = oldText;
    if (!Dialogs::input(this, QStringLiteral("Rename directory"), QStringLiteral("Enter new name:"), result))
        return;
    result = QDir::cleanPath(QDir::fromNativeSeparators(result));
    if (result.isEmpty() || result == QDir::cleanPath(QDir::fromNativeSeparators(oldText)))
        return;
    // A bare name, or a path into the same folder, stays beside the old folder with its real bytes.
    const QByteArray parent = RawPath::parent(old);
    const QFileInfo typed(result);
    QByteArray target = RawPath::fromText(result);
    // With old "/a/b", typing "c" gives a child of "/a" named "c". Typing "/a/c" matches the
    // parent's text, so only "c" is converted and the parent keeps its raw bytes. Typing "/x/c" is
    // converted whole and moves the folder there.
    if (QDir::isRelativePath(result))
        target = RawPath::child(parent, target);
    else if (typed.path() == RawPath::text(parent))
        target = RawPath::child(parent, RawPath::fromText(typed.fileName()));
    const QList<FileOperations::Result> done =
        FileOperationRunner::run(this, {{FileOperations::Kind::Rename, old, target}});
    // On success the renamed folder is opened under its new path; if the current folder was that
    // folder or lay inside it, folder_ is cleared first.
    if (!done.isEmpty() && done.first().ok) {
        if (old == folder_ || folder_.startsWith(old + '/'))
            folder_.clear(); // the current folder is gone under its old name
        openRawFolder(done.first().target);
    }
    // The folder list is shown again on success and failure alike.
    folderList_->showFolder(folder_, hidden_);
}

// The prompt shows the path that pathOf gives for an empty name. The input's result is not
// checked, so a cancel leaves the name empty and brings up the "Enter directory name" box.
void FilePanel::createFolder() {
    QString name;
    Dialogs::input(this, QStringLiteral("New directory"),
                   QDir::toNativeSeparators(RawPath::text(pathOf(QString()))), name);
    if (name.isEmpty()) {
        Dialogs::information(this, QStringLiteral("Enter directory name"));
        return;
    }
    if (const QString problem = FileOperations::nameProblem(name); !problem.isEmpty()) {
        Dialogs::error(this, QStringLiteral("Error. For some reasons cant create directory") + name +
                                 QLatin1Char('\n') + problem);
        return;
    }
    const QByteArray path = pathOf(name);
    // mkdir returns 0 on success, and the process umask reduces the 0777 mode.
    if (::mkdir(path.constData(), 0777) == 0)
        Dialogs::information(this, QStringLiteral("Directory\n%1\nwas successfully created!")
                                       .arg(QDir::toNativeSeparators(RawPath::text(path))));
    else
        Dialogs::error(this, QStringLiteral("Error. For some reasons cant create directory") + name);
    folderList_->showFolder(folder_, hidden_);
}

// An empty highlight or the root folder is never sent to the trash.
void FilePanel::deleteFolder() {
    const QByteArray target = folderList_->highlightedPath();
    if (target.isEmpty() || target == "/")
        return;
    if (!Dialogs::confirm(this, QStringLiteral("Move this folder and everything in it to the trash?\n") +
                                    QDir::toNativeSeparators(RawPath::text(target))))
        return;
    // Leave the folder first so that it is not in use.
    if (folder_ == target || folder_.startsWith(target + '/'))
        openRawFolder(RawPath::parent(target));
    FileOperationRunner::deleteToTrash(this, {target});
    folderList_->showFolder(folder_, hidden_);
}

// Files are copied or moved only for a drop on an entry that has a target and at least one path,
// and moveMode_ picks which. The panel refreshes in any case; the Search window refreshes only
// when the drop came from it and that window still exists.
void FilePanel::dropFiles(const QList<QByteArray>& paths, const QByteArray& target, bool fromSearch,
                          bool hitEntry) {
    if (hitEntry && !target.isEmpty() && !paths.isEmpty())
        FileOperationRunner::intoFolder(
            this, moveMode_ ? FileOperations::Kind::Move : FileOperations::Kind::Copy, paths, target);
    refresh();
    if (fromSearch && search_)
        search_->refresh();
}

// An empty path opens no dialog, here and in openWith.
void FilePanel::showProperties(const QString& path) {
    if (!path.isEmpty())
        PropertiesDialog::showFor(this, path);
}

void FilePanel::openWith(const QString& path) {
    if (!path.isEmpty())
        OpenWithDialog::showFor(this, path);
}
