/*
 * Checks how a path's type decides what opening it does. Two pure tables map paths to an
 * OpenByType action, one for the file list and one for the search window. The other tests drive a
 * real MainWindow end to end, each built on a temporary program folder with the one MpvEngine the
 * class owns, shown, and waited on until exposed; most also wait for isStartedUp before acting.
 * Message boxes are answered through Dialogs::setResponder, usually a BoxRecorder, whose collected
 * texts let a test assert which reports appeared. Files reach the window by double clicks in the
 * file panel, popup menu actions, FileOpener drops, openWhenStarted and openGiven.
 */
#include "../support/silent_wave.h"
#include "app/fileopener.h"
#include "app/mainwindow.h"
#include "core/localpath.h"
#include "core/settingsstore.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "files/model/filelistmodel.h"
#include "files/model/openbytype.h"
#include "images/imageviewerpanel.h"
#include "images/pictureview.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "platform/mpvengine.h"
#include "platform/playercontrol.h"
#include "text/tagcloudpanel.h"
#include "text/texteditorpanel.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Action = OpenByType::Action;
// Registers Action with the meta-type system so the data tables can hold it in a column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(OpenByType::Action)

namespace {

// Long enough that it still plays when the test looks: a minute.
void writeWave(const QString& path) {
    // The argument of silentWave counts samples, so the comment's minute is 60 * 8000 at 8000
    // samples a second. QVERIFY here only returns from this helper, not from the calling test.
    QFile wave(path);
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write(silentWave(60 * 8000));
}

void writePicture(const QString& path, Qt::GlobalColor color) {
    // 40 by 30 pixels, the same size a later test compares through pictureSize.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// Answers every box and remembers what was asked.
struct BoxRecorder {
    // Text of each request in the order asked; tests compare its size to count the reports raised.
    QStringList texts;
    BoxRecorder() {
        // The responder captures this, so the recorder must outlive every box the window can raise
        // while it is installed. Each box is accepted, with its initial value as the answer.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            texts.append(r.text);
            return Dialogs::Answer{true, r.initial};
        });
    }
    // Clearing the responder on destruction keeps a later test from calling into a recorder that
    // no longer exists.
    ~BoxRecorder() { Dialogs::setResponder({}); }
};

// A program folder that asks nothing at start.
void prepareFolder(const QString& folder) {
    // Created before the MainWindow is constructed. A test that skips this call installs a
    // responder of its own, so any start-up question is still answered.
    QDir(folder).mkdir("Screenshots");
    QDir(folder).mkdir("Playlists");
}

} // namespace

class TestOpenByType : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileListTable_data();
    void fileListTable();
    void searchWindowTable_data();
    void searchWindowTable();
    void doubleClickPlaysMediaFromOutsideThePlaylist();
    void aNameThatIsNotTextStaysOutOfThePlaylistButPlays();
    void textFilesReachTheEditor();
    void givenPictureStepsThroughItsOwnFolder();
    void givenFilesThatDoNotExistAreReported();
    void givenPictureAndSongsEachReachTheirPanel();
    void givenFolderAgainAddsNothingTwice();
    void filesInAFolderNamedWithBytesThatAreNotText();
    void playerBuiltBehindTheViewerShowsItsWholeInformationArea();
    void lastPlayedFitsBesideTheArtAtTheDefaultSize();

private:
    // One engine serves every test function; each MainWindow takes it by reference, so the engine
    // outlives every window built here.
    MpvEngine engine_;
};

