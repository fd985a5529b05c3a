// The main window's input from outside its panels: global hotkeys while another program has the focus,
// screenshots, dropped files, files given to the program, and the viewer's keys.
#include "../media/test_engine_fixtures.h"

#include "app/chooserbar.h"
#include "app/fileopener.h"
#include "app/mainmenu.h"
#include "app/mainwindow.h"
#include "app/settingspanel.h"
#include "core/settingsstore.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "images/imageviewerpanel.h"
#include "images/pictureview.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "platform/hotkeys.h"
#include "platform/mpvengine.h"
#include "text/drawnotespanel.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QListView>
#include <QMimeData>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <QWheelEvent>

#include <X11/keysym.h>
#include <X11/Xlib.h>
#undef Status // Xlib's macro would hide the player's status type

namespace {

// Runs the xdotool command-line tool to fake keyboard input through the X server. It returns true
// only if the tool finishes within 30 seconds with exit code 0.
bool xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Another program's window with the keyboard focus.
struct OtherWindow {
    // A separate X connection, opened by the member initializer before the constructor body runs.
    Display* display = XOpenDisplay(nullptr);
    Window window = 0;
    OtherWindow() {
        // 300 by 200 at the root's origin; the active-window screenshot is later compared with
        // this size.
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
        XMapRaised(display, window);
        // Each XSync makes the server handle the requests before the next step, so the window is
        // mapped before the focus is set and focused before the constructor returns.
        XSync(display, False);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    // Closing the connection also destroys the window made through it.
    ~OtherWindow() { XCloseDisplay(display); }
};

// One program run: a temporary program folder, a responder collecting box texts, and a shown
// MainWindow.
struct Program {
    QTemporaryDir dir;
    QStringList boxes;
    std::unique_ptr<MainWindow> window;

    // A non-empty settings value is written to Main/GlobalHotkeys in Settings.ini before the
    // window is built, so the window starts with that value.
    explicit Program(MediaEngine& engine, const QString& settings = {}) {
        QDir(dir.path()).mkdir("Screenshots");
        QDir(dir.path()).mkdir("Playlists");
        if (!settings.isEmpty()) {
            SettingsStore store = SettingsStore::open(dir.filePath("Settings.ini"));
            store.writeString("Main", "GlobalHotkeys", settings);
            store.save();
        }
        // Captures this; the destructor clears it only after the window is gone, so no box can
        // reach a destroyed Program.
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            boxes.append(r.text);
            return Dialogs::Answer{true, r.initial};
        });
        // Built last, after the folders, the settings and the responder it may need while
        // starting.
        window = std::make_unique<MainWindow>(dir.path(), engine);
        window->show();
    }
    ~Program() {
        // The close handler runs while the window still exists and the responder is installed. The
        // window is then destroyed, and only after that is the responder cleared.
        window->runCloseHandler();
        window.reset();
        Dialogs::setResponder({});
    }
    bool started() {
        // Waits up to 10 seconds and returns false if start-up did not finish.
        return QTest::qWaitFor([this] { return window->isStartedUp(); }, 10000);
    }
    MediaPlayerPanel& media() { return *static_cast<MediaPlayerPanel*>(window->panel(PanelId::MediaPlayer)); }
    ImageViewerPanel& viewer() {
        return *static_cast<ImageViewerPanel*>(window->panel(PanelId::ImageViewer));
    }
    QStringList playlist() {
        QStringList entries;
        // Stops one short of count(), so the model's last row is left out of the returned list.
        for (int i = 0; i + 1 < media().playlist().count(); ++i)
            entries.append(media().playlist().text(i));
        return entries;
    }
    // A drop from the desktop's file manager, at `at` in the window.
    void drop(const QStringList& paths, QPoint at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        data.setUrls(urls);
        // The enter event must be accepted before the drop is sent, as a real drag requires.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        // sendEvent delivers synchronously, so the drop has been handled when this returns.
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        QVERIFY(drop.isAccepted());
    }
    // A point of the window outside the file list and the playlist: the chooser bar's corner.
    QPoint neutralPoint() { return QPoint(window->width() - 5, window->height() / 2); }
};

// Returns the path so a call can be used wherever the path is needed.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QString writePicture(const QString& path, QColor color) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(color);
    picture.save(path);
    return path;
}

} // namespace

class TestShellInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hotkeysReachThePlayerWhileAnotherProgramHasTheFocus();
    void ctrlZUndoesTypingInOurOwnTextBox();
    void switchTurnsHotkeysOffAndIsStored();
    void aKeyHeldElsewhereIsNamedInSettings();
    void dropsFollowTheDropTable();
    void dropOnTheFileListCopiesIntoItsFolder();
    void givenFilesOpenByTypeAfterStart();
    void arrowKeysStepPicturesUnderThePointer();
    void wheelOverTheUnfocusedPlaylistMovesThreeRows();
    void wheelOverTheDrawingScrollsItByTheDelta();

private:
    MpvEngine engine_;
};

// Global hotkeys with another program focused: play, next, stop, volume and both kinds of
// screenshot.
void TestShellInput::hotkeysReachThePlayerWhileAnotherProgramHasTheFocus() {
    Program program(engine_);
    QVERIFY(program.started());
    QVERIFY(program.window->hotkeys()->isEnabled());
    QTemporaryDir music;
    QStringList songs;
    for (const QString& name : QStringList{"a.mod", "b.mod", "c.mod"})
        songs.append(writeFile(music.filePath(name), fixtures::tinyMod()));
    // Three copies of a tiny module, added to the playlist with nothing current.
    program.media().addPaths(songs);
    MediaPlayer& player = program.media().player();

    // From here on the keyboard focus lies in another X window, so only global hotkeys can reach
    // the player.
    OtherWindow other;
    // Ctrl+D with nothing current plays the next entry.
    QVERIFY(xdotool({"key", "ctrl+d"}));
    QTRY_VERIFY_WITH_TIMEOUT(songs.contains(player.currentFile()), 10000);
    const QString first = player.currentFile();
    QVERIFY(xdotool({"key", "ctrl+n"}));
    // Next must move to a different one of the three songs.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentFile() != first && songs.contains(player.currentFile()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(player.status(), PlayerControl::Status::Playing, 10000);
    QVERIFY(xdotool({"key", "ctrl+s"}));
    QTRY_COMPARE_WITH_TIMEOUT(player.status(), PlayerControl::Status::Stopped, 10000);

    const int volume = player.volumeLevel();
    QVERIFY(xdotool({"key", "ctrl+KP_Add"}));
    // One press raises the volume by 650; two presses down then leave it 650 below the start.
    QTRY_COMPARE_WITH_TIMEOUT(player.volumeLevel(), volume + 650, 10000);
    QVERIFY(xdotool({"key", "ctrl+KP_Subtract", "ctrl+KP_Subtract"}));
    QTRY_COMPARE_WITH_TIMEOUT(player.volumeLevel(), volume - 650, 10000);

    // Ctrl+Z saves the whole screen into the screenshot folder; the menu switches to the active window.
    QVERIFY(xdotool({"key", "ctrl+z"}));
    const QString shot = program.dir.filePath("Screenshots/Screenshot1.bmp");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(shot).size() > 0, 10000);
    QCOMPARE(QImage(shot).size(), QSize(1600, 1000));
    QVERIFY(program.window->statusLine().contains("Screenshot1.bmp"));
    // Switches the key to capture the active window, which is OtherWindow, hence 300 by 200.
    program.window->mainMenu()->captureActiveWindow->trigger();
    QVERIFY(xdotool({"key", "ctrl+z"}));
    const QString windowShot = program.dir.filePath("Screenshots/Screenshot2.bmp");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(windowShot).size() > 0, 10000);
    QCOMPARE(QImage(windowShot).size(), QSize(300, 200));

    // "Change folder" sends the next screenshots to the chosen folder, which is kept at exit.
    const QString elsewhere = program.dir.filePath("Elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The chooser hook stands in for the folder dialog and is removed once the menu action has
    // used it.
    FilePanel::setFolderChooser([elsewhere](QWidget*, const QString&) { return elsewhere; });
    program.window->mainMenu()->changeScreenshotFolder->trigger();
    FilePanel::setFolderChooser({});
    QVERIFY(xdotool({"key", "ctrl+z"}));
    // Numbering starts again at Screenshot1 in the new folder.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(elsewhere + "/Screenshot1.bmp").size() > 0, 10000);
}

