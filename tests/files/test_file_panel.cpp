/*
 * GUI tests of the file panel together with its search window, folder list and renamer window, run
 * against a real temporary folder. init builds the same small tree, a fresh panel with its search
 * window and a trash under a test-owned XDG_DATA_HOME before each test, and cleanup takes all of
 * it down. Tests drive the widgets with real mouse and key events or call panel methods directly.
 * They then check the disk, the models and the text of labels and message boxes. Message boxes are
 * answered from a script that records their text, and the folder chooser is replaced by a lambda.
 * waitRead and waitListed hold a test until an asynchronous listing has finished.
 */
#include "../support/fake_workbench.h"
#include "core/mainsettings.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/folderlist.h"
#include "files/model/filelistmodel.h"
#include "files/model/searchlistmodel.h"
#include "files/renamerwindow.h"
#include "files/searchwindow.h"
#include "platform/fileoperations.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The default content is the single byte "x".
void write(const QString& path, const QByteArray& data = "x") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A real click on a row, as the user makes it: press and release on the view's viewport.
void clickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
    // visualRect is invalid when the row is not laid out, which fails the test here instead of
    // clicking nowhere.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QVERIFY(rect.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The caption of every row, in model order.
QStringList captions(const SearchListModel* model) {
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->item(row).caption;
    return out;
}

// Text paths only; a file that cannot be opened reads as "<missing>".
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every box is answered from a script and recorded.
struct Boxes {
    QStringList shown;
    QString input;
    bool yes = true;
    Boxes() {
        // The lambda captures this, so changes to input and yes between calls take effect, and the
        // object must not be copied or moved.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            shown << r.text;
            return Dialogs::Answer{r.kind == Dialogs::Kind::Input ? !input.isEmpty() : yes, input};
        });
    }
    ~Boxes() { Dialogs::setResponder({}); }
};

} // namespace

class TestFilePanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void navigation();
    void selectionAndCountLine();
    void mouseClickShowsPicture();
    void renameFileNeverOverwrites();
    void startAtStoredEntry();
    void createFolderMessages();
    void renameAndDeleteFolder();
    void deleteFilesToTrash();
    void copyToNeverOverwrites();
    void dropOnFolderList_data();
    void dropOnFolderList();
    void dropFromSearchWindow();
    void folderSearchFillsSearchWindow();
    void folderListColumns();
    void searchWindowPathLabel();
    void searchWindowFindAndRename();
    void namesThatAreNotText();
    void enterFolderThatIsNotText();
    void renameRefusesDotNames();
    void copyingAFifoSkipsIt();
    void searchWindowDeletesOnlyMarked();
    void searchWindowListsOffTheUiThread();
    void changesInTheFolderShowWithoutRefresh();
    void aQuietHugeFolderCostsNoTime();
    void renamerRenamesSelectedFiles();

private:
    void waitRead();
    void waitListed();
    void selectRows(const QList<int>& rows);
    void clickRowNamed(const QString& name);

    // Owned by the test object: created in init and deleted in cleanup. dir_ is the folder the
    // panel lists, and data_ is XDG_DATA_HOME, so trashed items land in data_/Trash.
    QTemporaryDir* dir_ = nullptr;
    QTemporaryDir* data_ = nullptr;
    FakeWorkbench* bench_ = nullptr;
    FilePanel* panel_ = nullptr;
    SearchWindow* search_ = nullptr;
};

// Builds Music/Rockabilly, Music/Rock and Target next to four files of 1024 bytes each. The panel
// is shown at 300 × 700 so its rows have geometry to click. applySettings then opens the folder,
// and the test waits for the listing.
void TestFilePanel::init() {
    dir_ = new QTemporaryDir;
    data_ = new QTemporaryDir;
    // Set before any panel exists, so every trash operation of the test goes inside data_.
    qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
    const QString d = dir_->path();
    QDir().mkpath(d + QStringLiteral("/Music/Rockabilly"));
    QDir().mkpath(d + QStringLiteral("/Music/Rock"));
    QDir().mkpath(d + QStringLiteral("/Target"));
    for (const char* n : {"a.txt", "b.mp3", "c.png", "d d.txt"})
        write(d + QLatin1Char('/') + QLatin1String(n), QByteArray(1024, 'x'));
    bench_ = new FakeWorkbench;
    bench_->folder = d;
    panel_ = new FilePanel(*bench_);
    search_ = new SearchWindow(panel_);
    panel_->setSearchWindow(search_);
    panel_->resize(300, 700);
    panel_->show();
    MainSettings s;
    s.directory1 = d;
    panel_->applySettings(s);
    waitRead();
}

// The panel is deleted before the bench it was built with, and the folder chooser is reset so the
// next test starts with the default.
void TestFilePanel::cleanup() {
    // QTemporaryDir cannot remove names that are not valid text; our own delete can.
    for (QTemporaryDir* dir : {dir_, data_})
        FileOperations::run({FileOperations::Kind::Remove, QFile::encodeName(dir->path()), {}});
    delete panel_;
    delete bench_;
    delete dir_;
    delete data_;
    FilePanel::setFolderChooser({});
}

// Waits only while a listing is still running. A spy made after readFinished was emitted would
// wait the full 5000 ms and fail.
void TestFilePanel::waitRead() {
    if (panel_->fileModel()->isReading()) {
        QSignalSpy spy(panel_->fileModel(), &FileListModel::readFinished);
        QVERIFY(spy.wait(5000));
    }
}

// The spy sees only emissions after this call, so callers start a listing and call this before
// returning to the event loop.
void TestFilePanel::waitListed() {
    QSignalSpy listed(search_, &SearchWindow::listed);
    QVERIFY(listed.wait(5000));
}

// Sets the selection directly, with the last row made current, then emits selectionClicked as a
// click would, so the panel updates. rows must not be empty because of rows.last().
void TestFilePanel::selectRows(const QList<int>& rows) {
    FileListView* view = panel_->fileView();
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(panel_->fileModel()->index(row, 0), QItemSelectionModel::Select);
    view->selectionModel()->setCurrentIndex(panel_->fileModel()->index(rows.last(), 0),
                                            QItemSelectionModel::Select);
    Q_EMIT view->selectionClicked();
}

