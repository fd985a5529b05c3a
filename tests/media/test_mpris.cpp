// The desktop media controls on a private session bus, driving a fake player.

#include "platform/mpris.h"
#include "platform/playercontrol.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Records each command as a line in calls and leaves its fields public, so tests can set state
// directly and emit the PlayerControl signals themselves. Only the three setters and play() change
// state and emit a signal; the other commands are only recorded.
class FakeControl final : public PlayerControl {
    Q_OBJECT
public:
    Status status_ = Status::Stopped;
    Track track_;
    qint64 position_ = 0;
    double volume_ = 0.5;
    Loop loop_ = Loop::None;
    bool shuffle_ = false;
    QStringList calls;

    Status status() const override { return status_; }
    Track track() const override { return track_; }
    qint64 positionUs() const override { return position_; }
    double volume() const override { return volume_; }
    void setVolume(double volume) override {
        volume_ = volume;
        calls << QStringLiteral("setVolume %1").arg(volume);
        Q_EMIT volumeChanged();
    }
    Loop loop() const override { return loop_; }
    void setLoop(Loop loop) override {
        loop_ = loop;
        calls << QStringLiteral("setLoop %1").arg(int(loop));
        Q_EMIT loopOrShuffleChanged();
    }
    bool shuffle() const override { return shuffle_; }
    void setShuffle(bool on) override {
        shuffle_ = on;
        calls << QStringLiteral("setShuffle %1").arg(on);
        Q_EMIT loopOrShuffleChanged();
    }
    void play() override {
        calls << "play";
        status_ = Status::Playing;
        Q_EMIT statusChanged();
    }
    void pause() override { calls << "pause"; }
    void playPause() override { calls << "playPause"; }
    void stop() override { calls << "stop"; }
    void next() override { calls << "next"; }
    void previous() override { calls << "previous"; }
    void seekBy(qint64 offsetUs) override { calls << QStringLiteral("seekBy %1").arg(offsetUs); }
    void setPositionUs(qint64 positionUs) override {
        calls << QStringLiteral("setPositionUs %1").arg(positionUs);
    }
    // A non-empty return is how this interface refuses. Here any URI ending in .m3u is refused
    // with a reason, which commandsReachThePlayer expects back as the D-Bus error text.
    QString openUri(const QString& uri) override {
        calls << "openUri " + uri;
        return uri.endsWith(".m3u") ? QStringLiteral("Not a file the player plays: ") + uri : QString();
    }
};

const QString path = "/org/mpris/MediaPlayer2";
const QString playerIface = "org.mpris.MediaPlayer2.Player";
// The base name the adaptor registers under; secondInstanceGetsItsOwnName expects a second
// instance to append ".instance" and the process id.
const QString service = QString::fromLatin1(Mpris::basicServiceName);

} // namespace

class TestMpris : public QObject {
    Q_OBJECT
    FakeControl control_;
    Mpris* mpris_ = nullptr;
    // The test speaks to the player over a connection of its own, as another program would.
    QDBusConnection client_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
    QList<QDBusMessage> changes_;
    QList<QDBusMessage> seeks_;

