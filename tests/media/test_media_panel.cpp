// The media player panel against the real engine: generated tones play to their end and the next
// entry follows; named playlists survive a restart of the panel.
#include "core/mainsettings.h"
#include "core/textfile.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "media/playlistview.h"
#include "media_fakes.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Makes a stereo sine of the given length and frequency, tagged with title "Tone <frequency>" and
// artist "Fixture", which the tests compare against; it fails if ffmpeg runs longer than 30 s or
// exits non-zero.
bool tone(const QString& path, double seconds, int frequency) {
    QProcess p;
    p.start("ffmpeg",
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             QString("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds), "-ac", "2", "-metadata",
             "title=Tone " + QString::number(frequency), "-metadata", "artist=Fixture", path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Every dialog request seen by the responder, in order; init() clears it before each test.
QList<Dialogs::Request> g_boxes;

} // namespace

class TestMediaPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Each test starts with an empty box list, so size and last() refer only to that test's
    // dialogs.
    void init() { g_boxes.clear(); }
    void playsToTheEndAndTheNextFollows();
    void junkFileShowsTheEngineError();
    void playlistsSurviveARestart();
    void namedPlaylistOperations();
    void refusedMoveAndClear();
    void touchModeChangesRows();
    void bigFolderIsAddedInTheBackground();

private:
    QTemporaryDir dir_;
    // The two tones made once in initTestCase and shared by all tests.
    QString a_, b_;
};

void TestMediaPanel::initTestCase() {
    // Setting XDG_DATA_HOME inside the temporary folder keeps anything written there out of the
    // user's own data.
    qputenv("XDG_DATA_HOME", dir_.filePath("xdg").toLocal8Bit()); // the trash of the test, not the user's
    // Every dialog is answered yes; input dialogs also get "Party", which namedPlaylistOperations
    // uses as the new playlist's name.
    Dialogs::setResponder([](const Dialogs::Request& r) {
        g_boxes.append(r);
        return Dialogs::Answer{true, r.kind == Dialogs::Kind::Input ? QString("Party") : QString()};
    });
    QVERIFY(dir_.isValid());
    QDir().mkpath(dir_.filePath("music/Album"));
    a_ = dir_.filePath("music/Album/a.wav");
    b_ = dir_.filePath("music/Album/b.mp3");
    // a_ lasts 0.6 s so it ends quickly by itself; b_ lasts 3 s, long enough for the checks made
    // while it plays.
    QVERIFY(tone(a_, 0.6, 440));
    QVERIFY(tone(b_, 3, 660));
}

void TestMediaPanel::playsToTheEndAndTheNextFollows() {
    MpvEngine engine;
    QVERIFY(engine.start());
    FakeWorkbench bench(dir_.filePath("prog1"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.resize(900, 700);
    panel.show();
    // The count of 3 is a_, b_ and the end marker; the text path adds no row (compare 2000 + 1 in
    // bigFolderIsAddedInTheBackground).
    panel.addPaths({a_, dir_.filePath("music/notes.txt"), b_});
    PlaylistModel& list = panel.playlist();
    QCOMPARE(list.count(), 3);

    // The spy is set up before playFile so the started signal cannot be missed.
    QSignalSpy started(&panel.player(), &MediaPlayer::started);
    panel.playFile(a_, 0);
    QVERIFY(started.wait(5000));
    QCOMPARE(list.nowPlaying(), 0);
    // The status line begins with the playing path followed by " [Last change: ".
    QVERIFY(bench.statusLine().startsWith(a_ + " [Last change: "));
    QVERIFY(bench.balloons.last().startsWith("Now playing|File: " + a_ + "\nArtist: Fixture"));
    QCOMPARE(panel.findChild<QLineEdit*>("TitleField")->text(), QString("Tone 440"));
    QVERIFY(panel.findChild<QLabel*>("BitrateLabel")->text().endsWith(" kbps"));

    // The first tone ends by itself; the advance marks it played and starts the second.
    QTRY_COMPARE_WITH_TIMEOUT(panel.player().currentIndex(), 1, 8000);
    // nowPlaying may follow currentIndex a little later, hence the separate wait.
    QTRY_COMPARE_WITH_TIMEOUT(list.nowPlaying(), 1, 5000);
    QVERIFY(list.isChecked(0));
    QCOMPARE(panel.player().currentFile(), b_);
    // Only the first tone counts as played so far.
    QCOMPARE(panel.player().order().filesPlayed(), 1);
    // The title prefix "0:00:0" holds while the elapsed time stays under 10 s; the time label ends
    // with the 3 s total.
    QTRY_VERIFY_WITH_TIMEOUT(bench.window()->windowTitle().startsWith(b_ + " - 0:00:0"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(panel.findChild<QLabel*>("TimeLabel")->text().endsWith("/0:00:03"), 3000);
    QCOMPARE(panel.playerControl().status(), PlayerControl::Status::Playing);
    QCOMPARE(panel.playerControl().track().title, QString("Tone 660"));

    panel.player().togglePause();
    QTRY_COMPARE(panel.playerControl().status(), PlayerControl::Status::Paused);
    panel.player().stop();
    QTRY_COMPARE(engine.state(), MediaEngine::State::Stopped);
    // Playing, advancing, pausing and stopping raise no dialog.
    QVERIFY(g_boxes.isEmpty());
}

void TestMediaPanel::junkFileShowsTheEngineError() {
    MpvEngine engine;
    QVERIFY(engine.start());
    FakeWorkbench bench(dir_.filePath("prog2"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    const QString junk = dir_.filePath("junk.mp3");
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of a single value, which the engine cannot play.
    f.write(QByteArray(4096, '\x13'));
    f.close();
    bench.setStatusLine("before");
    panel.playFile(junk, -1);
    // The failure arrives from the engine asynchronously, so the test waits up to 8 s for the
    // error box.
    QTRY_COMPARE_WITH_TIMEOUT(g_boxes.size(), 1, 8000);
    QCOMPARE(g_boxes.first().kind, Dialogs::Kind::Error);
    QVERIFY(g_boxes.first().text.startsWith("Error playing audio file!\n"));
    QVERIFY(g_boxes.first().text.contains("(Error code: "));
    QCOMPARE(bench.statusLine(), QString("before")); // a failed start announces nothing
    // A vanished file changes nothing at all.
    panel.playFile(dir_.filePath("gone.mp3"), -1);
    // Still one box: a missing file raises no new dialog.
    QCOMPARE(g_boxes.size(), 1);
}

void TestMediaPanel::playlistsSurviveARestart() {
    MpvEngine engine;
    const QString prog = dir_.filePath("prog3");
    QDir().mkpath(prog + "/Playlists");
    // The same settings object outlives the first panel and feeds the second.
    MainSettings settings;
    {
        FakeWorkbench bench(prog);
        MediaPlayerPanel panel(bench, engine);
        panel.ensureBuilt();
        panel.applySettings(settings);
        panel.deferredStart();
        panel.addPaths({a_, b_});
        panel.playlist().setChecked(1, true);
        panel.player().select(1);
        panel.storeSettings(settings);
        // The first panel and bench are destroyed at the end of this scope, before the files are
        // checked.
        panel.shutDown();
    }
    QCOMPARE(settings.playlist, QString("Main"));
    QCOMPARE(settings.playlistSelectedIndex, 1);
    QFile file(prog + "/Playlists/Main");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each line is a checked flag (0 or 1) followed by the path, ended by CRLF; the end marker is
    // the last line, and all of it passes through TextFile::encode.
    QCOMPARE(file.readAll(), TextFile::encode("0" + a_ + "\r\n1" + b_ + "\r\n0The end of Playlist\r\n"));
    file.close();

    // The position comes from Settings.ini, as start-up wrote it.
    QVERIFY(TextFile::write(prog + "/Settings.ini", "[Playlists]\r\nMain=1\r\n"));
    FakeWorkbench bench(prog);
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.applySettings(settings);
    panel.deferredStart();
    // Again two entries plus the end marker, with the checked flag and the position restored.
    QCOMPARE(panel.playlist().count(), 3);
    QVERIFY(panel.playlist().isChecked(1));
    QCOMPARE(panel.playlist().nowPlaying(), 1);
    QCOMPARE(panel.player().selectedIndex(), 1);
    QCOMPARE(panel.findChild<QLabel*>("PlaylistLabel")->text(), QString("Playlist: Main"));
}

void TestMediaPanel::namedPlaylistOperations() {
    MpvEngine engine;
    const QString prog = dir_.filePath("prog4");
    QDir().mkpath(prog + "/Playlists");
    FakeWorkbench bench(prog);
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.applySettings(MainSettings());
    panel.deferredStart();
    panel.addPaths({a_});
    panel.createPlaylist(); // the responder names it "Party"
    QCOMPARE(panel.playlistName(), QString("Party"));
    // The new playlist starts empty, while Main's file has already been written to disk.
    QCOMPARE(panel.playlist().count(), 0);
    QVERIFY(QFile::exists(prog + "/Playlists/Main"));
    panel.addPaths({b_});
    panel.switchPlaylist("Main");
    QCOMPARE(panel.playlist().count(), 2);
    QCOMPARE(panel.playlist().text(0), a_);
    panel.switchPlaylist("Party");
    QCOMPARE(panel.playlist().text(0), b_);
    // A playlist whose file vanished shows empty, never another list under its name.
    panel.switchPlaylist("Main");
    // Party's file is removed while Main is shown, so switching back must not load stale contents.
    QFile::remove(prog + "/Playlists/Party");
    panel.switchPlaylist("Party");
    QCOMPARE(panel.playlist().count(), 0);
    QCOMPARE(panel.playlistName(), QString("Party"));
    panel.addPaths({b_});
    panel.switchPlaylist("Main");
    panel.switchPlaylist("Party");
    QCOMPARE(panel.playlist().text(0), b_);
    // Deleting Party returns to Main with its own contents; at least one dialog was raised along
    // the way.
    panel.deletePlaylist();
    QCOMPARE(panel.playlistName(), QString("Main"));
    QCOMPARE(panel.playlist().text(0), a_);
    QVERIFY(g_boxes.size() >= 1);
    panel.deletePlaylist(); // "Main" is never deleted
    QVERIFY(QFile::exists(prog + "/Playlists/Main"));

    // Names that would leave the folder are refused with a message.
    g_boxes.clear();
    // For this one call, the input answer is "../Settings", a name that points outside the
    // Playlists folder.
    Dialogs::setResponder([](const Dialogs::Request& r) {
        g_boxes.append(r);
        return Dialogs::Answer{true, QString("../Settings")};
    });
    panel.createPlaylist();
    // The default responder is restored before the checks, so later dialogs get "Party" again.
    Dialogs::setResponder([](const Dialogs::Request& r) {
        g_boxes.append(r);
        return Dialogs::Answer{true, r.kind == Dialogs::Kind::Input ? QString("Party") : QString()};
    });
    QCOMPARE(g_boxes.last().kind, Dialogs::Kind::Error);
    QCOMPARE(panel.playlistName(), QString("Main"));
    // Neither the name nor a file outside the Playlists folder was taken.
    QVERIFY(!QFile::exists(prog + "/Settings"));
}

void TestMediaPanel::refusedMoveAndClear() {
    MpvEngine engine;
    FakeWorkbench bench(dir_.filePath("prog5"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.addPaths({a_, b_});
    auto* view = panel.findChild<PlaylistView*>("CheckListBox1");
    QVERIFY(view);
    // Row 2 is the end marker here, and moving it is refused with a box.
    Q_EMIT view->moveRequested(2, 0);
    QCOMPARE(g_boxes.last().text, QString("This item cannot be moved"));
    // Moving the first row down one place works: a_ then sits at row 1.
    Q_EMIT view->moveRequested(0, 1);
    QCOMPARE(panel.playlist().text(1), a_);
    g_boxes.clear();
    // The responder confirms the question, so the list is emptied; the count of 0 includes no end
    // marker.
    panel.findChild<QToolButton*>("ClearPlaylistButton")->click();
    QCOMPARE(g_boxes.last().text, QString("Clear playlist?"));
    QCOMPARE(panel.playlist().count(), 0);
}

void TestMediaPanel::touchModeChangesRows() {
    MpvEngine engine;
    FakeWorkbench bench(dir_.filePath("prog6"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.resize(900, 700);
    panel.show();
    panel.addPaths({a_, b_});
    auto* view = panel.findChild<PlaylistView*>("CheckListBox1");
    panel.player().select(1);
    // Normal rows are 21 pixels high; touch mode makes them 30 pixels with a 12 pt font and keeps
    // the selection.
    QCOMPARE(view->visualRect(panel.playlist().index(0)).height(), 21);
    panel.setTouchMode(true);
    // The new layout may take effect after further events, so the height is retried.
    QTRY_COMPARE(view->visualRect(panel.playlist().index(0)).height(), 30);
    QCOMPARE(view->font().pointSize(), 12);
    QCOMPARE(panel.player().selectedIndex(), 1);
}

void TestMediaPanel::bigFolderIsAddedInTheBackground() {
    MpvEngine engine;
    FakeWorkbench bench(dir_.filePath("prog7"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    const QString root = dir_.filePath("big");
    // Makes 3000 files in 30 folders of 100 (d0 to d29); a file is an mp3 when i % 3 is not zero,
    // which gives 2000 mp3 and 1000 txt files.
    for (int i = 0; i < 3000; ++i) {
        const QString sub = root + QString("/d%1").arg(i / 100);
        if (i % 100 == 0)
            QDir().mkpath(sub);
        // The files are empty; only their names and extensions matter for adding.
        QFile(sub + QString("/%1.%2").arg(i).arg(i % 3 ? "mp3" : "txt")).open(QIODevice::WriteOnly);
    }
    QSignalSpy done(&panel, &MediaPlayerPanel::folderAdded);
    panel.addFolder(root);
    // addFolder returns while adding is still under way; folderAdded marks its end.
    QVERIFY(panel.isAddingFolder());
    QVERIFY(done.wait(10000));
    // The 2000 mp3 files plus the end marker at index 2000 give 2001 rows, and each of the 30
    // folders counts as one album.
    QCOMPARE(panel.playlist().count(), 2001);
    QVERIFY(panel.playlist().isEndMarker(2000));
    QCOMPARE(panel.playlist().albumCount(), 30);
}

// The panel builds widgets, so this test needs the full application main.
QTEST_MAIN(TestMediaPanel)
#include "test_media_panel.moc"