// Finds the row by its shown name and fails unless the click made that row current.
void TestFilePanel::clickRowNamed(const QString& name) {
    const int row = int(panel_->fileModel()->names().indexOf(name));
    QVERIFY(row >= 0);
    FileListView* view = panel_->fileView();
    const QRect rect = view->visualRect(panel_->fileModel()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(view->currentIndex().row(), row);
}

void TestFilePanel::navigation() {
    const QString d = dir_->path();
    // The file list shows only files, sorted by name.
    QCOMPARE(panel_->fileModel()->names(), (QStringList{"a.txt", "b.mp3", "c.png", "d d.txt"}));
    QVERIFY(panel_->openFolder(d + QStringLiteral("/Music")));
    QVERIFY(panel_->openFolder(d + QStringLiteral("/Music/Rock")));
    // A missing folder returns false and keeps the current folder.
    QVERIFY(!panel_->openFolder(d + QStringLiteral("/missing")));
    QCOMPARE(panel_->currentFolder(), d + QStringLiteral("/Music/Rock"));
    // Up highlights the first entry containing the old name: Rockabilly sorts... after Rock.
    panel_->goUp();
    QCOMPARE(panel_->currentFolder(), d + QStringLiteral("/Music"));
    QCOMPARE(panel_->folderList()->highlightedPath(), QFile::encodeName(d + QStringLiteral("/Music/Rock")));
    // Back follows the history: Rock, then Music again.
    panel_->goBack();
    QCOMPARE(panel_->currentFolder(), d + QStringLiteral("/Music/Rock"));
    panel_->goBack();
    QCOMPARE(panel_->currentFolder(), d + QStringLiteral("/Music"));
    MainSettings out;
    panel_->storeSettings(out);
    // storeSettings records the folder the panel shows.
    QCOMPARE(out.directory1, d + QStringLiteral("/Music"));
}

void TestFilePanel::selectionAndCountLine() {
    auto* count = panel_->findChild<QLabel*>(QStringLiteral("LabelCount"));
    auto* renameBox = panel_->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QSignalSpy current(panel_, &FilePanel::currentFileChanged);
    QSignalSpy picture(panel_, &FilePanel::showPictureRequested);
    selectRows({2});
    // With one file selected the count line shows no size.
    QCOMPARE(count->text(), QStringLiteral("Files: 4; Selected: 1"));
    QCOMPARE(panel_->currentFile(), dir_->path() + QStringLiteral("/c.png"));
    // Selecting a single picture file emits showPictureRequested once.
    QCOMPARE(picture.size(), 1);
    QVERIFY(!current.isEmpty());
    // Clicking the current entry again fills the rename box.
    Q_EMIT panel_->fileView()->selectionClicked();
    QCOMPARE(renameBox->text(), QStringLiteral("c.png"));
    selectRows({0, 1, 3});
    // Three selected files of 1024 bytes each give "(3 KB)". With several selected the rename box
    // is emptied.
    QCOMPARE(count->text(), QStringLiteral("Files: 4; Selected: 3 (3 KB)"));
    QVERIFY(renameBox->text().isEmpty());
    // Refresh with the last entry current leaves nothing selected.
    selectRows({3});
    panel_->refresh();
    waitRead();
    QVERIFY(panel_->currentFile().isEmpty());
}

void TestFilePanel::mouseClickShowsPicture() {
    auto* count = panel_->findChild<QLabel*>(QStringLiteral("LabelCount"));
    auto* renameBox = panel_->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* renameLink = panel_->findChild<QLabel*>(QStringLiteral("LabelRename"));
    QSignalSpy picture(panel_, &FilePanel::showPictureRequested);
    FileListView* view = panel_->fileView();
    // The first click on a row that was not current shows the picture but leaves the rename box
    // empty.
    clickRow(view, 2);
    QCOMPARE(picture.size(), 1);
    QCOMPARE(picture.last().first().toString(), dir_->path() + QStringLiteral("/c.png"));
    QVERIFY(renameBox->text().isEmpty()); // the entry was not current before the click
    // A second click on the now current row fills the rename box and does not show the picture
    // again.
    clickRow(view, 2);
    QCOMPARE(renameBox->text(), QStringLiteral("c.png"));
    QCOMPARE(picture.size(), 1);
    QVERIFY(renameLink->isEnabled());
    // Several files would go to the File renamer, which nobody has wired here.
    clickRow(view, 0, Qt::ControlModifier);
    // Ctrl-click adds a.txt: two files of 1024 bytes give "(2 KB)", and the rename link turns off.
    QCOMPARE(count->text(), QStringLiteral("Files: 4; Selected: 2 (2 KB)"));
    QVERIFY(!renameLink->isEnabled());
    // Down moves the current row to b.mp3 and leaves one selected file, so the rename link is on
    // again. The next Down reaches c.png and shows it, the second picture.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(panel_->currentFile(), dir_->path() + QStringLiteral("/b.mp3"));
    QVERIFY(renameLink->isEnabled());
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(picture.size(), 2);

    // When the list takes the focus its first entry becomes current but not selected; a click on that
    // entry shows it too.
    const QString pictures = dir_->path() + QStringLiteral("/Pictures");
    QVERIFY(QDir().mkpath(pictures));
    write(pictures + QStringLiteral("/a.png"));
    write(pictures + QStringLiteral("/b.txt"));
    QVERIFY(panel_->openFolder(pictures));
    waitRead();
    // NoUpdate makes row 0 current without selecting it, the state the list is in after it takes
    // the focus.
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(!view->selectionModel()->isSelected(view->currentIndex()));
    clickRow(view, 0);
    QCOMPARE(picture.size(), 3);
    QCOMPARE(picture.last().first().toString(), pictures + QStringLiteral("/a.png"));
    QVERIFY(renameBox->text().isEmpty());
    clickRow(view, 0);
    QCOMPARE(picture.size(), 3);
    QCOMPARE(renameBox->text(), QStringLiteral("a.png"));
    QVERIFY(panel_->openFolder(dir_->path()));
    waitRead();
    // The folder menu's picture collection stays disabled until the viewer takes it.
    auto* folderMenu = panel_->findChild<QMenu*>(QStringLiteral("PopupMenu2"));
    folderMenu->popup(panel_->mapToGlobal(QPoint(10, 10)));
    const QList<QAction*> actions = folderMenu->actions();
    // The action is found by its visible text.
    const auto viewImages = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
        return a->text() == QLatin1String("View all images in directory");
    });
    QVERIFY(viewImages != actions.end());
    QVERIFY(!(*viewImages)->isEnabled());
    folderMenu->hide();
}

