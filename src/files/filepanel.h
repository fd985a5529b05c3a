#pragma once

#include "files/favoritefolderswindow.h"
#include "files/model/backhistory.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class Workbench;
struct MainSettings;
class DriveBox;
class FreeSpaceGauge;
class FolderList;
class FileListModel;
class FileListView;
class FolderWatcher;
class RenamerWindow;
class SearchWindow;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolButton;

// The file manager on the left of the main window (`Panel1`): drive box, folder list, filter and
// search boxes, the file list and its bottom bar, with the file and folder menus.
class FilePanel final : public QWidget {
    Q_OBJECT
public:
    explicit FilePanel(Workbench& workbench, QWidget* parent = nullptr);
    ~FilePanel() override;

    void applySettings(const MainSettings& settings);
    void storeSettings(MainSettings& settings) const;
    void deferredStart();
    void setTouchMode(bool touch);
    // The height of the drive box, folder tree and their buttons above the file list.
    void setFolderAreaHeight(int height);
    // After the fonts were scaled, the folder tree and file list rows follow their font size.
    void rowsFollowFonts();
    // "ChangeStyle": the drive box, search and filter boxes and both lists take these colours
    // ($00BBGGRR); the lists get rows 20 pixels high.
    void applyStyle(quint32 background, quint32 text);

    // The Search window and the File renamer are made by `make` on their first use, so a start does not
    // pay for windows that may never show; the panel fills and shows them ("Rename" on several files
    // fills the renamer).
    void setSearchWindowMaker(std::function<SearchWindow*()> make);
    void setRenamerWindowMaker(std::function<RenamerWindow*()> make);
    // Windows made beforehand, for a panel on its own.
    void setSearchWindow(SearchWindow* window);
    void setRenamerWindow(RenamerWindow* window);
    // Made on the first call; null when the panel has neither a window nor a maker.
    SearchWindow* searchWindow();
    RenamerWindow* renamerWindow();
    // The favorite-folders window, likewise made on its first opening; this panel's and the Search
    // window's buttons open it, and a folder clicked there opens in the one that called it.
    void setFavoritesWindowMaker(std::function<FavoriteFoldersWindow*()> make);
    void setFavoritesWindow(FavoriteFoldersWindow* window);
    FavoriteFoldersWindow* favoritesWindow();

    // What the panel offers to other panels.
    // The current folder as text, and as its real bytes on disk (a name that is not valid text shows
    // with replacement characters, so only the bytes find it again).
    QString currentFolder() const;
    const QByteArray& currentRawFolder() const { return folder_; }
    // Makes `path` the current folder; false (and nothing changes) when it cannot be opened.
    bool openFolder(const QString& path);
    bool openRawFolder(const QByteArray& path);
    // Opens the folder of `path` and, once it is listed, makes the file the current entry as a click
    // does (a picture goes to the viewer). `notListed` runs instead when the list leaves the file out
    // (its mask, a hidden file). False when the folder cannot be opened.
    bool showFile(const QString& path, std::function<void()> notListed);
    QString currentFile() const;
    QStringList selectedNames() const;
    QStringList selectedPaths() const;
    // The real paths on disk of the current file and the selection, for file operations.
    QByteArray currentRawFile() const;
    QList<QByteArray> selectedRawPaths() const;
    void refresh();
    // "Hide files info" (`NoHint`): no hover line in the status line.
    void setHideFilesInfo(bool hide) { noHint_ = hide; }
    // Double click or Enter on the file list's `row`: opening by type, or the default program while "W"
    // is down.
    void openFile(int row);

    // Navigation of the buttons and the go-to menu.
    void goUp();
    void goBack();
    void goToDesktop();
    // Shows the Recycle Bin in the desktop's file manager; when nothing can show it, a box on
    // `messageParent` says so.
    void openTrash(QWidget* messageParent);
    void selectAll();
    void setMask(const QString& mask);

    // Flows of the file and folder menus.
    void deleteSelectedFiles();
    void copyOrMoveSelectedTo(bool move);
    void renameCurrentFile();
    void renameFolder();
    void createFolder();
    void deleteFolder();
    void dropFiles(const QList<QByteArray>& paths, const QByteArray& target, bool fromSearch, bool hitEntry);
    bool moveMode() const { return moveMode_; }
    void setMoveMode(bool move);

