/*
 * Drives FilePanel, SearchWindow and FavoriteFoldersWindow with real mouse clicks. It checks that
 * a favorite folder opens in whichever window called up the favorites, that a removed folder or a
 * name with a line break gives a message instead, and that the search window's Recycle Bin button
 * reports xdg-open's failures. init builds a fresh temporary tree, a FakeWorkbench over its
 * program folder and the windows for every test, and cleanup deletes the panel, the workbench and
 * the folder. Dialogs and the folder chooser are swapped for functions, so no box or chooser waits
 * for a user.
 */
#include "../support/fake_workbench.h"
#include "core/mainsettings.h"
#include "files/favoritefolderswindow.h"
#include "files/filepanel.h"
#include "files/model/filelistmodel.h"
#include "files/searchwindow.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Every box is recorded and answered Yes / OK.
struct Boxes {
    // The text of every box shown, in order.
    QStringList shown;
    Boxes() {
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            shown << r.text;
            return Dialogs::Answer{true, {}};
        });
    }
    // Clearing the responder keeps a later dialog from calling into a destroyed Boxes.
    ~Boxes() { Dialogs::setResponder({}); }
};

void click(QWidget* widget) {
    QVERIFY(widget);
    // A hidden widget takes no real click, so visibility is checked first.
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestFavoriteFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void favoriteOpensInTheFilePanel();
    void favoriteOpensInTheSearchWindow();
    void recycleBinSaysWhenNothingShowsIt_data();
    void recycleBinSaysWhenNothingShowsIt();

private:
    void waitRead();
    QToolButton* panelButton(const char* name) const {
        return panel_->findChild<QToolButton*>(QLatin1String(name));
    }

    QTemporaryDir* dir_ = nullptr;
    FakeWorkbench* bench_ = nullptr;
    FilePanel* panel_ = nullptr;
    SearchWindow* search_ = nullptr;
    FavoriteFoldersWindow* favorites_ = nullptr;
    QString chooserStart_;
};

void TestFavoriteFolders::init() {
    dir_ = new QTemporaryDir;
    const QString d = dir_->path();
    // Data the code under test keeps under XDG_DATA_HOME lands inside the temporary folder.
    qputenv("XDG_DATA_HOME", (d + QStringLiteral("/data")).toLocal8Bit());
    for (const char* sub : {"/Music/Rock", "/Target", "/program"})
        QVERIFY(QDir().mkpath(d + QLatin1String(sub)));
    // Opening for writing creates the empty song.mp3 that the panel should list.
    QFile song(d + QStringLiteral("/Music/Rock/song.mp3"));
    QVERIFY(song.open(QIODevice::WriteOnly));
    bench_ = new FakeWorkbench(d + QStringLiteral("/program"));
    panel_ = new FilePanel(*bench_);
    search_ = new SearchWindow(panel_);
    panel_->setSearchWindow(search_);
    favorites_ = new FavoriteFoldersWindow(bench_->folder, panel_);
    panel_->setFavoritesWindow(favorites_);
    panel_->resize(300, 700);
    panel_->show();
    MainSettings s;
    s.directory1 = d + QStringLiteral("/Music/Rock");
    // Directory1 makes the panel start in Music/Rock.
    panel_->applySettings(s);
    waitRead();
    // The user confirms the folder chooser where it opens.
    FilePanel::setFolderChooser([this](QWidget*, const QString& start) {
        chooserStart_ = start;
        return start;
    });
}

void TestFavoriteFolders::cleanup() {
    FilePanel::setFolderChooser({});
    delete panel_;
    delete bench_;
    delete dir_;
}

void TestFavoriteFolders::waitRead() {
    // It waits only while a read is in progress; a spy made after readFinished fired would wait
    // the full 5 seconds and fail.
    if (panel_->fileModel()->isReading()) {
        QSignalSpy spy(panel_->fileModel(), &FileListModel::readFinished);
        QVERIFY(spy.wait(5000));
    }
}