void TestFilePanel::renameFileNeverOverwrites() {
    auto* renameBox = panel_->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // A single space counts as no name: the list keeps a.txt.
    selectRows({0});
    renameBox->setText(QStringLiteral(" "));
    panel_->renameCurrentFile(); // a single space renames nothing
    waitRead();
    QCOMPARE(panel_->fileModel()->names().first(), QStringLiteral("a.txt"));
    selectRows({0});
    renameBox->setText(QStringLiteral("b.mp3"));
    panel_->renameCurrentFile();
    waitRead();
    // b.mp3 is taken, so a.txt becomes "b (2).mp3". It sorts before "b.mp3" because a space (0x20)
    // comes before a dot (0x2E).
    QCOMPARE(panel_->fileModel()->names(), (QStringList{"b (2).mp3", "b.mp3", "c.png", "d d.txt"}));
    // The existing b.mp3 keeps all its 1024 bytes.
    QCOMPARE(read(dir_->path() + QStringLiteral("/b.mp3")).size(), 1024);
}

void TestFilePanel::startAtStoredEntry() {
    FilePanel other(*bench_);
    MainSettings s;
    s.directory1 = dir_->path();
    s.fileIndex = 2;
    // With hidden files shown, index 2 counts .hidden, then a.txt.
    s.displayHiddenFiles = true;
    write(dir_->path() + QStringLiteral("/.hidden"));
    other.applySettings(s);
    // The panel goes to its stored entry only after deferredStart, and asynchronously, hence
    // QTRY_COMPARE.
    other.deferredStart();
    QTRY_COMPARE(other.currentFile(), dir_->path() + QStringLiteral("/b.mp3")); // after .hidden and a.txt
    MainSettings out;
    other.storeSettings(out);
    QCOMPARE(out.fileIndex, 2);
    QVERIFY(out.displayHiddenFiles);
    // A stored folder that no longer exists falls back to the program folder.
    s.directory1 = dir_->path() + QStringLiteral("/gone");
    FilePanel third(*bench_);
    third.applySettings(s);
    // The fallback is the folder the bench reports, which is dir_ here.
    QCOMPARE(third.currentFolder(), dir_->path());
}

void TestFilePanel::createFolderMessages() {
    Boxes boxes;
    // Input is still empty, so the name prompt is cancelled and the prompt's text is the last box
    // shown.
    panel_->createFolder();
    QCOMPARE(boxes.shown.last(), QStringLiteral("Enter directory name"));
    boxes.input = QStringLiteral("New one");
    panel_->createFolder();
    QCOMPARE(boxes.shown.last(),
             QStringLiteral("Directory\n%1/New one\nwas successfully created!").arg(dir_->path()));
    QVERIFY(QFileInfo(dir_->path() + QStringLiteral("/New one")).isDir());
    // The folder now exists, so a second attempt with the same name shows the error message.
    panel_->createFolder();
    QCOMPARE(boxes.shown.last(), QStringLiteral("Error. For some reasons cant create directoryNew one"));
}

void TestFilePanel::renameAndDeleteFolder() {
    Boxes boxes;
    const QString d = dir_->path();
    panel_->openFolder(d + QStringLiteral("/Music/Rock"));
    // renameFolder asks for the full new path of the current folder. An unchanged path renames
    // nothing.
    boxes.input = d + QStringLiteral("/Music/Rock");
    panel_->renameFolder(); // unchanged text does nothing
    QVERIFY(QFileInfo(d + QStringLiteral("/Music/Rock")).isDir());
    boxes.input = d + QStringLiteral("/Music/Jazz");
    panel_->renameFolder();
    // After a rename the panel shows the folder under its new path.
    QCOMPARE(panel_->currentFolder(), d + QStringLiteral("/Music/Jazz"));
    QVERIFY(!QFileInfo::exists(d + QStringLiteral("/Music/Rock")));
    // Deleting the current folder leaves it first; it lands in the trash.
    panel_->deleteFolder();
    QCOMPARE(panel_->currentFolder(), d + QStringLiteral("/Music"));
    QVERIFY(!QFileInfo::exists(d + QStringLiteral("/Music/Jazz")));
    QVERIFY(QFileInfo(data_->path() + QStringLiteral("/Trash/files/Jazz")).isDir());
}

void TestFilePanel::deleteFilesToTrash() {
    Boxes boxes;
    boxes.yes = false;
    selectRows({0});
    panel_->deleteSelectedFiles();
    // With one file the question shows its full path, and a "no" leaves the file in place.
    QCOMPARE(boxes.shown.last(), QStringLiteral("Are you sure you want to delete this file?\n") +
                                     dir_->path() + QStringLiteral("/a.txt"));
    QVERIFY(QFile::exists(dir_->path() + QStringLiteral("/a.txt")));
    boxes.yes = true;
    selectRows({0, 1, 3});
    panel_->deleteSelectedFiles();
    // With several files the question gives their count and their bare names, one per line.
    QCOMPARE(boxes.shown.last(),
             QStringLiteral("Are you sure you want to delete these files? (3)\na.txt\nb.mp3\nd d.txt"));
    waitRead();
    // The list is read again after the delete: only c.png is left.
    QCOMPARE(panel_->fileModel()->names(), QStringList{"c.png"});
    QCOMPARE(QDir(data_->path() + QStringLiteral("/Trash/files")).entryList(QDir::Files),
             (QStringList{"a.txt", "b.mp3", "d d.txt"}));
}

void TestFilePanel::copyToNeverOverwrites() {
    Boxes boxes;
    const QString target = dir_->path() + QStringLiteral("/Target");
    write(target + QStringLiteral("/a.txt"), "old");
    // The chooser always answers Target, so no folder dialog opens.
    FilePanel::setFolderChooser([target](QWidget*, const QString&) { return target; });
    selectRows({0, 1});
    // false asks for a copy: the sources stay.
    panel_->copyOrMoveSelectedTo(false);
    QCOMPARE(boxes.shown.last(), QStringLiteral("Are you sure you want to copy these files to?\n") + target);
    // a.txt already exists in Target with "old", so the copy lands as "a (2).txt".
    QCOMPARE(read(target + QStringLiteral("/a.txt")), QByteArray("old"));
    QCOMPARE(read(target + QStringLiteral("/a (2).txt")).size(), 1024);
    QVERIFY(QFile::exists(target + QStringLiteral("/b.mp3")));
    QVERIFY(QFile::exists(dir_->path() + QStringLiteral("/a.txt")));
}

