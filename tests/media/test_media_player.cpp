// The player's transport rules with a stand-in engine: what ends advances, what repeats, volume and mute.
#include "media/mediaplayer.h"
#include "media/model/albumart.h"
#include "media/model/playlistmodel.h"
#include "media_fakes.h"
#include "ui/dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

class TestMediaPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void playOnAFreshListStartsWithTheFirstEntry();
    void endOfTrackAdvancesAudioOnly_data();
    void endOfTrackAdvancesAudioOnly();
    void repeatTrackPlaysAgainWithoutMarking();
    void playOnceEndsWithAMessage();
    void failedStartShowsTheErrorAndAnnouncesNothing();
    void bitRateAndAnnouncement();
    void albumArtIsOnlyARegularPicture();
    void previousAndFirst();
    void volumeAndMute();
    void desktopControls();

private:
    // Two overloads, so both literal names and QStrings from test data resolve to files under
    // dir_.
    QString file(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QList<Dialogs::Request> boxes_;
};

void TestMediaPlayer::initTestCase() {
    // Empty files. In these tests only the extension decides the kind: .mp3 is audio, .it is a
    // module, .avi is video.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "tune.it", "clip.avi"}) {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Accepts every dialog without input, recording each one so that tests can count the messages.
    Dialogs::setResponder([this](const Dialogs::Request& r) {
        boxes_.append(r);
        return Dialogs::Answer{true, {}};
    });
}

void TestMediaPlayer::init() {
    // Message counts restart for each test; the files and the responder persist across tests.
    boxes_.clear();
}

void TestMediaPlayer::playOnAFreshListStartsWithTheFirstEntry() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    // The rows are added but nothing is played, so the first play() must pick row 0 itself.
    list.addPaths({file("a.mp3"), file("b.mp3")});
    MediaPlayer player(engine, list, bench);
    player.play();
    QCOMPARE(engine.loads, QStringList({file("a.mp3")}));
    QCOMPARE(player.currentIndex(), 0);
    QCOMPARE(player.selectedIndex(), 0);
    // A row is marked only once it has played to its end, as endOfTrackAdvancesAudioOnly shows.
    QVERIFY(!list.isChecked(0)); // started, not yet played
    QCOMPARE(list.nowPlaying(), 0);
}

void TestMediaPlayer::endOfTrackAdvancesAudioOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("advances");
    QTest::newRow("audio") << "a.mp3" << true;
    QTest::newRow("module") << "tune.it" << false;
    QTest::newRow("video") << "clip.avi" << false;
}

void TestMediaPlayer::endOfTrackAdvancesAudioOnly() {
    QFETCH(QString, name);
    QFETCH(bool, advances);
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    list.addPaths({file(name), file("b.mp3")});
    MediaPlayer player(engine, list, bench);
    // Row 0 is selected and played directly, then finish() ends it. Audio goes on to load b.mp3
    // and marks row 0; the other kinds stop after one load and leave no mark.
    player.select(0);
    player.playFile(file(name), 0);
    engine.finish();
    QCOMPARE(engine.loads.size(), advances ? 2 : 1);
    QCOMPARE(list.isChecked(0), advances);
}

void TestMediaPlayer::repeatTrackPlaysAgainWithoutMarking() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    list.addPaths({file("a.mp3"), file("b.mp3")});
    MediaPlayer player(engine, list, bench);
    // Loop::Track is set before playback, so finish() already sees it. A reload is not a completed
    // play, hence no mark and filesPlayed still at 0.
    player.setLoop(PlayerControl::Loop::Track);
    player.select(0);
    player.playFile(file("a.mp3"), 0);
    engine.finish();
    QCOMPARE(engine.loads, QStringList({file("a.mp3"), file("a.mp3")}));
    QVERIFY(!list.isChecked(0));
    QCOMPARE(player.order().filesPlayed(), 0);
}