void TestOpenByType::fileListTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Action>("action");
    QTest::newRow("flac") << "/m/song.flac" << Action::Media;
    QTest::newRow("fla") << "/m/song.fla" << Action::Media;
    // Matched by a leading media key, so an extension that only begins like a media one still
    // counts as media.
    QTest::newRow("mp3x starts with a media key") << "/m/a.mp3x" << Action::Media;
    QTest::newRow("tracker module") << "/m/tune.xm" << Action::Media;
    QTest::newRow("html") << "/w/page.html" << Action::WebPage;
    QTest::newRow("htm") << "/w/page.htm" << Action::WebPage;
    QTest::newRow("text") << "/t/notes.txt" << Action::Text;
    QTest::newRow("rtf upper case") << "/t/LETTER.RTF" << Action::Text;
    // Pictures give None in the file list, since selecting one there already shows it.
    QTest::newRow("picture already shown") << "/p/photo.jpg" << Action::None;
    QTest::newRow("jpeg") << "/p/photo.jpeg" << Action::None;
    QTest::newRow("archive") << "/a/archive.zip" << Action::Shell;
    QTest::newRow("no extension") << "/a/README" << Action::Shell;
    // The dot lies in the folder name, so the file has no extension and goes to the shell.
    QTest::newRow("dot in folder only") << "/a.mp3/README" << Action::Shell;
    // Upper case is accepted and the whole extension is read, so M3U8 counts as a playlist.
    QTest::newRow("m3u8 by its whole extension") << "/m/mix.M3U8" << Action::Playlist;
    QTest::newRow("xspf") << "/m/mix.xspf" << Action::Playlist;
    QTest::newRow("opus") << "/m/song.opus" << Action::Media;
    QTest::newRow("webm") << "/v/clip.WebM" << Action::Media;
    QTest::newRow("mov") << "/v/clip.mov" << Action::Media;
    // webp goes to the shell here although it is a picture format.
    QTest::newRow("webp is not a video") << "/p/photo.webp" << Action::Shell;
}

// Runs once per row above, comparing forFileList's answer with the expected action.
void TestOpenByType::fileListTable() {
    QFETCH(QString, path);
    QFETCH(Action, action);
    QCOMPARE(OpenByType::forFileList(path), action);
}

// The same kinds of path often get a different action here than in the file list. README does
// nothing instead of going to the shell, htm and fla go to the shell, and tiff opens in the viewer
// while tif does not.
void TestOpenByType::searchWindowTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Action>("action");
    QTest::newRow("README does nothing") << "/a/README" << Action::None;
    QTest::newRow("htm goes to the desktop") << "/w/page.htm" << Action::Shell;
    QTest::newRow("html") << "/w/page.html" << Action::WebPage;
    QTest::newRow("tiff opens in the viewer") << "/p/photo.tiff" << Action::Picture;
    QTest::newRow("tif goes to the desktop") << "/p/photo.tif" << Action::Shell;
    QTest::newRow("flac") << "/m/song.flac" << Action::Media;
    QTest::newRow("fla goes to the desktop") << "/m/song.fla" << Action::Shell;
    QTest::newRow("mpeg goes to the desktop") << "/v/film.mpeg" << Action::Shell;
    QTest::newRow("text") << "/t/notes.TXT" << Action::Text;
    QTest::newRow("pls") << "/m/radio.pls" << Action::Playlist;
    QTest::newRow("mkv") << "/v/film.mkv" << Action::Media;
    QTest::newRow("mka") << "/m/song.MKA" << Action::Media;
    QTest::newRow("webm") << "/v/clip.webm" << Action::Media;
}

void TestOpenByType::searchWindowTable() {
    QFETCH(QString, path);
    QFETCH(Action, action);
    QCOMPARE(OpenByType::forSearchWindow(path), action);
}