void TestFilePanel::dropOnFolderList_data() {
    QTest::addColumn<bool>("move");
    QTest::newRow("copy") << false;
    QTest::newRow("move") << true;
}

void TestFilePanel::dropOnFolderList() {
    QFETCH(bool, move);
    Boxes boxes;
    const QString target = dir_->path() + QStringLiteral("/Target");
    write(target + QStringLiteral("/b.mp3"), "old");
    // The drag offers both copy and move. The panel's move mode decides which one the drop does,
    // and storeSettings saves it as moveCopy.
    panel_->setMoveMode(move);
    selectRows({0, 1});
    // The events do not take ownership of the mime data, so the test keeps it.
    std::unique_ptr<QMimeData> data(
        panel_->fileModel()->mimeData(panel_->fileView()->selectionModel()->selectedRows()));
    FolderList* list = panel_->folderList();
    int row = -1;
    // Target's row is found by its raw path.
    for (int i = 0; i < list->count(); ++i)
        if (list->pathAt(i) == QFile::encodeName(target))
            row = i;
    QVERIFY(row >= 0);
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    // Enter, move and drop go to the viewport in the order a real drag sends them. The hint label
    // shows on move and hides on drop.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent over(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &over);
    auto* hint = list->findChild<QLabel*>(QStringLiteral("DragHint"));
    QVERIFY(hint && hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("2 file(s)\n%1\n%2")
                               .arg(move ? QStringLiteral("move to") : QStringLiteral("copy to"), target));
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    QVERIFY(!hint->isVisible());
    QTRY_VERIFY(QFile::exists(target + QStringLiteral("/a.txt")));
    // The b.mp3 already in Target keeps "old", and the dropped one becomes "b (2).mp3".
    QCOMPARE(read(target + QStringLiteral("/b.mp3")), QByteArray("old"));
    QCOMPARE(read(target + QStringLiteral("/b (2).mp3")).size(), 1024);
    QCOMPARE(QFile::exists(dir_->path() + QStringLiteral("/a.txt")), !move);
    // Drops ask no question.
    QVERIFY(boxes.shown.isEmpty());
    MainSettings out;
    panel_->storeSettings(out);
    QCOMPARE(out.moveCopy, move);
}