void TestFavoriteFolders::favoriteOpensInTheFilePanel() {
    Boxes boxes;
    const QString rock = dir_->path() + QStringLiteral("/Music/Rock");
    click(panelButton("SpeedButton4"));
    QVERIFY(favorites_->isVisible());
    QCOMPARE(favorites_->caller(), FavoriteFoldersWindow::Caller::FilePanel);
    // A fresh set of favorites shows "/" in slot 1.
    QCOMPARE(favorites_->label(1)->text(), QStringLiteral("/"));
    QCOMPARE(favorites_->width(), 200);

    // "+" of slot 2 chooses the folder the file panel shows.
    click(favorites_->addButton(2));
    QCOMPARE(chooserStart_, rock);
    QCOMPARE(favorites_->label(2)->text(), rock);
    // The window widens to fit the longer label with more than 40 pixels to spare.
    QVERIFY(favorites_->width() > favorites_->label(2)->width() + 40);
    // The choice is stored in the workbench's folder, not just shown.
    QCOMPARE(FavoriteFolders::load(bench_->folder).folder(2), rock);

    // Up twice, then the favorite brings the file panel back.
    click(panelButton("SpeedButton1"));
    click(panelButton("SpeedButton1"));
    waitRead();
    QCOMPARE(panel_->currentFolder(), dir_->path());
    click(favorites_->label(2));
    waitRead();
    QCOMPARE(panel_->currentFolder(), rock);
    QCOMPARE(panel_->fileModel()->names(), QStringList{QStringLiteral("song.mp3")});
    // The favorites window stays open after a pick.
    QVERIFY(favorites_->isVisible());
    QVERIFY(boxes.shown.isEmpty());

    // A favorite whose folder was removed says so and leaves the file panel where it is.
    QVERIFY(panel_->openFolder(dir_->path() + QStringLiteral("/Target")));
    click(favorites_->addButton(3));
    QVERIFY(panel_->openFolder(rock));
    QVERIFY(QDir().rmdir(dir_->path() + QStringLiteral("/Target")));
    click(favorites_->label(3));
    // Clicking slot 3 after its folder is gone gives exactly one box.
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown.first().contains(QStringLiteral("no longer exists")),
             qPrintable(boxes.shown.first()));
    QCOMPARE(panel_->currentFolder(), rock);

    // A folder name with a line break is refused and the slot keeps its folder.
    const QString broken = dir_->path() + QStringLiteral("/two\nlines");
    QVERIFY(QDir().mkdir(broken));
    // The chooser now returns a folder whose name holds a line break.
    FilePanel::setFolderChooser([broken](QWidget*, const QString&) { return broken; });
    click(favorites_->addButton(2));
    QCOMPARE(boxes.shown.size(), 2);
    QVERIFY2(boxes.shown.last().contains(QStringLiteral("line break")), qPrintable(boxes.shown.last()));
    QCOMPARE(favorites_->label(2)->text(), rock);
    QCOMPARE(FavoriteFolders::load(bench_->folder).folder(2), rock);
}

void TestFavoriteFolders::favoriteOpensInTheSearchWindow() {
    Boxes boxes;
    const QString music = dir_->path() + QStringLiteral("/Music");
    QVERIFY(panel_->openFolder(music));
    click(panelButton("SpeedButton4"));
    click(favorites_->addButton(1));
    // Hidden, so the next opening comes from the search window and sets the caller anew.
    favorites_->hide();
    QVERIFY(panel_->openFolder(dir_->path() + QStringLiteral("/Target")));

    search_->show();
    click(search_->findChild<QToolButton*>(QStringLiteral("SpeedButtonFavorites")));
    QCOMPARE(favorites_->caller(), FavoriteFoldersWindow::Caller::SearchWindow);
    QSignalSpy listed(search_, &SearchWindow::listed);
    click(favorites_->label(1));
    // The favorite goes to the search window, which lists the folder.
    QVERIFY(listed.wait(5000));
    // The search window keeps its path as 8-bit bytes.
    QCOMPARE(QString::fromLocal8Bit(search_->path()), music);
    // The file panel stays where it was.
    QCOMPARE(panel_->currentFolder(), dir_->path() + QStringLiteral("/Target"));
    QVERIFY(boxes.shown.isEmpty());
}

void TestFavoriteFolders::recycleBinSaysWhenNothingShowsIt_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 3 and 4 each give their own message after a common opening; 0 gives no box.
    QTest::newRow("xdg-open finds no program") << 3 << QStringLiteral("no program on this desktop opens it");
    QTest::newRow("the program fails") << 4 << QStringLiteral("the program that should open it failed");
    QTest::newRow("shown") << 0 << QString();
}

void TestFavoriteFolders::recycleBinSaysWhenNothingShowsIt() {
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Boxes boxes;
    // An xdg-open of our own, first on the PATH: it notes its argument and exits with the given code.
    const QString bin = dir_->path() + QStringLiteral("/bin");
    const QString marker = dir_->path() + QStringLiteral("/xdg-open-ran");
    QVERIFY(QDir().mkpath(bin));
    QFile script(bin + QStringLiteral("/xdg-open"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to the marker file and exits with the row's code.
    script.write(
        QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(marker).arg(exitCode).toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    // Prepended, so this xdg-open is found before any other.
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);

    search_->show();
    click(search_->findChild<QToolButton*>(QStringLiteral("SpeedButtonTrash")));
    // The marker shows the button really ran xdg-open.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
    if (message.isEmpty()) {
        // On success it waits 300 ms so a late box would have time to appear.
        QTest::qWait(300);
        QVERIFY(boxes.shown.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, 5000);
        QVERIFY2(boxes.shown.first().contains(QStringLiteral("Recycle Bin could not be shown")) &&
                     boxes.shown.first().contains(message),
                 qPrintable(boxes.shown.first()));
    }
    // PATH is restored for the next row.
    qputenv("PATH", oldPath);
}

QTEST_MAIN(TestFavoriteFolders)
#include "test_favorite_folders.moc"