// A double click on a song plays it without adding it to the playlist.
void TestOpenByType::doubleClickPlaysMediaFromOutsideThePlaylist() {
    QTemporaryDir dir;
    // No prepareFolder here, so start-up may ask questions; this responder accepts them all.
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    QTemporaryDir music;
    {
        QFile wave(music.filePath("song.wav"));
        QVERIFY(wave.open(QIODevice::WriteOnly));
        // 2000 samples, a quarter of a second at 8000 samples a second.
        wave.write(silentWave(2000));
    }
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The deferred start-up step re-reads the file panel's stored folder: let it pass first.
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    // Moving to the About page first makes the later switch to the player visible through
    // pageIndex.
    w.choosePanel(PanelId::About);
    FilePanel* files = w.filePanel();
    QVERIFY(files->openFolder(music.path()));
    // The program folder's list also has one file (Settings.ini) until the new folder's listing arrives.
    QTRY_COMPARE_WITH_TIMEOUT(files->fileModel()->path(0), music.filePath("song.wav"), 10000);
    // Exactly one row once the listing has arrived, so row 0 is the song.
    QCOMPARE(files->fileModel()->rowCount(), 1);
    FileListView* view = files->fileView();
    const QRect row = view->visualRect(files->fileModel()->index(0, 0));
    // A single click first selects the row; the double click on the same point then opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());

    MediaPlayerPanel* player = qobject_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    QTRY_COMPARE(player->player().currentFile(), music.filePath("song.wav"));
    QCOMPARE(w.pageIndex(), int(PanelId::MediaPlayer));
    // -1 means the file plays outside any playlist entry, and the empty playlist confirms nothing
    // was added.
    QCOMPARE(player->player().currentIndex(), -1);
    QCOMPARE(player->playlist().fileCount(), 0);
    Dialogs::setResponder({});
}

// Builds a file whose name holds the byte 0xFF, which is not valid UTF-8. The program must refuse
// to add it to the playlist by name but still play it on a double click.
void TestOpenByType::aNameThatIsNotTextStaysOutOfThePlaylistButPlays() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    BoxRecorder boxes;
    QTemporaryDir music;
    // Made from the folder's encoded bytes plus a raw byte, so no QString can round-trip this
    // name.
    const QByteArray raw = QFile::encodeName(music.path()) + "/bad\xffsnd.wav";
    {
        // Made by its bytes: no text names it.
        FILE* out = std::fopen(raw.constData(), "wb");
        QVERIFY(out);
        const QByteArray bytes = silentWave(60 * 8000);
        QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out), size_t(bytes.size()));
        std::fclose(out);
    }
    // QTemporaryDir cannot remove a name that no text spells.
    const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
    // The form users see, with the bad byte shown as the replacement character U+FFFD.
    const QString shown = music.path() + QStringLiteral("/bad\uFFFDsnd.wav");
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    w.choosePanel(PanelId::About);
    FilePanel* files = w.filePanel();
    QVERIFY(files->openFolder(music.path()));
    QTRY_COMPARE_WITH_TIMEOUT(files->fileModel()->rowCount(), 1, 10000);
    // path(0) keeps the raw bytes; LocalPath::shown turns them into the displayed form compared
    // with shown.
    QTRY_COMPARE_WITH_TIMEOUT(LocalPath::shown(files->fileModel()->path(0)), shown, 10000);
    FileListView* view = files->fileView();
    const QRect row = view->visualRect(files->fileModel()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());

    // "Add to playlist" and adding the folder both refuse it by name.
    MediaPlayerPanel* player = qobject_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    // The file panel's popup menu. Its first action adds the selection to the playlist, and here
    // it must raise exactly one box.
    auto* menu = files->findChild<QMenu*>("PopupMenu1");
    QVERIFY(menu);
    menu->actions().first()->trigger();
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains("\"" + shown + "\" (its name is not valid text)"),
             qPrintable(boxes.texts.first()));
    // Adding the folder finishes asynchronously, so the second box is awaited rather than checked
    // at once.
    player->addFolder(music.path());
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 2, 10000);
    QVERIFY(boxes.texts.last().contains(shown));
    QCOMPARE(player->playlist().fileCount(), 0);

    // A double click plays it all the same: the engine gets every byte of the name.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
    // Playing status proves the engine opened the file by its raw bytes; no new box and still no
    // playlist entry follow.
    QTRY_COMPARE_WITH_TIMEOUT(player->playerControl().status(), PlayerControl::Status::Playing, 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::MediaPlayer));
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(player->playlist().fileCount(), 0);
}