void TestFilePanel::dropFromSearchWindow() {
    const QString target = dir_->path() + QStringLiteral("/Target");
    search_->listFolder(dir_->path(), QStringLiteral("*.*"));
    waitListed();
    SearchListModel* model = search_->model();
    int ticked = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->item(row).caption == QLatin1String("d d.txt"))
            ticked = row;
    QVERIFY(ticked >= 0);
    // Ticking the row marks it. mimeData is called with no indexes, and it still carries the
    // ticked item.
    model->setData(model->index(ticked, 0), Qt::Checked, Qt::CheckStateRole);
    std::unique_ptr<QMimeData> data(model->mimeData({}));
    FolderList* list = panel_->folderList();
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->pathAt(i) == QFile::encodeName(target))
            row = i;
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    QVERIFY(row >= 0);
    QDragEnterEvent enter(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent over(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &over);
    // Unlike a drop from the panel, this hint's first line is empty.
    QCOMPARE(list->findChild<QLabel*>(QStringLiteral("DragHint"))->text(),
             QStringLiteral("\ncopy to\n") + target);
    QDropEvent drop(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    QTRY_VERIFY(QFile::exists(target + QStringLiteral("/d d.txt")));
    // A copy: the source file stays.
    QVERIFY(QFile::exists(dir_->path() + QStringLiteral("/d d.txt")));
}

void TestFilePanel::folderSearchFillsSearchWindow() {
    auto* box = panel_->findChild<QLineEdit*>(QStringLiteral("Edit3"));
    auto* all = panel_->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    write(dir_->path() + QStringLiteral("/Music/Rock/rock song.mp3"));
    // One character in the panel's search box opens nothing.
    QTest::keyClick(box, Qt::Key_R);
    QVERIFY(search_->isHidden()); // one character does nothing
    QTest::keyClick(box, Qt::Key_O);
    QVERIFY(search_->isVisible());
    // Two characters open the search window. "ro" matches nothing directly inside the folder,
    // hence all zeros.
    QTRY_COMPARE(search_->countText(), QStringLiteral("Files: 0   Folders: 0   Total: 0"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral(".t"));
    // ".t" matches a.txt and "d d.txt".
    QTRY_COMPARE(search_->countText(), QStringLiteral("Files: 2   Folders: 0   Total: 2"));
    // CheckBox1 makes the search reach into subfolders, and the count line switches to "Found".
    all->setChecked(true);
    box->clear();
    // The spy exists before typing, so the search's finish cannot be missed.
    QSignalSpy done(search_, &SearchWindow::searchFinished);
    QTest::keyClicks(box, QStringLiteral("roc"));
    QVERIFY(done.wait(5000));
    // Matches of one folder come sorted by name, before those of its subfolders.
    QCOMPARE(captions(search_->model()),
             (QStringList{"Music/Rock", "Music/Rockabilly", "Music/Rock/rock song.mp3"}));
    QCOMPARE(search_->countText(), QStringLiteral("Found: 3"));
}

void TestFilePanel::folderListColumns() {
    // 30 folders are added to Music and Target, 32 rows in all.
    for (int i = 0; i < 30; ++i)
        QDir(dir_->path()).mkdir(QStringLiteral("sub %1").arg(i));
    FolderList list;
    list.resize(400, 300);
    list.show();
    list.showFolder(QFile::encodeName(dir_->path()), false);
    const int last = list.count() - 1;
    const auto column = [&list](int row) { return list.visualItemRect(list.item(row)).x(); };
    // At 400 pixels wide the last row sits in the same column as the first.
    QTRY_COMPARE(column(last), column(0));
    list.resize(700, 300);
    // Two columns when wider than 500 pixels: the entries that do not fit go on in the second one.
    QTRY_VERIFY(column(last) > column(0));
    QCOMPARE(column(1), column(0));
    // The second column starts inside the list's visible width.
    QVERIFY(column(last) < 700);
    list.resize(500, 300);
    // At exactly 500 pixels there is one column again.
    QTRY_COMPARE(column(last), column(0));
}

void TestFilePanel::searchWindowPathLabel() {
    search_->listFolder(QStringLiteral("/usr/share/doc"), QStringLiteral("*.*"));
    // The label "/usr/share/doc" is 14 characters; pretend each is 10 pixels wide.
    QCOMPARE(search_->pathAtLabelX(75, 140), QByteArray("/usr/share"));
    QCOMPARE(search_->pathAtLabelX(139, 140), QByteArray("/usr/share/doc"));
    QCOMPARE(search_->pathAtLabelX(0, 140), QByteArray("/"));
    search_->setPath(dir_->path());
    search_->go();
    // dir_ holds four files and two folders, Music and Target.
    QTRY_COMPARE(search_->countText(), QStringLiteral("Files: 4   Folders: 2   Total: 6"));
    search_->createFolder();
    // The folder count rises by one only, from 2 to 3.
    search_->createFolder(); // the second attempt changes nothing
    QTRY_COMPARE(search_->countText(), QStringLiteral("Files: 4   Folders: 3   Total: 7"));
}

void TestFilePanel::searchWindowFindAndRename() {
    search_->setPath(dir_->path());
    search_->go();
    waitListed();
    auto* box = search_->findChild<QLineEdit*>(QStringLiteral("EditFind"));
    QTreeView* view = search_->view();
    box->setText(QStringLiteral("D D"));
    // The match ignores case: "D D" finds "d d.txt".
    search_->find(false);
    QCOMPARE(search_->model()->item(view->currentIndex().row()).caption, QStringLiteral("d d.txt"));
    // true searches on from the current row. With no further match the current row stays on "d
    // d.txt".
    search_->find(true); // no further match and no wrap-around
    QCOMPARE(search_->model()->item(view->currentIndex().row()).caption, QStringLiteral("d d.txt"));
    // Rename through the name box keeps the other file: "b.mp3" is taken.
    auto* name = search_->findChild<QLineEdit*>(QStringLiteral("EditName"));
    // The name box follows the current row.
    QCOMPARE(name->text(), QStringLiteral("d d.txt"));
    name->setText(QStringLiteral("b.mp3"));
    search_->renameCurrent();
    QVERIFY(QFile::exists(dir_->path() + QStringLiteral("/b (2).mp3")));
    QCOMPARE(read(dir_->path() + QStringLiteral("/b.mp3")).size(), 1024);
    // With two items or fewer, find does nothing.
    search_->setPath(dir_->path() + QStringLiteral("/Music"));
    search_->go();
    waitListed();
    view->setCurrentIndex({});
    box->setText(QStringLiteral("rock"));
    search_->find(false);
    // The current row stays invalid: nothing was found and nothing was picked.
    QVERIFY(!view->currentIndex().isValid());
}

void TestFilePanel::namesThatAreNotText() {
    // Such names were hidden: counts were wrong, and deleting the folder took files nobody saw.
    Boxes boxes;
    const QByteArray folder = QFile::encodeName(dir_->path());
    // One file at the top and one folder in Target, both with names that are not text.
    const QByteArray bad = folder + "/\xff\xfe.bin";
    const QByteArray badFolder = folder + "/Target/\xfe folder";
    ::close(::open(bad.constData(), O_CREAT | O_WRONLY, 0644));
    QVERIFY(::mkdir(badFolder.constData(), 0755) == 0);
    panel_->refresh();
    waitRead();
    const QString shown = QStringLiteral("\uFFFD\uFFFD.bin");
    QVERIFY(panel_->fileModel()->names().contains(shown));
    QCOMPARE(panel_->findChild<QLabel*>(QStringLiteral("LabelCount"))->text(),
             QStringLiteral("Files: 5; Selected: 0"));

    // The Search window lists it too, and copies the real file.
    FilePanel::setFolderChooser(
        [this](QWidget*, const QString&) { return dir_->path() + QStringLiteral("/Target"); });
    search_->show();
    search_->setPath(dir_->path());
    search_->go();
    waitListed();
    QCOMPARE(search_->countText(), QStringLiteral("Files: 5   Folders: 2   Total: 7"));
    int row = -1;
    for (int i = 0; i < search_->model()->rowCount(); ++i)
        if (search_->model()->item(i).caption == shown)
            row = i;
    QVERIFY(row >= 0);
    QTreeView* view = search_->view();
    // A click on the row's second column, so that copyOrMoveMarked below has this file to copy.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(search_->model()->index(row, 1)).center());
    search_->copyOrMoveMarked(false);
    struct stat st {};
    QVERIFY2(::lstat((folder + "/Target/\xff\xfe.bin").constData(), &st) == 0,
             qPrintable(boxes.shown.join(u'|')));

    // Delete with the mouse and the Del key sends the real file to the trash.
    clickRowNamed(shown);
    // A QVERIFY inside clickRowNamed returns only from the helper, so the test stops here by
    // itself.
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(panel_->fileView(), Qt::Key_Delete);
    // Delete asks first, and Boxes answers yes.
    QVERIFY(boxes.shown.last().startsWith(QStringLiteral("Are you sure you want to delete this file?")));
    QVERIFY(::lstat(bad.constData(), &st) != 0);
    QVERIFY(::lstat((QFile::encodeName(data_->path()) + "/Trash/files/\xff\xfe.bin").constData(), &st) == 0);
    waitRead();
    QVERIFY(!panel_->fileModel()->names().contains(shown));

    // The Search window trashes a folder with such a name, again by its real bytes.
    search_->setPath(dir_->path() + QStringLiteral("/Target"));
    search_->go();
    waitListed();
    // Target now holds the copied file and the odd folder.
    QCOMPARE(search_->countText(), QStringLiteral("Files: 1   Folders: 1   Total: 2"));
    // Row 0 is the folder, and ticking it marks it for the Delete key.
    search_->model()->setData(search_->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(::lstat(badFolder.constData(), &st) != 0);
    QVERIFY(::lstat((QFile::encodeName(data_->path()) + "/Trash/files/\xfe folder").constData(), &st) == 0);
}

void TestFilePanel::enterFolderThatIsNotText() {
    // Such folders were hidden in the tree; shown, the panel must go on with their real bytes.
    const QByteArray base = QFile::encodeName(dir_->path());
    const QByteArray odd = base + "/Odd \xff";
    // A folder whose name is not text, holding the subfolder "inner" and two files, one of them
    // also not text.
    QVERIFY(::mkdir(odd.constData(), 0755) == 0);
    QVERIFY(::mkdir((odd + "/inner").constData(), 0755) == 0);
    for (const QByteArray& name : {QByteArray("one.txt"), QByteArray("\xfe.bin")})
        ::close(::open((odd + '/' + name).constData(), O_CREAT | O_WRONLY, 0644));
    panel_->refresh();
    waitRead();
    FolderList* tree = panel_->folderList();
    const QString shown = QStringLiteral("Odd \uFFFD");
    // Item text is trimmed before it is compared. Returns -1 when no row matches.
    const auto rowOf = [tree](const QString& text) {
        for (int row = 0; row < tree->count(); ++row)
            if (tree->item(row)->text().trimmed() == text)
                return row;
        return -1;
    };
    const int row = rowOf(shown);
    QVERIFY(row >= 0);
    // The press lands a quarter of the list's width left of the row's centre.
    const QPoint at = tree->visualItemRect(tree->item(row)).center() - QPoint(tree->width() / 4, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    // currentRawFolder gives the folder as bytes, which its text form could not rebuild.
    QTRY_COMPARE(panel_->currentRawFolder(), odd);
    waitRead();
    QCOMPARE(panel_->fileModel()->names(), (QStringList{"one.txt", QStringLiteral("\uFFFD.bin")}));
    // Row 1 shows U+FFFD, but rawPath returns the file's real bytes.
    QCOMPARE(panel_->fileModel()->rawPath(1), odd + "/\xfe.bin");
    QCOMPARE(tree->item(tree->currentRow())->text().trimmed(), shown);

    // The hover line and the Search window's folder listing read the real folder.
    FileListView* view = panel_->fileView();
    QTest::mouseMove(view->viewport(), view->visualRect(panel_->fileModel()->index(0, 0)).center());
    // Hovering over a row writes its name into the bench's status line.
    QTRY_VERIFY2(bench_->status.contains(QStringLiteral("one.txt")), qPrintable(bench_->status));
    // Typing "on" lists matches from inside the odd folder.
    QTest::keyClicks(panel_->findChild<QLineEdit*>(QStringLiteral("Edit3")), QStringLiteral("on"));
    QTRY_COMPARE(search_->countText(), QStringLiteral("Files: 1   Folders: 0   Total: 1"));
    QCOMPARE(search_->model()->rawItemPath(0), odd + "/one.txt");

    // A stored folder must be one that its text finds again: the nearest such ancestor.
    MainSettings out;
    panel_->storeSettings(out);
    QCOMPARE(out.directory1, dir_->path());

    // Enter on a subfolder, Back, and Up (Backspace) all keep the real bytes.
    tree->setFocus();
    tree->setCurrentRow(rowOf(QStringLiteral("inner")));
    // Return enters the current subfolder.
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(panel_->currentRawFolder(), odd + "/inner");
    panel_->goBack();
    QCOMPARE(panel_->currentRawFolder(), odd);
    // Backspace goes up, and the tree highlights the odd folder by its raw bytes.
    QTest::keyClick(tree, Qt::Key_Backspace);
    QCOMPARE(panel_->currentFolder(), dir_->path());
    QCOMPARE(tree->highlightedPath(), odd);
}

void TestFilePanel::renameRefusesDotNames() {
    // A file "..." renamed to ".." once landed two folders up.
    Boxes boxes;
    write(dir_->path() + QStringLiteral("/Music/Rock/..."), "dots");
    // The action is found by its text. Turning it on lists "...", since names starting with a dot
    // are hidden by default.
    for (QAction* action : panel_->findChildren<QAction*>())
        if (action->text() == QLatin1String("Display hidden files"))
            action->setChecked(true);
    waitRead();
    panel_->openFolder(dir_->path() + QStringLiteral("/Music/Rock"));
    waitRead();
    auto* box = panel_->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // The three targets would escape the folder or name a dot entry. Each attempt must give a
    // "Could not rename" box and leave "..." with its content.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("../x")}) {
        clickRowNamed(QStringLiteral("..."));
        if (QTest::currentTestFailed())
            return;
        box->setText(name);
        panel_->renameCurrentFile();
        QVERIFY2(boxes.shown.last().startsWith(QStringLiteral("Could not rename")),
                 qPrintable(boxes.shown.last()));
        QCOMPARE(read(dir_->path() + QStringLiteral("/Music/Rock/...")), QByteArray("dots"));
    }
    // Nothing arrived in the top folder or in Music.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a.txt", "b.mp3", "c.png", "d d.txt"}));
    QCOMPARE(QDir(dir_->path() + QStringLiteral("/Music")).entryList(QDir::Files | QDir::Hidden),
             QStringList{});
}

void TestFilePanel::copyingAFifoSkipsIt() {
    // A FIFO is listed like a file; copying it used to block for ever in open().
    Boxes boxes;
    const QByteArray fifo = QFile::encodeName(dir_->path() + QStringLiteral("/pipe"));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    panel_->refresh();
    waitRead();
    const QString target = dir_->path() + QStringLiteral("/Target");
    FilePanel::setFolderChooser([target](QWidget*, const QString&) { return target; });
    // Should it block, a writer releases the reader after a while so that the test can fail.
    QTimer release;
    // The timer is a way out only: if the copy blocked, it fires after 30000 ms and lets the
    // reader go.
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, this,
            [fifo] { ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK)); });
    release.start(30000);
    clickRowNamed(QStringLiteral("pipe"));
    if (QTest::currentTestFailed())
        return;
    panel_->copyOrMoveSelectedTo(false);
    // The timer is still running, so the copy returned without needing it.
    QVERIFY(release.isActive());
    // The final message counts the skipped FIFO and names its path, and nothing named "pipe"
    // appears in Target.
    QVERIFY2(boxes.shown.last().contains(QStringLiteral("Skipped 1 special file")),
             qPrintable(boxes.shown.last()));
    QVERIFY(boxes.shown.last().contains(dir_->path() + QStringLiteral("/pipe")));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/pipe")));
}

