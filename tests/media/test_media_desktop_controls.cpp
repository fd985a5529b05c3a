#include "../support/fake_notifications.h"
// The whole road of the desktop's media keys: playerctl on a private session bus, the MPRIS adaptor, the
// player panel and the real engine playing generated tones.
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/model/playlistmodel.h"
#include "media_fakes.h"
#include "platform/mpris.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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
    void callsFromTheBusRaiseNoBox();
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

    // At the end under "Play once", Next from the desktop says "End of playback." in the status line,
    // not in a box that another program could raise in front of the user.
    panel.player().setOptions(PlayOrder::Mode::PlayOnce, false, false);
    QStringList boxes;
    Dialogs::setResponder([&](const Dialogs::Request& r) {
        boxes.append(r.text);
        return Dialogs::Answer{true, {}};
    });
    playerctl({"next"});
    QTRY_COMPARE_WITH_TIMEOUT(bench.status, QString("End of playback."), 15000);
    QVERIFY(boxes.isEmpty());
    QVERIFY(!panel.isBuilt());
    engine.shutDown();
    Dialogs::setResponder({});
}

void TestMediaDesktopControls::callsFromTheBusRaiseNoBox() {
    QStringList boxes;
    Dialogs::setResponder([&](const Dialogs::Request& r) {
        boxes.append(r.text);
        return Dialogs::Answer{true, {}};
    });
    const auto unanswer = qScopeGuard([] { Dialogs::setResponder({}); });
    FakeNotifications notifications;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(notifications.serveOn(bus));
    const auto unregister = qScopeGuard([&bus] {
        bus.unregisterService("org.freedesktop.Notifications");
        bus.unregisterObject("/org/freedesktop/Notifications");
    });

    QTemporaryDir dir;
    QStringList tones;
    for (int i = 0; i < 3; ++i) {
        tones.append(dir.filePath(QString("tone%1.mp3").arg(i)));
        QVERIFY(tone(tones.last(), 440 + 110 * i));
    }
    const QString bad = dir.filePath("bad.mp3");
    const QString list = dir.filePath("list.m3u");
    for (const QString& junk : {bad, list}) {
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk == list ? QFile::encodeName(tones.first()) + "\n" : QByteArray(4000, 'x'));
    }
    MpvEngine engine;
    QVERIFY(engine.start());
    FakeWorkbench bench(dir.path());
    MediaPlayerPanel panel(bench, engine);
    panel.playlist().addPaths({tones[0], tones[1]});
    Mpris mpris(&panel.playerControl());
    QVERIFY(mpris.isRegistered());
    // Another program on the bus, with a connection of its own.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "caller");
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus("caller"); });
    const auto call = [&](const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(mpris.serviceName(), "/org/mpris/MediaPlayer2",
                                                        "org.mpris.MediaPlayer2.Player", method);
        m.setArguments(args);
        QDBusPendingCall pending = caller.asyncCall(m);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000))
            return QDBusMessage();
        return pending.reply();
    };
    const auto metadata = [&] {
        QDBusMessage m = QDBusMessage::createMethodCall(mpris.serviceName(), "/org/mpris/MediaPlayer2",
                                                        "org.freedesktop.DBus.Properties", "Get");
        m.setArguments({"org.mpris.MediaPlayer2.Player", "Metadata"});
        QDBusPendingCall pending = caller.asyncCall(m);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000))
            return QVariantMap();
        const QVariant value = pending.reply().arguments().value(0).value<QDBusVariant>().variant();
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    };
    const auto trackId = [&] { return metadata().value("mpris:trackid").value<QDBusObjectPath>().path(); };
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };

    // Every file opened gets its own track id, also one opened again right after itself.
    QStringList ids{trackId()};
    for (const QString& file : {tones[0], tones[1], tones[2], tones[2], tones[0]}) {
        QCOMPARE(call("OpenUri", {url(file)}).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(!ids.contains(trackId()), 10000);
        QCOMPARE(metadata().value("xesam:url").toString(), url(file));
        ids.append(trackId());
    }

    // A playlist is refused in the reply; the song goes on and the metadata still names it.
    const QDBusMessage refused = call("OpenUri", {url(list)});
    QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
    QVERIFY2(refused.errorMessage().contains("list.m3u"), qPrintable(refused.errorMessage()));
    QCOMPARE(metadata().value("xesam:url").toString(), url(tones[0]));
    QCOMPARE(panel.playerControl().status(), PlayerControl::Status::Playing);

    // A file the engine cannot play: the status line and a notification say so, no box.
    QCOMPARE(call("OpenUri", {url(bad)}).type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(bench.status.contains("Error playing audio file!"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(notifications.texts.join("|").contains("Error playing audio file!"), 10000);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));

    // Seek past the end of the track goes to the next one.
    panel.player().playFile(tones[0], 0);
    panel.player().select(0);
    QTRY_COMPARE_WITH_TIMEOUT(panel.playerControl().status(), PlayerControl::Status::Playing, 10000);
    call("Seek", {qlonglong(60'000'000)});
    QTRY_COMPARE_WITH_TIMEOUT(panel.player().currentFile(), tones[1], 10000);
    QTRY_COMPARE_WITH_TIMEOUT(metadata().value("xesam:url").toString(), url(tones[1]), 10000);
    QVERIFY(panel.playerControl().positionUs() < 3'000'000);
    QVERIFY(boxes.isEmpty());
    engine.shutDown();
}

QTEST_MAIN(TestMediaDesktopControls)
#include "test_media_desktop_controls.moc"