void TestMediaPlayer::playOnceEndsWithAMessage() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    list.addPaths({file("a.mp3"), file("b.mp3"), file("c.mp3")});
    // Rows 0 and 1 are already marked and row 2 is the one that ends. The test expects PlayOnce to
    // stop instead of loading anything more, and to report the end in a single dialog.
    list.setChecked(0, true);
    list.setChecked(1, true);
    MediaPlayer player(engine, list, bench);
    player.setOptions(PlayOrder::Mode::PlayOnce, false, false);
    player.select(2);
    player.playFile(file("c.mp3"), 2);
    engine.finish();
    QCOMPARE(engine.loads.size(), 1);
    QCOMPARE(engine.state(), MediaEngine::State::Stopped);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().text, QString("End of playback."));
}

void TestMediaPlayer::failedStartShowsTheErrorAndAnnouncesNothing() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    MediaPlayer player(engine, list, bench);
    // failNext is set again before each attempt that is meant to fail.
    engine.failNext = true;
    player.playFile(file("a.mp3"), -1);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().text,
             QString("Error playing audio file!\nunrecognized file format\n(Error code: -13)"));
    // A failed start leaves both the status line and the tray balloons untouched.
    QVERIFY(bench.statusLine().isEmpty());
    QVERIFY(bench.balloons.isEmpty());
    engine.failNext = true;
    player.playFile(file("tune.it"), -1);
    // The message wording depends on the file kind; the .it file gets the module wording.
    QVERIFY(boxes_.last().text.startsWith("Error playing mod file, yo!\n"));
    // The end marker and vanished files play nothing and show nothing.
    player.playFile(PlaylistModel::endMarker(), 0);
    player.playFile(file("gone.mp3"), -1);
    QCOMPARE(engine.loads.size(), 2);
    QCOMPARE(boxes_.size(), 2);
}

void TestMediaPlayer::bitRateAndAnnouncement() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    MediaPlayer player(engine, list, bench);
    player.playFile(file("a.mp3"), -1);
    // 4,000,000 bytes × 8 / 250 s = 128,000 bits per second, shown as 128 kbps.
    QCOMPARE(player.bitrateText(), QString("128 kbps")); // 4,000,000 bytes in 250 s
    QCOMPARE(player.totalSeconds(), qint64(250));
    QVERIFY(bench.statusLine().startsWith(file("a.mp3") + " [Last change: "));
    QCOMPARE(bench.balloons.size(), 1);
    // 250 s is 4 minutes 10 seconds, hence 0:04:10.
    QVERIFY(bench.balloons.first().contains("\nLength: 0:04:10\nBitrate: 128 kbps"));
    QVERIFY(!player.art().isNull()); // a default picture: the folder has none
    player.playFile(file("tune.it"), -1);
    QCOMPARE(player.bitrateText(), QString("Module"));
    // With trayInfo off, playing again adds no balloon. The count stays at two: one for a.mp3 and
    // one for tune.it.
    player.trayInfo = false;
    player.playFile(file("a.mp3"), -1);
    QCOMPARE(bench.balloons.size(), 2);
}

// Opening a pipe waits for a writer: a link named like a picture that leads to one froze the player.
void TestMediaPlayer::albumArtIsOnlyARegularPicture() {
    QTemporaryDir album;
    const auto at = [&album](const char* name) { return album.filePath(QString::fromUtf8(name)); };
    // Two pipes: "pipe", which has no picture name but is reached through the cover.jpg link, and
    // fifo.jpg, which is named like a picture. Neither may be returned, so the expected result is
    // empty.
    QCOMPARE(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(at("fifo.jpg")).constData(), 0600), 0);
    QVERIFY(QFile::link(at("pipe"), at("cover.jpg")));
    QCOMPARE(AlbumArt::findInFolder(album.path()), QString());

    // The test expects an empty back.png to count; its picture data is never needed.
    QFile picture(at("back.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    QCOMPARE(AlbumArt::findInFolder(album.path()), at("back.png"));
    // A link to a real picture still counts, and takes its type's place.
    QVERIFY(QFile::link(at("back.png"), at("front.jpg")));
    QCOMPARE(AlbumArt::findInFolder(album.path()), at("front.jpg"));
}

void TestMediaPlayer::previousAndFirst() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    list.addPaths({file("a.mp3"), file("b.mp3"), file("c.mp3")});
    MediaPlayer player(engine, list, bench);
    // Before anything plays there is no current row, so previous() loads nothing.
    player.previous(); // nothing current: nothing happens
    QVERIFY(engine.loads.isEmpty());
    player.select(2);
    player.playFile(file("c.mp3"), 2);
    // From row 2, previous goes to row 1, and playFirstEntry then goes to row 0.
    player.previous();
    QCOMPARE(player.currentIndex(), 1);
    player.playFirstEntry();
    QCOMPARE(player.currentIndex(), 0);
    player.playRandomFile();
    // Only the range is checked, since the row is chosen at random.
    QVERIFY(player.currentIndex() >= 0 && player.currentIndex() <= 2);
}