// Checks the three routes into the text editor, which of them set the editor's current file, and
// the hand-over to the tag cloud.
void TestOpenByType::textFilesReachTheEditor() {
    QTemporaryDir dir;
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    QTemporaryDir texts;
    // Each file holds "words of " plus its own name, so plainText tells which file loaded.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QFile f(texts.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("words of ") + name);
    }
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    TextEditorPanel* editor = w.textEditor();
    FilePanel* files = w.filePanel();
    QVERIFY(files->openFolder(texts.path()));
    QTRY_COMPARE(files->fileModel()->rowCount(), 3);
    FileListView* view = files->fileView();
    const auto rowCentre = [&](int row) {
        return view->visualRect(files->fileModel()->index(row, 0)).center();
    };

    // A double click opens the file and makes it the editor's current file.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTRY_COMPARE_WITH_TIMEOUT(editor->currentFile(), texts.filePath("a.txt"), 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::TextEditor));
    QCOMPARE(editor->plainText(), QStringLiteral("words of a.txt"));

    // "Open as text" and a dropped text file load without changing the current file.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QAction* openAsText = nullptr;
    // The action is found by its caption rather than its position in the menu.
    for (QAction* a : files->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->actions()) {
        if (a->text() == QStringLiteral("Open as text"))
            openAsText = a;
    }
    QVERIFY(openAsText && openAsText->isEnabled());
    openAsText->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(editor->plainText(), QStringLiteral("words of b.txt"), 10000);
    // Leaving the editor before the drop shows that the drop itself brings the editor forward.
    w.choosePanel(PanelId::About);
    w.fileOpener()->drop({texts.filePath("c.txt")});
    QTRY_COMPARE_WITH_TIMEOUT(editor->plainText(), QStringLiteral("words of c.txt"), 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::TextEditor));
    // Still a.txt: only the double click set the current file, while the menu action and the drop
    // only loaded text.
    QCOMPARE(editor->currentFile(), texts.filePath("a.txt"));

    // "Make tag cloud" hands the text over to the tag cloud.
    QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("SpeedButton188")), Qt::LeftButton);
    QCOMPARE(w.pageIndex(), int(PanelId::TagCloud));
    auto* cloud = static_cast<TagCloudPanel*>(w.panel(PanelId::TagCloud));
    // The source box receives the editor's text, which is c.txt's after the drop.
    QCOMPARE(cloud->sourceBox()->toPlainText(), QStringLiteral("words of c.txt"));
    Dialogs::setResponder({});
}

// The program folder's own files must not be what the viewer steps through: the picture's folder is.
void TestOpenByType::givenPictureStepsThroughItsOwnFolder() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    // A picture in the program folder itself; stepping through the wrong folder would count it.
    writePicture(dir.filePath("beside the program.png"), Qt::gray);
    QTemporaryDir pictures;
    writePicture(pictures.filePath("a.png"), Qt::red);
    writePicture(pictures.filePath("b.png"), Qt::green);
    writePicture(pictures.filePath("c.png"), Qt::blue);
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Nothing here waits for isStartedUp, so openWhenStarted must hold the path until the window
    // has started.
    w.openWhenStarted({pictures.filePath("b.png")}, nullptr);

    auto* viewer = static_cast<ImageViewerPanel*>(w.panel(PanelId::ImageViewer));
    QTRY_COMPARE_WITH_TIMEOUT(viewer->currentFile(), pictures.filePath("b.png"), 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::ImageViewer));
    // The file panel moves to the picture's folder, which is what the viewer steps through.
    QCOMPARE(w.filePanel()->currentFolder(), pictures.path());
    QTRY_COMPARE(w.filePanel()->currentFile(), pictures.filePath("b.png"));
    // b.png is the second of a, b and c in that folder, hence "(2 of 3)"; the program folder's
    // picture is not counted.
    QTRY_VERIFY2(w.statusLine().contains("(2 of 3)"), qPrintable(w.statusLine()));

    // The viewer's "Next image" button steps on within that folder.
    auto* next = viewer->findChild<QToolButton*>("NextImageButton");
    QVERIFY(next && next->isVisible());
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_COMPARE(viewer->currentFile(), pictures.filePath("c.png"));
    // One step moves on to c.png, the third of three.
    QTRY_VERIFY2(w.statusLine().contains("(3 of 3)"), qPrintable(w.statusLine()));
    // No box at all: given paths that exist open silently.
    QVERIFY(boxes.texts.isEmpty());
}

