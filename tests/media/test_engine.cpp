// The media engine over libmpv, on the null audio output, against fixtures made by ffmpeg.

#include "platform/mpvengine.h"
#include "test_engine_fixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class TestEngine : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    MpvEngine engine_;

    QString file(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Loads and waits for loaded(); fails the test on loadFailed.
    bool loadAndWait(const QString& path, MediaEngine::Kind kind) {
        // Both spies exist before load() is called, so a signal that arrives during the first wait
        // still counts.
        QSignalSpy loaded(&engine_, &MediaEngine::loaded);
        QSignalSpy failed(&engine_, &MediaEngine::loadFailed);
        engine_.load(path, kind);
        // Polls every 50 ms for at most 200 rounds (about 10 s) and stops as soon as either signal
        // has fired; qWait keeps the event loop running so that queued signals can be delivered.
        for (int i = 0; i < 200 && loaded.isEmpty() && failed.isEmpty(); ++i)
            QTest::qWait(50);
        // True only for exactly one loaded() and no loadFailed(); a timeout leaves both spies
        // empty and returns false.
        return loaded.count() == 1 && failed.isEmpty();
    }

    // Waits until the position passes `seconds`.
    bool waitForPosition(double seconds, int timeoutMs = 6000) {
        QElapsedTimer t;
        t.start();
        // Polls every 20 ms until the position reaches the target or the timer passes timeoutMs
        // (6000 ms by default).
        while (engine_.position() < seconds && t.elapsed() < timeoutMs)
            QTest::qWait(20);
        // Checks the position again after the loop, so a position that arrives right at the
        // timeout still passes; a real timeout returns false.
        return engine_.position() >= seconds;
    }

private Q_SLOTS:
    // Runs once before all tests: every fixture must exist before any load, and the shared engine
    // is started only here.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(fixtures::make(QDir(dir_.path())), "ffmpeg could not make the fixtures");
        // No sound device here: the engine must fall back to the null output by itself.
        qputenv("PULSE_SERVER", "/nonexistent");
        // The engine starts only after PULSE_SERVER is set, so it starts with the variable already
        // in place.
        QVERIFY(engine_.start());
        QVERIFY(engine_.isStarted());
    }
    // Runs after every test, so each test begins with no item loaded; levelsWhilePlaying depends
    // on this for its first check.
    void cleanup() { engine_.unload(); }

    void loadsEveryKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MediaEngine::Kind>("kind");
        // The expected length in seconds, allowed to be off by up to 0.15 s.
        QTest::addColumn<double>("length");
        QTest::newRow("flac") << "tone.flac" << MediaEngine::Kind::AudioFile << 2.0;
        QTest::newRow("mp3") << "tone.mp3" << MediaEngine::Kind::AudioFile << 2.0;
        QTest::newRow("ogg") << "tone.ogg" << MediaEngine::Kind::AudioFile << 2.0;
        QTest::newRow("wav") << "tone.wav" << MediaEngine::Kind::AudioFile << 2.0;
        QTest::newRow("avi") << "clip.avi" << MediaEngine::Kind::Video << 2.0;
        // The module has 16 rows at the default 6 ticks of 20 ms each: 16 × 0.12 s = 1.92 s.
        QTest::newRow("mod") << "tiny.mod" << MediaEngine::Kind::Module << 1.92;
    }
    // For each row the test checks that the file loads and plays, its reported length and byte
    // size, and that the position advances past 0.3 s, which shows playback running on the null
    // output.
    void loadsEveryKind() {
        QFETCH(QString, name);
        QFETCH(MediaEngine::Kind, kind);
        QFETCH(double, length);
        QVERIFY(loadAndWait(dir_.filePath(name), kind));
        QVERIFY(engine_.hasItem());
        QCOMPARE(engine_.state(), MediaEngine::State::Playing);
        // With 2.0 expected, any length from 1.85 to 2.15 passes; on failure the message prints
        // the length the engine reported.
        QVERIFY2(std::abs(engine_.length() - length) < 0.15, qPrintable(QString::number(engine_.length())));
        // fileSize() must equal the size of the file on disk, byte for byte.
        QCOMPARE(engine_.fileSize(), QFileInfo(dir_.filePath(name)).size());
        QVERIFY(waitForPosition(0.3));
    }

    void levelsWhilePlaying() {
        // levels() returns an optional, and it is empty while nothing is loaded.
        QVERIFY(!engine_.levels()); // nothing loaded: no level
        QVERIFY(loadAndWait(file("tone.mp3"), MediaEngine::Kind::AudioFile));
        std::optional<MediaEngine::Levels> levels;
        QElapsedTimer t;
        t.start();
        // Polls every 16 ms for up to 5 s and keeps only a reading with left > 0, so empty or zero
        // readings taken right after the load are skipped.
        while (t.elapsed() < 5000 && !(levels && levels->left > 0)) {
            QTest::qWait(16);
            levels = engine_.levels();
        }
        QVERIFY(levels);
        // A quiet sine: well above silence, far from full scale, the same on both channels.
        QVERIFY2(levels->left > 1500 && levels->left < 8000, qPrintable(QString::number(levels->left)));
        // The fixtures are made with -ac 2 from one mono sine, so both channels carry the same
        // signal and may differ by less than 300.
        QVERIFY(std::abs(levels->left - levels->right) < 300);
        engine_.pause();
        // After pause() the optional is empty again.
        QVERIFY(!engine_.levels());
    }

    void endOfFileOnlyAtTheNaturalEnd() {
        // Spies first: on a starved machine the whole short module may pass within one wait.
        QSignalSpy ended(&engine_, &MediaEngine::endOfFile);
        // This spy records every state change, so the last state the engine emitted can be checked
        // after the end.
        QSignalSpy states(&engine_, &MediaEngine::stateChanged);
        QVERIFY(loadAndWait(file("tiny.mod"), MediaEngine::Kind::Module));
        // The end may already have been signalled during loadAndWait, so the spy is checked before
        // waiting up to 10 s.
        QVERIFY(!ended.isEmpty() || ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        QVERIFY(!engine_.hasItem());
        QCOMPARE(engine_.state(), MediaEngine::State::Stopped);
        // The last emitted state must be Stopped, not only the state queried now.
        QCOMPARE(states.last().at(0).value<MediaEngine::State>(), MediaEngine::State::Stopped);
        // The exact comparison requires the position to be set to the length, not merely close to
        // it.
        QCOMPARE(engine_.position(), engine_.length()); // stays at its end

        // Play after the end starts the item over.
        QSignalSpy loaded(&engine_, &MediaEngine::loaded);
        // With no item left, play() must load the same file again, so the test waits for loaded()
        // rather than for a position.
        engine_.play();
        QVERIFY(loaded.wait(6000));
        QCOMPARE(engine_.state(), MediaEngine::State::Playing);

        // Stop, unload and a new load end the current item without an end-of-file.
        ended.clear();
        // Three ways of ending an item follow: stop then load, unload then load, and a load over a
        // playing item.
        engine_.stop();
        QVERIFY(loadAndWait(file("tone.wav"), MediaEngine::Kind::AudioFile));
        engine_.unload();
        QVERIFY(loadAndWait(file("tone.ogg"), MediaEngine::Kind::AudioFile));
        QVERIFY(loadAndWait(file("tone.flac"), MediaEngine::Kind::AudioFile));
        // The 300 ms wait lets any endOfFile still queued from these ends arrive before the count
        // is taken.
        QTest::qWait(300);
        QCOMPARE(ended.count(), 0);
    }

    void failsOnBadFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("junk") << "junk.mp3";
        QTest::newRow("missing") << "no such file.mp3";
        QTest::newRow("text") << "cover.png.txt";
        // list.mp3 has an audio name but holds an extended M3U list pointing at a playable tone.
        QTest::newRow("playlist in disguise") << "list.mp3";
    }
    void failsOnBadFiles() {
        QFETCH(QString, name);
        // The text file and the disguised playlist are written here rather than by the fixtures.
        if (name.endsWith(".txt") || name == "list.mp3") {
            QFile text(dir_.filePath(name));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(name == "list.mp3" ? ("#EXTM3U\n" + file("tone.wav") + "\n").toUtf8()
                                          : "just some words\n");
        }
        QSignalSpy loaded(&engine_, &MediaEngine::loaded);
        QSignalSpy failed(&engine_, &MediaEngine::loadFailed);
        engine_.load(dir_.filePath(name), MediaEngine::Kind::AudioFile);
        QVERIFY(failed.wait(6000));
        // loadFailed carries the negative error code first and its message second; the message
        // must equal errorText(code), and lastErrorCode() must keep the same code.
        const int code = failed.first().at(0).toInt();
        QVERIFY(code < 0);
        QCOMPARE(failed.first().at(1).toString(), engine_.errorText(code));
        QVERIFY(!engine_.errorText(code).isEmpty());
        QCOMPARE(engine_.lastErrorCode(), code);
        QVERIFY(!engine_.hasItem());
        QCOMPARE(engine_.state(), MediaEngine::State::Stopped);
        // The wait shows that no loaded() arrives late and that the state stays Stopped.
        QTest::qWait(300);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(engine_.state(), MediaEngine::State::Stopped);
        // The engine still plays afterwards.
        QVERIFY(loadAndWait(file("tone.wav"), MediaEngine::Kind::AudioFile));
    }

    // A path that looks like an address is a file name: nothing is fetched from the network.
    void addressesAreFileNames() {
        QTcpServer server;
        // The local listener turns any HTTP request from the engine into a pending connection.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy failed(&engine_, &MediaEngine::loadFailed);
        engine_.load(QString("http://127.0.0.1:%1/song.mp3").arg(server.serverPort()),
                     MediaEngine::Kind::AudioFile);
        QVERIFY(failed.wait(6000));
        // waitForNewConnection returns false when nobody connected within 200 ms, which shows
        // nothing was fetched.
        QVERIFY(!server.waitForNewConnection(200));
    }

    // A local file that is really a list of addresses is refused before anything is fetched.
    void localFilesReferToNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // %1 is the listener's address
        // Each row pairs a file with an audio extension with content in a list format: M3U, PLS,
        // mpv EDL, HLS or a reference file.
        QTest::newRow("m3u") << "evil.mp3"
                             << "#EXTM3U\n%1\n";
        QTest::newRow("pls") << "evil.flac"
                             << "[playlist]\nFile1=%1\nNumberOfEntries=1\n";
        QTest::newRow("edl") << "evil.ogg"
                             << "# mpv EDL v0\n%1\n";
        QTest::newRow("hls") << "evil.wav"
                             << "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n%1\n#EXT-X-ENDLIST\n";
        QTest::newRow("reference") << "evil.avi"
                                   << "[Reference]\nRef1=%1\n";
    }
    void localFilesReferToNothing() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // qPrintable matches the const char* parameter of file().
        QFile evil(file(qPrintable(name)));
        QVERIFY(evil.open(QIODevice::WriteOnly));
        evil.write(text.arg(QString("http://127.0.0.1:%1/x.mp3").arg(server.serverPort())).toUtf8());
        evil.close();
        QSignalSpy failed(&engine_, &MediaEngine::loadFailed);
        engine_.load(evil.fileName(), MediaEngine::Kind::AudioFile);
        QVERIFY(failed.wait(6000));
        // The test waits a full second for a connection that must never come.
        QVERIFY(!server.waitForNewConnection(1000));
        QVERIFY(!engine_.hasItem());
    }

    void transport() {
        // A longer file: the null output plays the last moments of a file faster than real time.
        QVERIFY(loadAndWait(file("long.wav"), MediaEngine::Kind::AudioFile));
        // Playback must actually run before the pause is tested.
        QVERIFY(waitForPosition(0.2));
        engine_.pause();
        QCOMPARE(engine_.state(), MediaEngine::State::Paused);
        // The 100 ms settle lets the pause take effect before the held position is read.
        QTest::qWait(100);
        const double held = engine_.position();
        QTest::qWait(300);
        // Over 300 ms of pause, the position may drift by less than 0.05 s.
        QVERIFY(std::abs(engine_.position() - held) < 0.05);
        engine_.play();
        QCOMPARE(engine_.state(), MediaEngine::State::Playing);
        QVERIFY(waitForPosition(held + 0.2));

        engine_.seek(5.0);
        // Right after seek(5.0), position() already reports exactly 5.0.
        QCOMPARE(engine_.position(), 5.0);
        QTest::qWait(150);
        // After 150 ms the position must lie in [5, 6): playback continues from the seek target.
        QVERIFY2(engine_.position() >= 5.0 && engine_.position() < 6.0,
                 qPrintable(QString::number(engine_.position())));

        engine_.stop();
        QCOMPARE(engine_.state(), MediaEngine::State::Stopped);
        // stop() keeps the item (hasItem stays true) but resets the position to 0 and holds it
        // there.
        QCOMPARE(engine_.position(), 0.0);
        QTest::qWait(300);
        QCOMPARE(engine_.position(), 0.0);
        QVERIFY(engine_.hasItem());
        engine_.play();
        QVERIFY(waitForPosition(0.2));
        // A position below 1.0 shows that play after stop began at 0, not at the old 5 s.
        QVERIFY(engine_.position() < 1.0); // resumed from the start, not from 5

        // A pause right before the next load must not hold the new item.
        engine_.pause();
        // A load that follows a pause still ends in the Playing state.
        QVERIFY(loadAndWait(file("tone.flac"), MediaEngine::Kind::AudioFile));
        QVERIFY(waitForPosition(0.3));
        QCOMPARE(engine_.state(), MediaEngine::State::Playing);

        engine_.setVolume(32500);
        QCOMPARE(engine_.volume(), 32500);
        // Volume is clamped to the range 0 to 65000: 70000 reads back as 65000 and -5 reads back
        // as 0.
        engine_.setVolume(70000);
        QCOMPARE(engine_.volume(), 65000);
        engine_.setVolume(-5);
        QCOMPARE(engine_.volume(), 0);
    }

    void seekBeforeLoadedLandsAfterLoading() {
        QSignalSpy loaded(&engine_, &MediaEngine::loaded);
        engine_.load(file("long.wav"), MediaEngine::Kind::AudioFile);
        // The seek is issued before loaded() fires; it must take effect once loading finishes.
        engine_.seek(3.0);
        QVERIFY(loaded.wait(6000));
        QTest::qWait(150);
        // The position must lie in [3, 4) after the load, so the early seek was kept.
        QVERIFY2(engine_.position() >= 3.0 && engine_.position() < 4.0,
                 qPrintable(QString::number(engine_.position())));
    }

    void shutDownTwiceAndLoadWithoutEngine() {
        // Uses its own engine, so shutting it down leaves the shared engine_ running.
        MpvEngine engine;
        QVERIFY(engine.start());
        engine.load(file("tone.wav"), MediaEngine::Kind::AudioFile);
        engine.shutDown();
        // A second shutDown() must pass without crashing and leave the engine not started.
        engine.shutDown();
        QVERIFY(!engine.isStarted());
        QSignalSpy failed(&engine, &MediaEngine::loadFailed);
        // A load after shutdown must still report a failure, within 1 s, with a negative code.
        engine.load(file("tone.wav"), MediaEngine::Kind::AudioFile);
        QVERIFY(failed.wait(1000));
        QVERIFY(engine.lastErrorCode() < 0);
    }
};

// The engine tests need no widgets, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