void TestFilePanel::searchWindowDeletesOnlyMarked() {
    Boxes boxes;
    const QString d = dir_->path();
    for (const char* n : {"e.txt", "f.txt"})
        write(d + QLatin1Char('/') + QLatin1String(n));
    search_->show();
    search_->setPath(d);
    search_->go();
    waitListed();
    QTreeView* view = search_->view();
    // Folders come first, then files, each sorted by name.
    QCOMPARE(captions(search_->model()),
             (QStringList{"Music", "Target", "a.txt", "b.mp3", "c.png", "d d.txt", "e.txt", "f.txt"}));
    // A click selects a.txt, and Delete asks about exactly that one file.
    clickRow(view, 2);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(boxes.shown.last(),
             QStringLiteral("Are you sure you want to delete selected files? (1)\na.txt"));
    // The folder is listed again after the delete.
    waitListed();
    QVERIFY(QFile::exists(data_->path() + QStringLiteral("/Trash/files/a.txt")));
    // The row at the old position is current, not selected: the next Delete has nothing to take.
    QCOMPARE(search_->model()->item(view->currentIndex().row()).caption, QStringLiteral("b.mp3"));
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    const qsizetype asked = boxes.shown.size();
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(boxes.shown.size(), asked);
    QVERIFY(QFile::exists(d + QStringLiteral("/b.mp3")));
    // The question names the first five and counts the rest; folders are marked as such.
    boxes.yes = false;
    // Check all marks every row. The delete button then asks about all 7 items left.
    QTest::mouseClick(search_->findChild<QToolButton*>(QStringLiteral("SpeedButtonCheckAll")),
                      Qt::LeftButton);
    QTest::mouseClick(search_->findChild<QToolButton*>(QStringLiteral("SpeedButtonDelete")), Qt::LeftButton);
    QCOMPARE(boxes.shown.last(), QStringLiteral("Are you sure you want to delete selected files? (7)\n"
                                                "Music/\nTarget/\nb.mp3\nc.png\nd d.txt\nand 2 more"));
    QVERIFY(QFileInfo(d + QStringLiteral("/Music")).isDir());
}