// A given path that does not exist raises one box naming it, while the other given paths still
// open.
void TestOpenByType::givenFilesThatDoNotExistAreReported() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QTemporaryDir music;
    writeWave(music.filePath("song.wav"));
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString missing = music.filePath("no such song.wav");
    // The missing file comes first, so its failure must not stop the song after it.
    w.openWhenStarted({missing, music.filePath("song.wav")}, nullptr);

    // What exists still opens.
    auto& player = static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer))->player();
    QTRY_COMPARE_WITH_TIMEOUT(player.currentFile(), music.filePath("song.wav"), 10000);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains("\"" + missing + "\" could not be opened"),
             qPrintable(boxes.texts.first()));

    // Alone, the missing file is reported too, and nothing else happens.
    boxes.texts.clear();
    // openGiven reports at once: the box count is checked without waiting, and the player keeps
    // its earlier file.
    w.fileOpener()->openGiven({missing});
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(missing));
    QCOMPARE(player.currentFile(), music.filePath("song.wav"));
}

// One picture and two songs are split by type: the songs form the playlist with the first playing,
// and the picture goes to the viewer.
void TestOpenByType::givenPictureAndSongsEachReachTheirPanel() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QTemporaryDir files;
    writePicture(files.filePath("cover.png"), Qt::red);
    writeWave(files.filePath("one.wav"));
    writeWave(files.filePath("two.wav"));
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.openWhenStarted({files.filePath("cover.png"), files.filePath("one.wav"), files.filePath("two.wav")},
                      nullptr);

    auto* media = static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    QTRY_COMPARE_WITH_TIMEOUT(media->player().currentFile(), files.filePath("one.wav"), 10000);
    // Index 0 means the first song plays as a playlist entry, unlike a single given song, which
    // plays outside the playlist.
    QCOMPARE(media->player().currentIndex(), 0);
    QCOMPARE(media->playlist().fileCount(), 2);
    // text(1) is two.wav, so the playlist kept the given order.
    QCOMPARE(media->playlist().text(1), files.filePath("two.wav"));
    auto* viewer = static_cast<ImageViewerPanel*>(w.panel(PanelId::ImageViewer));
    QTRY_COMPARE(viewer->currentFile(), files.filePath("cover.png"));
    // The first given path's panel is in front.
    QCOMPARE(w.pageIndex(), int(PanelId::ImageViewer));
    QVERIFY(boxes.texts.isEmpty());
}

// Each start with the same folder (a second start hands it to the running window) adds nothing twice:
// the entry the playlist holds plays.
void TestOpenByType::givenFolderAgainAddsNothingTwice() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QTemporaryDir music;
    writeWave(music.filePath("a.wav"));
    writeWave(music.filePath("b.wav"));
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A folder given alone fills the playlist with its files.
    w.openWhenStarted({music.path()}, nullptr);
    auto* media = static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    MediaPlayer& player = media->player();
    // The folder's first entry plays (in the order the folder lists its files).
    QTRY_COMPARE_WITH_TIMEOUT(player.currentIndex(), 0, 10000);
    QCOMPARE(media->playlist().fileCount(), 2);
    // The folder's listing order decides which file is first, so the test reads the names instead
    // of assuming a.wav.
    const QString first = media->playlist().text(0);
    const QString second = media->playlist().text(1);
    QCOMPARE(player.currentFile(), first);

    // playFile with index 1 makes the second entry current before the folder is given again.
    player.playFile(second, 1);
    QTRY_COMPARE(player.currentFile(), second);
    // Giving the folder again adds nothing and restarts from its first entry, index 0.
    w.fileOpener()->openGiven({music.path()});
    QTRY_COMPARE_WITH_TIMEOUT(player.currentFile(), first, 10000);
    QCOMPARE(player.currentIndex(), 0);
    QCOMPARE(media->playlist().fileCount(), 2);

    // A file given again plays its entry instead of joining the list once more.
    w.fileOpener()->openGiven({second, first});
    QTRY_COMPARE_WITH_TIMEOUT(player.currentFile(), second, 10000);
    // The second song plays as entry 1, and first, already listed, is not added again.
    QCOMPARE(player.currentIndex(), 1);
    QCOMPARE(media->playlist().fileCount(), 2);
    QVERIFY(boxes.texts.isEmpty());
}