void TestMediaPlayer::volumeAndMute() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    MediaPlayer player(engine, list, bench);
    // Muting keeps the stored level: the engine gets 0 while storedVolume still holds 30000 for
    // when the sound comes back.
    player.setVolumeLevel(30000);
    player.setSoundOn(false);
    QCOMPARE(engine.volume(), 0);
    QCOMPARE(player.storedVolume(), 30000);
    player.setSoundOn(true);
    QCOMPARE(engine.volume(), 30000);
    // 65450 is above 65000, the top of the scale (setVolume(0.5) below gives 32500), and is
    // expected to come back as 65000.
    player.setVolumeLevel(64800 + 650);
    QCOMPARE(player.volumeLevel(), 65000);
    player.setSoundOn(false);
    player.setVolumeLevel(1300); // a new volume turns the sound back on
    QVERIFY(player.soundOn());
    QCOMPARE(engine.volume(), 1300);
}

void TestMediaPlayer::desktopControls() {
    FakeEngine engine;
    FakeWorkbench bench(dir_.path());
    PlaylistModel list;
    list.addPaths({file("a.mp3"), file("b.mp3")});
    MediaPlayer player(engine, list, bench);
    QCOMPARE(player.status(), PlayerControl::Status::Stopped);
    // playPause toggles: first from Stopped to Playing, then from Playing to Paused.
    player.playPause();
    QCOMPARE(player.status(), PlayerControl::Status::Playing);
    player.playPause();
    QCOMPARE(player.status(), PlayerControl::Status::Paused);
    player.pause(); // pausing a paused player keeps it paused
    QCOMPARE(player.status(), PlayerControl::Status::Paused);
    // On a fresh list playPause started row 0, so next() moves to b.mp3. Track lengths are in
    // microseconds: 250 s is 250,000,000.
    player.next();
    QCOMPARE(player.track().path, file("b.mp3"));
    QCOMPARE(player.track().lengthUs, qint64(250'000'000));
    // Positions arrive in microseconds and reach the engine in seconds, so 5,000,000 becomes 5.0.
    // Seeking back 10 s from 5 s would give −5 and stops at 0 instead.
    player.setPositionUs(5'000'000);
    QCOMPARE(engine.position(), 5.0);
    player.seekBy(-10'000'000);
    QCOMPARE(engine.position(), 0.0);
    // Loop::None maps to the PlayOnce mode of the play order.
    player.setLoop(PlayerControl::Loop::None);
    QCOMPARE(player.order().mode, PlayOrder::Mode::PlayOnce);
    player.setShuffle(true);
    QVERIFY(player.order().random);
    // 0.5 on the 0–1 scale becomes 0.5 × 65000 = 32500 on the engine's scale.
    player.setVolume(0.5);
    QCOMPARE(engine.volume(), 32500);
    // A local file URI plays the file even though it is not in the list, so currentIndex is -1. A
    // non-file URI leaves the current file as it was.
    player.openUri(QUrl::fromLocalFile(file("c.mp3")).toString());
    QCOMPARE(player.currentFile(), file("c.mp3"));
    QCOMPARE(player.currentIndex(), -1);
    player.openUri("https://example.org/x.mp3");
    QCOMPARE(player.currentFile(), file("c.mp3"));
}

QTEST_MAIN(TestMediaPlayer)
#include "test_media_player.moc"