void TestFilePanel::searchWindowListsOffTheUiThread() {
    QSignalSpy listed(search_, &SearchWindow::listed);
    search_->listFolder(dir_->path() + QStringLiteral("/Music"), QStringLiteral("*.*"));
    // The second listing replaces the first before either finishes.
    search_->listFolder(dir_->path(), QStringLiteral("*.*")); // the user typed on
    // Listing runs off the UI thread, so the model is still empty right after the calls.
    QCOMPARE(search_->model()->rowCount(), 0);
    QVERIFY(listed.wait(5000));
    QCOMPARE(listed.size(), 1); // the first listing never lands
    QCOMPARE(captions(search_->model()),
             (QStringList{"Music", "Target", "a.txt", "b.mp3", "c.png", "d d.txt"}));
    QCOMPARE(search_->countText(), QStringLiteral("Files: 4   Folders: 2   Total: 6"));
}

// Another program (or panel) saves, deletes and renames files in the folder shown: the list follows within
// a second and the user keeps the rows chosen and the place scrolled to.
void TestFilePanel::changesInTheFolderShowWithoutRefresh() {
    const QString many = dir_->path() + QStringLiteral("/Many");
    QVERIFY(QDir().mkpath(many));
    for (int i = 0; i < 300; ++i)
        write(many + QStringLiteral("/file %1.txt").arg(i, 3, 10, QLatin1Char('0')));
    QVERIFY(panel_->openFolder(many));
    waitRead();
    FileListView* view = panel_->fileView();
    FileListModel* model = panel_->fileModel();
    QCOMPARE(model->rowCount(), 300);
    // Scrolled down with the wheel, then two rows picked with the mouse.
    for (int turn = 0; turn < 100 && view->indexAt(QPoint(5, 5)).row() < 100; ++turn) {
        const QPoint at = view->viewport()->rect().center();
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
    const int top = view->indexAt(QPoint(5, 5)).row();
    QVERIFY(top >= 100);
    // Two rows below the top are picked with a click and a Ctrl-click.
    clickRow(view, top + 2);
    clickRow(view, top + 4, Qt::ControlModifier);
    const QStringList picked{model->name(top + 2), model->name(top + 4)};
    const QString topName = model->name(top);
    const int scrolled = view->verticalScrollBar()->value();

    // Below the place in view: a new file, one deleted, one renamed.
    write(many + QStringLiteral("/file 250a.txt"));
    QVERIFY(QFile::remove(many + QStringLiteral("/file 260.txt")));
    QVERIFY(QFile::rename(many + QStringLiteral("/file 270.txt"), many + QStringLiteral("/renamed.txt")));
    QTRY_VERIFY_WITH_TIMEOUT(
        model->names().contains("renamed.txt") && model->names().contains("file 250a.txt"), 1000);
    QVERIFY(!model->names().contains("file 260.txt"));
    QVERIFY(!model->names().contains("file 270.txt"));
    QCOMPARE(model->rowCount(), 300);
    const auto pickedNow = [&] {
        QStringList names;
        for (int row : view->selectedRowsInOrder())
            names << model->name(row);
        return names;
    };
    // Selection, current row, scroll position and top row all come through the reload unchanged.
    QCOMPARE(pickedNow(), picked);
    QCOMPARE(model->name(view->currentIndex().row()), picked.last());
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    QCOMPARE(model->name(view->indexAt(QPoint(5, 5)).row()), topName);
    const QString countLine = panel_->findChild<QLabel*>(QStringLiteral("LabelCount"))->text();
    QVERIFY2(countLine.contains("300"), qPrintable(countLine));

    // A file saved through a temporary file (as every panel of the program saves) shows once, under its
    // own name.
    {
        // QSaveFile writes a temporary file and renames it over the target on commit. Only
        // "saved.txt" may show, giving 301 rows.
        QSaveFile save(many + QStringLiteral("/saved.txt"));
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write("text");
        QVERIFY(save.commit());
    }
    QTRY_VERIFY_WITH_TIMEOUT(model->names().contains("saved.txt"), 1000);
    QCOMPARE(model->rowCount(), 301);
    QCOMPARE(pickedNow(), picked);
}

// Watching costs nothing while the folder stays as it is, even with 100,000 files in it.
void TestFilePanel::aQuietHugeFolderCostsNoTime() {
    const QByteArray huge = QFile::encodeName(dir_->path() + QStringLiteral("/Huge"));
    // The 100,000 empty files are made with POSIX calls.
    QVERIFY(::mkdir(huge.constData(), 0700) == 0);
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name = huge + "/f" + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    QVERIFY(panel_->openFolder(QFile::decodeName(huge)));
    waitRead();
    QCOMPARE(panel_->fileModel()->rowCount(), 100000);
    // Sums user and system CPU time of the whole process in milliseconds.
    const auto cpuMs = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    };
    // Runs the event loop for ms milliseconds, so the folder watcher can do whatever work it has.
    const auto idle = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    idle(500); // what the listing left to paint
    const long before = cpuMs();
    idle(3000);
    const long spent = cpuMs() - before;
    // Under 60 ms of CPU in 3000 ms is under 2 percent of one core.
    QVERIFY2(spent < 60, qPrintable(QStringLiteral("%1 ms of CPU in 3 s of a quiet folder").arg(spent)));

    // One file more shows all the same: reading 100,000 names again takes a few tenths of a second (the
    // margin is for a machine busy with other tests).
    write(QFile::decodeName(huge) + QStringLiteral("/new file"));
    // The new file must show within 2000 ms, which means the 100,000 names are read again.
    QTRY_COMPARE_WITH_TIMEOUT(panel_->fileModel()->rowCount(), 100001, 2000);
}