// The file panel lists such a folder by its bytes; the viewer and the editor open its files all the same.
void TestOpenByType::filesInAFolderNamedWithBytesThatAreNotText() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QTemporaryDir outer;
    // The folder name ends in the byte 0xFF, which is not valid UTF-8, so it can only be made and
    // removed through raw byte paths.
    const QByteArray folder = QFile::encodeName(outer.path()) + "/bad\xff";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    // Removes the two files before the folder, since rmdir only succeeds on an empty directory.
    // The guard is declared after outer, so it runs before QTemporaryDir removes the outer folder.
    auto removeFolder = qScopeGuard([&] {
        for (const char* name : {"/pic.png", "/note.txt"})
            ::unlink((folder + name).constData());
        ::rmdir(folder.constData());
    });
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QFile png;
        // Opened by raw path with ::open, then handed to QFile by descriptor; AutoCloseHandle
        // makes QFile close the descriptor when it leaves the block.
        const int fd = ::open((folder + "/pic.png").constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0 && png.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        // The format is named because a device opened by descriptor gives no file name to infer it
        // from.
        QVERIFY(image.save(&png, "PNG"));
    }
    {
        QFile text;
        const int fd = ::open((folder + "/note.txt").constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0 && text.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        text.write("words from a folder with a strange name");
    }
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    FilePanel* files = w.filePanel();
    // openRawFolder takes the byte path, since no QString reaches this folder.
    QVERIFY(files->openRawFolder(folder));
    // Names arrive asynchronously and sorted, so note.txt is row 0 and pic.png is row 1.
    QTRY_COMPARE_WITH_TIMEOUT(files->fileModel()->names(), (QStringList{"note.txt", "pic.png"}), 10000);
    FileListView* view = files->fileView();
    const auto rowCentre = [&](int row) {
        return view->visualRect(files->fileModel()->index(row, 0)).center();
    };

    // A click on the picture shows it; the status line names the folder as the file panel does.
    w.choosePanel(PanelId::ImageViewer);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(1));
    auto* viewer = static_cast<ImageViewerPanel*>(w.panel(PanelId::ImageViewer));
    // 40 by 30 is the size written above, so this proves the picture loaded from the raw path.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->view()->pictureSize(), QSize(40, 30), 10000);
    // decodeName turns the bad byte into the replacement character, the form the status line must
    // start with.
    const QString shownFolder = QFile::decodeName(folder);
    QVERIFY(shownFolder.contains(QChar::ReplacementCharacter));
    QTRY_VERIFY2(w.statusLine().startsWith(shownFolder + "/pic.png"), qPrintable(w.statusLine()));

    // A double click on the text opens it in the editor.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowCentre(0));
    TextEditorPanel* editor = w.textEditor();
    QTRY_COMPARE_WITH_TIMEOUT(editor->plainText(), QStringLiteral("words from a folder with a strange name"),
                              10000);
    QCOMPARE(w.pageIndex(), int(PanelId::TextEditor));
    QTRY_VERIFY2(w.statusLine().startsWith(shownFolder + "/note.txt"), qPrintable(w.statusLine()));
    // The box texts are joined into the failure message so any unexpected report shows up.
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join("; ")));
}