    FileListModel* fileModel() const { return model_; }
    FileListView* fileView() const { return fileView_; }
    FolderList* folderList() const { return folderList_; }

    // Tests answer the folder chooser here; it returns the chosen folder or an empty string.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;
    static void setFolderChooser(FolderChooser chooser);
    static QString chooseFolderFor(QWidget* parent, const QString& start, const QString& title = QString());

Q_SIGNALS:
    // The current file offered to other panels (empty when the current entry is not selected).
    void currentFileChanged(const QString& path);
    void addToPlaylistRequested(const QStringList& paths);
    void addFolderToPlaylistRequested(const QString& folder);
    // Double click or Enter on a file. A file whose name is not valid text comes as its file://
    // address, which keeps every byte of the name.
    void openFileRequested(const QString& path);
    // "Open as text": the editor loads the current file (an empty path when there is none).
    void openAsTextRequested(const QString& path);
    // Double click on a file in the Search window (its own variant of opening by type).
    void searchFileOpenRequested(const QString& path);
    // A picture became the current entry: the image viewer shows it.
    void showPictureRequested(const QString& path);
    void viewImagesInFolderRequested(const QString& folder);
    // Space on the file list.
    void randomImageRequested();
    // The folder list finished re-reading (tests and other panels wait for it).

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void connectSignals();
    void showFolder();
    void rereadFiles(std::function<void()> then = {});
    void updateCountLine(bool withSize);
    void onSelectionClicked();
    void announceCurrentFile();
    void onSelectionChanged();
    void onCurrentChanged();
    void onHoverFile(int row);
    void onFileKey(int key, Qt::KeyboardModifiers mods);
    void onFolderKey(int key, Qt::KeyboardModifiers mods);
    void folderSearchChanged(const QString& text);
    void quickLook(const QByteArray& folder, const QPoint& globalPos);
    void listRootInSearch(const QPoint& globalPos);
    void openFavoritesFor(FavoriteFoldersWindow::Caller caller, const QPoint& globalPos);
    void openFavorite(FavoriteFoldersWindow::Caller caller, const QString& folder);
    void widen(bool wide);
    void showFileMenu(const QPoint& globalPos);
    void showFolderMenu(const QPoint& globalPos);
    void showProperties(const QString& path);
    void openWith(const QString& path);
    QString chooseFolder(const QString& start);
    QByteArray pathOf(const QString& name) const;

    Workbench& workbench_;
    QPointer<SearchWindow> search_;
    QPointer<RenamerWindow> renamer_;
    std::function<SearchWindow*()> makeSearch_;
    std::function<RenamerWindow*()> makeRenamer_;
    std::function<FavoriteFoldersWindow*()> makeFavorites_;
    QPointer<FavoriteFoldersWindow> favorites_;
    QByteArray folder_;
    BackHistory history_;
    QByteArray quickLookFolder_;
    QString copyMoveTarget_;
    bool moveMode_ = false;
    bool hidden_ = false;
    bool touch_ = false;
    struct ListLook {
        QFont folderFont;
        int folderRow = 0;
        QFont fileFont;
        int fileRow = 0;
    } beforeTouch_;
    bool noHint_ = false;
    QString screenshotsFolder_;
    QString desktopPath_;
    int directory1Height_ = 264;
    int pendingFileIndex_ = 0;
    QString lastCurrentFile_;

    DriveBox* driveBox_ = nullptr;
    FreeSpaceGauge* gauge_ = nullptr;
    FolderList* folderList_ = nullptr;
    QWidget* folderButtons_ = nullptr;
    QLineEdit* folderSearch_ = nullptr;
    QCheckBox* allBox_ = nullptr;
    QToolButton* favoritesButton_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QComboBox* filterBox_ = nullptr;
    QLineEdit* fileSearch_ = nullptr;
    FileListModel* model_ = nullptr;
    FolderWatcher* watcher_ = nullptr;
    FileListView* fileView_ = nullptr;
    QLineEdit* renameBox_ = nullptr;
    QLabel* renameLink_ = nullptr;
    QToolButton* wButton_ = nullptr;
    QLabel* countLine_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* folderMenu_ = nullptr;
    QAction* copyModeAction_ = nullptr;
    QAction* moveModeAction_ = nullptr;
    QAction* hiddenAction_ = nullptr;
    bool menuFromFileList_ = true;
};