namespace {

void clickLink(QLabel* link) {
    QVERIFY(link->isEnabled());
    // The link's text starts at the left edge; a press and release on it activates it.
    const QPoint onText(link->fontMetrics().horizontalAdvance(link->objectName().left(1)),
                        link->height() / 2);
    QTest::mouseClick(link, Qt::LeftButton, {}, onText);
}

void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    // Ctrl+A selects the whole content, so the typed text replaces it in a line edit or a spin box
    // alike.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

} // namespace

void TestFilePanel::renamerRenamesSelectedFiles() {
    const QByteArray d = QFile::encodeName(dir_->path());
    const QByteArray odd = "line\nbreak \xff.txt"; // a line break and a byte that is not text
    // O_EXCL fails if the name already exists. The name holds a line break and a byte that is not
    // text.
    const int fd = ::open((d + '/' + odd).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "odd", 3), ssize_t(3));
    ::close(fd);
    panel_->refresh();
    waitRead();
    auto* renamer = new RenamerWindow(panel_);
    panel_->setRenamerWindow(renamer);
    auto* link = panel_->findChild<QLabel*>(QStringLiteral("LabelRename"));
    FileListView* view = panel_->fileView();
    const QStringList names = panel_->fileModel()->names();
    QCOMPARE(names.size(), 5);
    clickRow(view, int(names.indexOf(QStringLiteral("a.txt"))));
    clickRow(view, int(names.indexOf(QStringLiteral("d d.txt"))), Qt::ControlModifier);
    clickRow(view, 4, Qt::ControlModifier); // the odd name sorts last
    clickLink(link);
    QVERIFY(renamer->isVisible());
    // The renamer receives the selected files as raw paths, in row order.
    QCOMPARE(renamer->files(), (QList<QByteArray>{d + "/a.txt", d + "/d d.txt", d + '/' + odd}));

    Boxes boxes;
    auto* newName = renamer->findChild<QLineEdit*>(QStringLiteral("EditNewName"));
    auto* step = renamer->findChild<QSpinBox*>(QStringLiteral("EditStep2"));
    auto* renameButton = renamer->findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    typeInto(newName, QStringLiteral("Photo"));
    QCOMPARE(renamer->findChild<QLabel*>(QStringLiteral("LabelExample"))->text(),
             QStringLiteral("Example: Photo1.qwe"));
    // A step of 0 would give every file one name: refused, nothing touched, the window stays.
    typeInto(step, QStringLiteral("0"));
    QTest::mouseClick(renameButton, Qt::LeftButton);
    // The refusal is the only box shown, and it names the first two files that would clash.
    QCOMPARE(boxes.shown,
             QStringList{QStringLiteral(
                 "Nothing was renamed: \"a.txt\" and \"d d.txt\" would both be named \"Photo1.txt\".")});
    QCOMPARE(read(dir_->path() + QStringLiteral("/a.txt")).size(), 1024);
    QVERIFY(!QFile::exists(dir_->path() + QStringLiteral("/Photo1.txt")));
    QVERIFY(renamer->isVisible());

    typeInto(step, QStringLiteral("1"));
    QTest::mouseClick(renameButton, Qt::LeftButton);
    // With step 1 all three are renamed, and the window closes.
    QCOMPARE(boxes.shown.last(), QStringLiteral("3 files have been renamed."));
    QVERIFY(!renamer->isVisible());
    waitRead();
    QCOMPARE(panel_->fileModel()->names(),
             (QStringList{"b.mp3", "c.png", "Photo1.txt", "Photo2.txt", "Photo3.txt"}));
    // The odd-named file was third in the list, so it became Photo3.txt.
    QCOMPARE(read(dir_->path() + QStringLiteral("/Photo3.txt")), QByteArray("odd"));

    // A file that vanished after it was chosen is reported by name; the others are renamed and counted.
    clickRow(view, 0);
    clickRow(view, 1, Qt::ControlModifier);
    clickLink(link);
    QVERIFY(QFile::remove(dir_->path() + QStringLiteral("/c.png")));
    typeInto(newName, QStringLiteral("Song"));
    // Unticking "Keep extension" opens the extension box: every file gets the typed extension.
    auto* keepExtension = renamer->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    auto* extension = renamer->findChild<QLineEdit*>(QStringLiteral("EditExtension"));
    QVERIFY(!extension->isEnabled());
    // x 8 at half height lands on the check box's indicator.
    QTest::mouseClick(keepExtension, Qt::LeftButton, {}, QPoint(8, keepExtension->height() / 2));
    QVERIFY(extension->isEnabled());
    typeInto(extension, QStringLiteral("ogg"));
    QTest::mouseClick(renameButton, Qt::LeftButton);
    // b.mp3 becomes Song1.ogg. c.png fails with the system's "No such file or directory" and keeps
    // its place in the count.
    QCOMPARE(boxes.shown.last(),
             QStringLiteral("1 files have been renamed.\n1 could not be renamed and keep their "
                            "names:\nCould not rename \"c.png\" to \"Song2.ogg\": No such file "
                            "or directory"));
    QCOMPARE(read(dir_->path() + QStringLiteral("/Song1.ogg")).size(), 1024);
}

QTEST_MAIN(TestFilePanel)
#include "test_file_panel.moc"
