// The whole road of the desktop's media keys: playerctl on a private session bus, the MPRIS adaptor, the
// player panel and the real engine playing generated tones.
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "media_fakes.h"
#include "platform/mpris.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool tone(const QString& path, int frequency) {
    QProcess p;
    p.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                       QString("sine=frequency=%1:duration=5").arg(frequency), "-ac", "2", "-metadata",
                       "title=Tone " + QString::number(frequency), path});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Runs playerctl without blocking the event loop: the player has to answer it meanwhile.
QString playerctl(const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("playerctl"), QStringList{"-p", "trevalon"} + args);
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QTest::qWait(20);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestMediaDesktopControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playerctlDrivesThePlayer();
};

void TestMediaDesktopControls::playerctlDrivesThePlayer() {
    if (QStandardPaths::findExecutable("playerctl").isEmpty())
        QSKIP("playerctl is not installed");
    Dialogs::setResponder([](const Dialogs::Request&) { return Dialogs::Answer{true, {}}; });
    QTemporaryDir dir;
    const QString a = dir.filePath("a.mp3"), b = dir.filePath("b.mp3");
    QVERIFY(tone(a, 440));
    QVERIFY(tone(b, 660));
    MpvEngine engine;
    QVERIFY(engine.start());
    FakeWorkbench bench(dir.path());
    // The panel is never shown: the desktop's controls drive the player while its controls are not built.
    MediaPlayerPanel panel(bench, engine);
    panel.playlist().addPaths({a, b});
    Mpris mpris(&panel.playerControl());
    QVERIFY(mpris.isRegistered());

    playerctl({"play"}); // nothing is current: the first entry starts
    QTRY_COMPARE_WITH_TIMEOUT(panel.playerControl().status(), PlayerControl::Status::Playing, 5000);
    QCOMPARE(panel.player().currentFile(), a);
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({"metadata", "xesam:title"}), QString("Tone 440"), 5000);
    playerctl({"play-pause"});
    QTRY_COMPARE_WITH_TIMEOUT(panel.playerControl().status(), PlayerControl::Status::Paused, 5000);
    QCOMPARE(playerctl({"status"}), QString("Paused"));
    playerctl({"next"});
    QTRY_COMPARE_WITH_TIMEOUT(panel.player().currentFile(), b, 5000);
    QVERIFY(panel.playlist().isChecked(0));
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({"metadata", "xesam:title"}), QString("Tone 660"), 5000);

    // At the end under "Play once", Next answers its caller before "End of playback." waits for the user.
    panel.player().setOptions(PlayOrder::Mode::PlayOnce, false, false);
    QProcess next;
    bool boxShown = false;
    bool callerAnswered = false;
    Dialogs::setResponder([&](const Dialogs::Request& r) {
        if (r.text == QStringLiteral("End of playback.")) {
            boxShown = true;
            // A real box keeps the event loop running until the user closes it.
            QElapsedTimer open;
            open.start();
            while (next.state() != QProcess::NotRunning && open.elapsed() < 10000)
                QTest::qWait(20);
            callerAnswered = next.state() == QProcess::NotRunning;
        }
        return Dialogs::Answer{true, {}};
    });
    next.start(QStandardPaths::findExecutable("playerctl"), {"-p", "trevalon", "next"});
    QTRY_VERIFY_WITH_TIMEOUT(boxShown, 15000);
    QVERIFY(callerAnswered);
    QVERIFY(!panel.isBuilt());
    engine.shutDown();
}

QTEST_MAIN(TestMediaDesktopControls)
#include "test_media_desktop_controls.moc"