// Started on the viewer, the player's panel is built behind it when a folder is given; shown, it has the
// size a panel built on screen has: the album art and "Last played" are not cut.
void TestOpenByType::playerBuiltBehindTheViewerShowsItsWholeInformationArea() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    // Stores the viewer as the start page before the window exists, so the window opens on the
    // viewer and leaves the player panel unbuilt.
    SettingsStore settings = SettingsStore::open(dir.filePath("Settings.ini"));
    settings.writeInt("Main", "PageIndex", int(PanelId::ImageViewer));
    QVERIFY(settings.save());
    QTemporaryDir music;
    writeWave(music.filePath("a.wav"));
    writeWave(music.filePath("b.wav"));
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* media = static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    // Precondition of the test: the player panel has not been built yet.
    QVERIFY(!media->isBuilt());
    // Giving a folder builds the player panel behind the viewer and then brings it forward.
    w.openWhenStarted({music.path()}, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(media->player().currentIndex(), 0, 10000);
    QCOMPARE(w.pageIndex(), int(PanelId::MediaPlayer));

    auto* info = media->findChild<QScrollArea*>("PanelFileInfo");
    auto* art = media->findChild<QLabel*>("AlbumArt");
    auto* lastPlayed = media->findChild<QLabel*>("LastPlayedLabel");
    QVERIFY(info && art && lastPlayed);
    // True when the control is visible and its whole rectangle, mapped into the scroll area's
    // viewport coordinates, lies inside the viewport, so nothing is clipped.
    const auto shownWhole = [info](QWidget* control) {
        const QRect r(control->mapTo(info->viewport(), QPoint(0, 0)), control->size());
        return control->isVisible() && info->viewport()->rect().contains(r);
    };
    QTRY_VERIFY(media->isVisible());
    // The album art keeps its full 210 by 210 size.
    QCOMPARE(art->size(), QSize(210, 210));
    QVERIFY(shownWhole(art));
    // At least its preferred height, so the label's text is not cut vertically.
    QVERIFY(lastPlayed->height() >= lastPlayed->sizeHint().height());
    QVERIFY(shownWhole(lastPlayed));
    QVERIFY(boxes.texts.isEmpty());
}

// A song deep in a music library, played through in a window of the default size: "Last played" runs up to
// the album art and shortens the path in its middle, keeping the file's name.
void TestOpenByType::lastPlayedFitsBesideTheArtAtTheDefaultSize() {
    QTemporaryDir dir;
    prepareFolder(dir.path());
    QTemporaryDir music;
    // A deep folder with a long album name makes the full path too wide for the label at the
    // default window size.
    const QString album = music.filePath("Some Artist/Some Album (Deluxe Edition, Remastered 2020)");
    QVERIFY(QDir().mkpath(album));
    const QString song = album + "/01 - A Song With A Rather Long Title.wav";
    QFile wave(song);
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write(silentWave(2000)); // played to its end at once, so it is the last played
    wave.close();
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The layout checks below only hold at this default size of 1050 by 810.
    QCOMPARE(w.size(), QSize(1050, 810));
    w.openWhenStarted({album}, nullptr);
    auto* media = static_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    auto* lastPlayed = media->findChild<QLabel*>("LastPlayedLabel");
    auto* art = media->findChild<QLabel*>("AlbumArt");
    QVERIFY(lastPlayed && art);
    // The tooltip keeps the untruncated text: the song's full path and, after the sign, the number
    // 0.
    const QString whole = QString("Last played: %1 (\u2116%2)").arg(song).arg(0);
    QTRY_COMPARE_WITH_TIMEOUT(lastPlayed->toolTip(), whole, 10000);
    const QString shown = lastPlayed->text();
    // The shown text keeps its start and the file name's end, so any shortening happened in the
    // middle of the path.
    QVERIFY2(shown.startsWith("Last played: /") && shown.endsWith("Long Title.wav (\u21160)"),
             qPrintable(shown));
    // The shortened text fits the label's content width, measured in the label's own font.
    QVERIFY(lastPlayed->fontMetrics().horizontalAdvance(shown) <= lastPlayed->contentsRect().width());
    // Beside the art, not under it, and wider than the fields' column alone.
    const int right = lastPlayed->mapTo(media, QPoint(lastPlayed->width(), 0)).x();
    // Not past the art's left edge, so the label stops beside the art.
    QVERIFY(right <= art->mapTo(media, QPoint(0, 0)).x());
    auto* time = media->findChild<QLabel*>("TimeLabel");
    QVERIFY(right > time->mapTo(media, QPoint(0, 0)).x());
    QVERIFY(boxes.texts.isEmpty());
}

// QTEST_MAIN supplies main with an application object, which the widgets need.
QTEST_MAIN(TestOpenByType)
#include "test_open_by_type.moc"