    // Returns a default QDBusMessage when no reply arrives within five seconds; its type() is then
    // neither a reply nor an error.
    QDBusMessage call(const QString& iface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage msg = QDBusMessage::createMethodCall(service, path, iface, method);
        msg.setArguments(args);
        // Asynchronous: the player answers from this very thread's event loop.
        QDBusPendingCall pending = client_.asyncCall(msg);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            return {};
        return pending.reply();
    }
    // Properties.Get replies with the value wrapped in a QDBusVariant. Anything other than a reply
    // carrying arguments yields an invalid QVariant.
    QVariant property(const QString& iface, const QString& name) {
        const QDBusMessage reply = call("org.freedesktop.DBus.Properties", "Get", {iface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
    // Metadata arrives as a{sv} still packed in a QDBusArgument, so qdbus_cast unpacks it into a
    // map.
    QVariantMap metadata() {
        return qdbus_cast<QVariantMap>(property(playerIface, "Metadata").value<QDBusArgument>());
    }
    // PropertiesChanged carries the interface name, the changed properties and the invalidated
    // names; index 1 is the map of changed values.
    static QVariantMap changedIn(const QDBusMessage& message) {
        return qdbus_cast<QVariantMap>(message.arguments().at(1).value<QDBusArgument>());
    }
    static QString playerctl() { return QStandardPaths::findExecutable("playerctl"); }
    // Output is trimmed of its trailing newline. If playerctl is still running after ten seconds,
    // the fixed text "(playerctl hangs)" is returned, and it fails any comparison.
    QString runPlayerctl(const QStringList& args) {
        QProcess p;
        p.start(playerctl(), QStringList{"-p", "trevalon"} + args);
        // The player must answer while playerctl waits.
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000))
            return "(playerctl hangs)";
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private Q_SLOTS:
    // Connected through client_ in initTestCase; messages reach these slots through the event loop
    // that qWaitFor and qWait run.
    void onPropertiesChanged(const QDBusMessage& message) { changes_ << message; }
    void onSeeked(const QDBusMessage& message) { seeks_ << message; }

    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QVERIFY(client_.isConnected());
        // Fields in order: path, title, artist, album, length in microseconds, art path. The space
        // in "A b" must appear as %20 in both URLs.
        control_.track_ = {"/music/A b/song.flac", "Song", "Singer", "Album", 200'000'000,
                           "/music/A b/cover.jpg"};
        control_.status_ = PlayerControl::Status::Paused;
        // Parented to the test object, so a single instance serves every test and is deleted with
        // the test object.
        mpris_ = new Mpris(&control_, this);
        QVERIFY(mpris_->isRegistered());
        QCOMPARE(mpris_->serviceName(), service);
        // The empty service matches the signal from any sender on that path.
        QVERIFY(client_.connect(QString(), path, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                                SLOT(onPropertiesChanged(QDBusMessage))));
        QVERIFY(client_.connect(QString(), path, playerIface, "Seeked", this, SLOT(onSeeked(QDBusMessage))));
    }
    void init() {
        // calls and changes_ restart for each test; seeks_ is cleared by seekedSignal itself.
        control_.calls.clear();
        changes_.clear();
    }

    void rootProperties() {
        const QString root = "org.mpris.MediaPlayer2";
        QCOMPARE(property(root, "Identity").toString(), QString("Trevalon Player"));
        QCOMPARE(property(root, "DesktopEntry").toString(), QString("trevalon-player"));
        QCOMPARE(property(root, "CanQuit").toBool(), false);
        QCOMPARE(property(root, "CanRaise").toBool(), true);
        QCOMPARE(property(root, "HasTrackList").toBool(), false);
        QCOMPARE(property(root, "SupportedUriSchemes").toStringList(), QStringList{"file"});
        QVERIFY(property(root, "SupportedMimeTypes").toStringList().contains("audio/mpeg"));
        QSignalSpy raise(mpris_, &Mpris::raiseRequested);
        call(root, "Raise");
        QCOMPARE(raise.count(), 1);
    }

    void playerProperties() {
        QCOMPARE(property(playerIface, "PlaybackStatus").toString(), QString("Paused"));
        // No signal is emitted, so Position is expected to be read from the control on each Get.
        control_.position_ = 12'345'678;
        QCOMPARE(property(playerIface, "Position").toLongLong(), 12'345'678);
        QCOMPARE(property(playerIface, "Volume").toDouble(), 0.5);
        QCOMPARE(property(playerIface, "Rate").toDouble(), 1.0);
        for (const char* can : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"})
            QVERIFY2(property(playerIface, QString::fromLatin1(can)).toBool(), can);
        const QVariantMap meta = metadata();
        QCOMPARE(meta.value("xesam:title").toString(), QString("Song"));
        QCOMPARE(meta.value("xesam:artist").toStringList(), QStringList{"Singer"});
        QCOMPARE(meta.value("xesam:album").toString(), QString("Album"));
        QCOMPARE(meta.value("xesam:url").toString(), QString("file:///music/A%20b/song.flac"));
        QCOMPARE(meta.value("mpris:artUrl").toString(), QString("file:///music/A%20b/cover.jpg"));
        QCOMPARE(meta.value("mpris:length").toLongLong(), 200'000'000);
        QVERIFY(meta.value("mpris:trackid").value<QDBusObjectPath>().path().startsWith("/org/trevalon/"));
    }

    void commandsReachThePlayer() {
        for (const char* method : {"Play", "Pause", "PlayPause", "Stop", "Next", "Previous"})
            call(playerIface, QString::fromLatin1(method));
        // Seek takes a signed offset in microseconds, which is expected to reach seekBy unchanged.
        call(playerIface, "Seek", {qlonglong(-5'000'000)});
        QCOMPARE(call(playerIface, "OpenUri", {"file:///music/other.mp3"}).type(),
                 QDBusMessage::ReplyMessage);
        // Not local: refused before the player sees it. Refused by the player: the reply says why.
        QCOMPARE(call(playerIface, "OpenUri", {"http://example.com/evil.mp3"}).type(),
                 QDBusMessage::ErrorMessage);
        const QDBusMessage refused = call(playerIface, "OpenUri", {"file:///music/list.m3u"});
        QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(refused.errorMessage(), QString("Not a file the player plays: file:///music/list.m3u"));
        QCOMPARE(control_.calls,
                 (QStringList{"play", "pause", "playPause", "stop", "next", "previous", "seekBy -5000000",
                              "openUri file:///music/other.mp3", "openUri file:///music/list.m3u"}));
    }

    void setPositionIgnoresStaleTracks() {
        const auto trackId = metadata().value("mpris:trackid").value<QDBusObjectPath>();
        // Three attempts, of which only the first is accepted. The second names a track id the
        // adaptor never handed out, and 300,000,000 µs lies past the 200,000,000 µs length.
        call(playerIface, "SetPosition", {QVariant::fromValue(trackId), qlonglong(5'000'000)});
        call(playerIface, "SetPosition",
             {QVariant::fromValue(QDBusObjectPath("/org/trevalon/Player/Track/999")), qlonglong(6'000'000)});
        call(playerIface, "SetPosition",
             {QVariant::fromValue(trackId), qlonglong(300'000'000)}); // past the end
        QCOMPARE(control_.calls, QStringList{"setPositionUs 5000000"});

        // A new file gets a new id; the old one is stale now.
        control_.track_.path = "/music/next.mp3";
        Q_EMIT control_.trackChanged();
        const auto newId = metadata().value("mpris:trackid").value<QDBusObjectPath>();
        QVERIFY(newId.path() != trackId.path());
        // calls still holds only the single entry from the first attempt above.
        call(playerIface, "SetPosition", {QVariant::fromValue(trackId), qlonglong(1'000'000)});
        QCOMPARE(control_.calls.size(), 1);
    }

    void writablePropertiesAndLoopMapping() {
        // Properties.Set needs the value wrapped in QDBusVariant so that it travels as a variant.
        const auto set = [&](const QString& name, const QVariant& value) {
            call("org.freedesktop.DBus.Properties", "Set",
                 {playerIface, name, QVariant::fromValue(QDBusVariant(value))});
        };
        set("LoopStatus", "Track");
        QCOMPARE(control_.loop_, PlayerControl::Loop::Track);
        set("LoopStatus", "Playlist");
        QCOMPARE(control_.loop_, PlayerControl::Loop::Playlist);
        QCOMPARE(property(playerIface, "LoopStatus").toString(), QString("Playlist"));
        set("LoopStatus", "Sideways"); // unknown: ignored
        QCOMPARE(control_.loop_, PlayerControl::Loop::Playlist);
        set("LoopStatus", "None");
        QCOMPARE(control_.loop_, PlayerControl::Loop::None);
        set("Shuffle", true);
        QVERIFY(control_.shuffle_);
        set("Volume", 1.7); // clamped
        QCOMPARE(control_.volume_, 1.0);
        set("Volume", 0.25);
        QCOMPARE(control_.volume_, 0.25);
    }

    void announcesChanges() {
        // Announcements of earlier tests may still be on their way: let them land first.
        QTest::qWait(200);
        changes_.clear();
        control_.status_ = PlayerControl::Status::Stopped;
        Q_EMIT control_.statusChanged();
        QVERIFY(QTest::qWaitFor([&] { return !changes_.isEmpty(); }, 3000));
        // One status change produces one message, and that message names only PlaybackStatus.
        QCOMPARE(changes_.size(), 1);
        QCOMPARE(changes_.first().arguments().at(0).toString(), playerIface);
        const QVariantMap changed = changedIn(changes_.first());
        QCOMPARE(changed.keys(), QStringList{"PlaybackStatus"}); // only what changed
        QCOMPARE(changed.value("PlaybackStatus").toString(), QString("Stopped"));

        changes_.clear();
        // Title, artist, album and art are empty and the length is 0. The title falls back to the
        // file name without its folder or extension, and a zero length is left out of the
        // metadata.
        control_.track_ = {"/music/third.ogg", "", "", "", 0, ""};
        Q_EMIT control_.trackChanged();
        QVERIFY(QTest::qWaitFor([&] { return !changes_.isEmpty(); }, 3000));
        const QVariantMap meta =
            qdbus_cast<QVariantMap>(changedIn(changes_.first()).value("Metadata").value<QDBusArgument>());
        QCOMPARE(meta.value("xesam:title").toString(), QString("third")); // no title tag: the file name
        QVERIFY(!meta.contains("mpris:length"));

        // Nothing changed: nothing is sent.
        changes_.clear();
        // The signal fires, but the status is the same as the one already announced.
        Q_EMIT control_.statusChanged();
        QTest::qWait(200);
        QVERIFY(changes_.isEmpty());
    }

    void seekedSignal() {
        seeks_.clear();
        // The position is forwarded unchanged, 42,000,000 µs, as the Seeked argument.
        Q_EMIT control_.seeked(42'000'000);
        QVERIFY(QTest::qWaitFor([&] { return !seeks_.isEmpty(); }, 3000));
        QCOMPARE(seeks_.first().arguments().at(0).toLongLong(), 42'000'000);
    }

    void playerctlControlsIt() {
        if (playerctl().isEmpty())
            QSKIP("playerctl is not installed");
        control_.status_ = PlayerControl::Status::Playing;
        control_.track_ = {"/music/song.flac", "Song", "Singer", "Album", 200'000'000, ""};
        // Only trackChanged is emitted; the Playing status is expected to be read fresh when
        // playerctl asks for it.
        Q_EMIT control_.trackChanged();
        QCOMPARE(runPlayerctl({"status"}), QString("Playing"));
        QCOMPARE(runPlayerctl({"metadata", "title"}), QString("Song"));
        QCOMPARE(runPlayerctl({"metadata", "artist"}), QString("Singer"));
        runPlayerctl({"play-pause"});
        runPlayerctl({"next"});
        // init cleared calls, and status and metadata queries add no entries, so the two commands
        // sent through playerctl are the only ones.
        QCOMPARE(control_.calls, (QStringList{"playPause", "next"}));
    }

    void secondInstanceGetsItsOwnName() {
        FakeControl other;
        // A separate connection, so this Mpris asks for the name mpris_ already holds and is
        // expected to fall back to the instance name with this process id.
        QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
        Mpris mpris(&other, second);
        QVERIFY(mpris.isRegistered());
        QCOMPARE(mpris.serviceName(),
                 service + ".instance" + QString::number(QCoreApplication::applicationPid()));
        // Checked from client_, so the name must be visible on the bus and not merely reported by
        // the object.
        QVERIFY(client_.interface()->isServiceRegistered(mpris.serviceName()));
    }

    void noBusNoCrash() {
        FakeControl other;
        // The address names a socket path that does not exist, so the connection fails. Mpris
        // stays unregistered, and the signals emitted afterwards must be handled with no bus.
        QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none");
        QVERIFY(!none.isConnected());
        Mpris mpris(&other, none);
        QVERIFY(!mpris.isRegistered());
        other.play();
        Q_EMIT other.trackChanged();
        // A null control, with the test object as parent, also yields no registration.
        Mpris nothing(nullptr, this);
        QVERIFY(!nothing.isRegistered());
    }
};

QTEST_GUILESS_MAIN(TestMpris)
#include "test_mpris.moc"