// Ctrl+Z inside the program's own text box undoes typing instead of taking a screenshot.
void TestShellInput::ctrlZUndoesTypingInOurOwnTextBox() {
    Program program(engine_);
    QVERIFY(program.started());
    program.window->choosePanel(PanelId::Notes);
    auto* notes = program.window->findChild<QTextEdit*>(QStringLiteral("RichEdit2"));
    QVERIFY(notes);
    // The window must be active so xdotool's keys reach the notes box.
    program.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(program.window->isActiveWindow(), 10000);
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QTRY_VERIFY(notes->hasFocus());
    const QString before = notes->toPlainText();
    QVERIFY(xdotool({"type", "--delay", "20", "qwerty"}));
    QTRY_VERIFY_WITH_TIMEOUT(notes->toPlainText().contains(QStringLiteral("qwerty")), 10000);

    QVERIFY(xdotool({"key", "ctrl+z"}));
    QTRY_COMPARE_WITH_TIMEOUT(notes->toPlainText(), before, 10000);
    // No screenshot was written for that Ctrl+Z.
    QVERIFY(QDir(program.dir.filePath("Screenshots")).isEmpty());

    // Away from a text box the key keeps its screenshot.
    program.window->findChild<FileListView*>()->setFocus();
    QVERIFY(xdotool({"key", "ctrl+z"}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(program.dir.filePath("Screenshots/Screenshot1.bmp")).size() > 0,
                             10000);
    QCOMPARE(notes->toPlainText(), before);
}

// Turning the hotkeys off takes effect at once and survives a restart through Settings.ini.
void TestShellInput::switchTurnsHotkeysOffAndIsStored() {
    QString folder;
    {
        Program program(engine_);
        QVERIFY(program.started());
        program.window->choosePanel(PanelId::Settings);
        auto* box = program.window->findChild<QCheckBox*>("GlobalHotkeysBox");
        QVERIFY(box && box->isChecked());
        // Clicks near the left edge, where the check box's indicator sits.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(!program.window->hotkeys()->isEnabled());
        QSignalSpy spy(program.window->hotkeys(), &Hotkeys::activated);
        OtherWindow other;
        QVERIFY(xdotool({"key", "ctrl+z"}));
        // Half a second with no activated signal and no screenshot shows the key is no longer
        // grabbed.
        QTest::qWait(500);
        QCOMPARE(spy.size(), 0);
        QVERIFY(QDir(program.dir.filePath("Screenshots")).isEmpty());
        // The close handler writes the setting, which is read back from the file right after.
        program.window->runCloseHandler();
        const SettingsStore store = SettingsStore::open(program.dir.filePath("Settings.ini"));
        QCOMPARE(store.value(u"Main", u"GlobalHotkeys"), QString("0"));
    }
    // A fresh run whose settings already hold 0 starts with hotkeys off.
    Program off(engine_, "0");
    QVERIFY(!off.window->hotkeys()->isEnabled());
}

// Another client grabs Ctrl+Z before the program starts, so the program cannot take that one key.
void TestShellInput::aKeyHeldElsewhereIsNamedInSettings() {
    OtherWindow other;
    const KeyCode z = XKeysymToKeycode(other.display, XK_z);
    // A grab of Ctrl+Z on the root window makes any later grab of the same key by another client
    // fail.
    XGrabKey(other.display, z, ControlMask, DefaultRootWindow(other.display), False, GrabModeAsync,
             GrabModeAsync);
    XSync(other.display, False);
    Program program(engine_);
    auto* settings = program.window->findChild<SettingsPanel*>();
    // Only the key that could not be grabbed is named; Ctrl+N was grabbed normally.
    QVERIFY(settings->hotkeyStatus().contains("Ctrl+Z"));
    QVERIFY(!settings->hotkeyStatus().contains("Ctrl+N"));
    // The settings panel and status line name the key right after construction, before start-up
    // finishes, and no box is raised for it.
    QVERIFY(program.window->statusLine().contains("Ctrl+Z"));
    QVERIFY(program.started());
    QVERIFY(program.boxes.isEmpty());
    // The other keys work.
    XSetInputFocus(other.display, other.window, RevertToParent, CurrentTime);
    XSync(other.display, False);
    QSignalSpy spy(program.window->hotkeys(), &Hotkeys::activated);
    QVERIFY(xdotool({"key", "ctrl+n"}));
    // Passes whether the signal arrives during the wait or had already come before the wait began.
    QVERIFY(spy.wait(10000) || !spy.isEmpty());
    // Switched off, nothing is held and nothing is named.
    program.window->choosePanel(PanelId::Settings);
    auto* box = program.window->findChild<QCheckBox*>("GlobalHotkeysBox");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    // Once switched off, the status text is empty.
    QCOMPARE(settings->hotkeyStatus(), QString());
}

// Drops onto a neutral point follow the drop table: folders and songs go to the playlist, and a
// lone picture goes to the viewer.
void TestShellInput::dropsFollowTheDropTable() {
    Program program(engine_);
    QVERIFY(program.started());
    QTemporaryDir files;
    // b.mod lies one level deeper, so the folder drop must recurse.
    QDir(files.path()).mkpath("album/cd2");
    const QString a = writeFile(files.filePath("album/a.mod"), fixtures::tinyMod());
    const QString b = writeFile(files.filePath("album/cd2/b.mod"), fixtures::tinyMod());
    const QString song = writeFile(files.filePath("song.mod"), fixtures::tinyMod());
    const QString photo = writePicture(files.filePath("photo.jpg"), Qt::green);
    const QString jpeg = writePicture(files.filePath("photo.jpeg"), Qt::green);

    // A folder lands in the playlist with everything below it.
    QSignalSpy added(&program.media(), &MediaPlayerPanel::folderAdded);
    program.drop({files.filePath("album")}, program.neutralPoint());
    // folderAdded may fire before wait starts, so an already filled spy counts too.
    QVERIFY(added.wait(10000) || !added.isEmpty());
    QCOMPARE(program.playlist(), (QStringList{a, b}));

    // One picture goes to the viewer; with a song, both go to the playlist, which keeps the song.
    program.drop({photo}, program.neutralPoint());
    QTRY_COMPARE_WITH_TIMEOUT(program.viewer().currentFile(), photo, 10000);
    QCOMPARE(program.window->pageIndex(), int(PanelId::ImageViewer));
    QCOMPARE(program.playlist().size(), 2);
    program.drop({photo, song}, program.neutralPoint());
    // Picture and song together add only the song; the picture is not added.
    QCOMPARE(program.playlist(), (QStringList{a, b, song}));
    // ".jpeg" is not in the drop table: it is no picture to the drop, so it is not shown.
    program.drop({jpeg}, program.neutralPoint());
    // The viewer keeps the earlier photo.
    QCOMPARE(program.viewer().currentFile(), photo);
}

void TestShellInput::dropOnTheFileListCopiesIntoItsFolder() {
    Program program(engine_);
    QVERIFY(program.started());
    QTemporaryDir source;
    QTemporaryDir target;
    const QString song = writeFile(source.filePath("song.mod"), fixtures::tinyMod());
    writeFile(target.filePath("song.mod"), "already here");
    FilePanel* files = program.window->filePanel();
    QVERIFY(files->openFolder(target.path()));
    QWidget* list = files->fileView()->viewport();
    // The centre of the list's viewport in window coordinates, where the drop lands.
    const QPoint at = list->mapTo(program.window.get(), list->rect().center());
    program.drop({song}, at);
    // Copied under a fresh name: the file already there is kept.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(target.path()).entryList(QDir::Files).size(), 2, 10000);
    QFile kept(target.filePath("song.mod"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("already here"));
    // A copy, not a move: the source still exists and nothing joins the playlist.
    QVERIFY(QFileInfo::exists(song));
    QVERIFY(program.playlist().isEmpty());
}

// Given files open by type: a single song plays outside the playlist, a picture goes to the
// viewer, and several songs fill the playlist.
void TestShellInput::givenFilesOpenByTypeAfterStart() {
    QTemporaryDir files;
    const QString song = writeFile(files.filePath("song.mod"), fixtures::tinyMod());
    const QString photo = writePicture(files.filePath("photo.png"), Qt::blue);
    {
        Program program(engine_);
        // Given before start-up ends; the file opens once the window has started.
        program.window->openWhenStarted({song}, nullptr);
        QVERIFY(program.started());
        QTRY_COMPARE_WITH_TIMEOUT(program.media().player().currentFile(), song, 10000);
        // -1 means the single song plays without joining the playlist.
        QCOMPARE(program.media().player().currentIndex(), -1);
        QCOMPARE(program.window->pageIndex(), int(PanelId::MediaPlayer));
        QVERIFY(program.playlist().isEmpty());
    }
    // The second run starts only after the first Program was destroyed at the end of the block.
    Program program(engine_);
    QVERIFY(program.started());
    program.window->openWhenStarted({photo}, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(program.viewer().currentFile(), photo, 10000);
    // Several files go to the playlist, and the first of them plays.
    const QString other = writeFile(files.filePath("other.mod"), fixtures::tinyMod());
    program.window->fileOpener()->openGiven({song, other});
    // Compared at once, so openGiven adds the songs synchronously.
    QCOMPARE(program.playlist(), (QStringList{song, other}));
    QTRY_COMPARE_WITH_TIMEOUT(program.media().player().currentFile(), song, 10000);
    QCOMPARE(program.media().player().currentIndex(), 0);
}

// Arrow keys step pictures when the pointer is over the picture, even while another control has
// the focus.
void TestShellInput::arrowKeysStepPicturesUnderThePointer() {
    Program program(engine_);
    QVERIFY(program.started());
    QTemporaryDir pictures;
    const QString one = writePicture(pictures.filePath("1.png"), Qt::red);
    const QString two = writePicture(pictures.filePath("2.png"), Qt::green);
    // Stepping goes through the file list.
    QVERIFY(program.window->filePanel()->openFolder(pictures.path()));
    QTRY_COMPARE_WITH_TIMEOUT(program.window->filePanel()->fileView()->model()->rowCount(), 2, 10000);
    program.window->choosePanel(PanelId::ImageViewer);
    QAbstractItemView* list = program.window->filePanel()->fileView();
    // Selecting a row in the file list shows that picture; stepping follows the list.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(program.viewer().currentFile(), one, 10000);
    program.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program.window.get()));

    // The focus rests on the chooser bar; the pointer on the picture.
    QWidget* picture = program.viewer().view();
    program.window->chooserBar()->setFocus();
    // Whatever widget took the focus from the chooser bar, it must not be the picture.
    QWidget* button = QApplication::focusWidget();
    QVERIFY(button && button != picture);
    QCursor::setPos(picture->mapToGlobal(picture->rect().center()));
    // Moving the pointer is asynchronous, so the test waits until it is inside the picture.
    QTRY_VERIFY_WITH_TIMEOUT(picture->rect().contains(picture->mapFromGlobal(QCursor::pos())), 5000);
    QCOMPARE(QApplication::focusWidget(), button);
    // The key goes to the focused button, yet the picture steps on to 2.png.
    QTest::keyClick(button, Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(program.viewer().currentFile(), two, 10000);

    // With the pointer elsewhere the keys belong to the focused control alone.
    QCursor::setPos(program.window->mapToGlobal(QPoint(2, 2)));
    QTRY_VERIFY(!picture->rect().contains(picture->mapFromGlobal(QCursor::pos())));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Left);
    // The short wait gives a wrong step time to happen before the check.
    QTest::qWait(300);
    QCOMPARE(program.viewer().currentFile(), two);
}

// A wheel notch over the playlist scrolls three rows even though the list lacks the focus.
void TestShellInput::wheelOverTheUnfocusedPlaylistMovesThreeRows() {
    Program program(engine_);
    QVERIFY(program.started());
    program.window->choosePanel(PanelId::MediaPlayer);
    QStringList songs;
    // These paths do not exist; they only give the list enough rows to scroll.
    for (int i = 0; i < 200; ++i)
        songs.append(QStringLiteral("/music/%1.mp3").arg(i, 3, 10, QChar('0')));
    program.media().addPaths(songs);
    auto* list = program.window->findChild<QListView*>("CheckListBox1");
    QVERIFY(list && list->isVisible());
    program.window->chooserBar()->setFocus();
    QVERIFY(!list->hasFocus());
    QWidget* viewport = list->viewport();
    const QPoint at = viewport->rect().center();
    // The row under a point just inside the top-left corner, which is the first visible row.
    const auto topRow = [&] { return list->indexAt(QPoint(2, 2)).row(); };
    QCOMPARE(topRow(), 0);
    const auto turn = [&](int delta) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    turn(-120); // toward the user: down
    // One notch of 120 moves three rows, so the top row goes from 0 to 3.
    QTRY_COMPARE(topRow(), 3);
    turn(-120);
    QTRY_COMPARE(topRow(), 6);
    turn(120);
    // A notch the other way brings it back by three rows.
    QTRY_COMPARE(topRow(), 3);
}

// A wheel notch over the drawing scrolls it by the delta in pixels rather than by rows.
void TestShellInput::wheelOverTheDrawingScrollsItByTheDelta() {
    Program program(engine_);
    QVERIFY(program.started());
    program.window->choosePanel(PanelId::DrawNotes);
    auto& panel = *static_cast<DrawNotesPanel*>(program.window->panel(PanelId::DrawNotes));
    QWidget* surface = panel.surface();
    QVERIFY(surface->isVisible());
    QScrollBar* bar = panel.scrollArea()->verticalScrollBar();
    // Room for two notches of 120 downwards.
    QVERIFY(bar->maximum() >= 240);
    const auto turn = [&](int delta) {
        // 50 pixels below the current scroll offset, in the surface's coordinates, keeps the point
        // within the visible part.
        const QPoint at(50, bar->value() + 50);
        QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &wheel);
    };
    turn(-120); // toward the user: down by the delta itself
    // Checked at once, so the scroll happens during sendEvent.
    QCOMPARE(bar->value(), 120);
    turn(-120);
    QCOMPARE(bar->value(), 240);
    turn(120);
    QCOMPARE(bar->value(), 120);
}

QTEST_MAIN(TestShellInput)
#include "test_shell_input.moc"
