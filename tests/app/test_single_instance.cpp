/*
 * Tests the single-instance behaviour, in which the program handles one folder over the D-Bus
 * session bus. In one test, real copies of the program are started in temporary folders. A second
 * start in the same folder must hand its file to the running copy and exit with 0, seen through
 * the MPRIS metadata the running copy publishes. A copy in a different folder must run on its own.
 * In the other test, `SingleInstance` objects on two bus connections check which role each claims.
 * They also check that handed-over paths are held back until `startDelivering` is called, and that
 * invalid paths are dropped.
 */
#include "../media/test_engine_fixtures.h"

#include "platform/singleinstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// A copy of the real program in a folder of its own, started without a screen.
struct Copy {
    // `dir` is declared before `process`, so the destructor body and then `process` are torn down
    // before the folder is removed.
    QTemporaryDir dir;
    QProcess process;

    Copy() {
        QFile::copy(TREVALON_EXECUTABLE, program());
        // With both folders present start-up asks nothing.
        QDir(dir.path()).mkdir("Screenshots");
        QDir(dir.path()).mkdir("Playlists");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Removing DISPLAY together with the offscreen platform keeps the copy from reaching a
        // real screen.
        env.remove("DISPLAY");
        process.setProcessEnvironment(env);
    }
    ~Copy() {
        // Stops a copy that a failed check left running, so that it does not keep its bus names or
        // its folder busy.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(10000);
        }
    }
    QString program() const { return dir.filePath("trevalon-player"); }
    void start(const QStringList& args = {}) { process.start(program(), args); }
    static bool owned(const QString& name) {
        // Asks the bus daemon whether any connection currently owns `name`, and the checks below
        // poll this until it turns true.
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
    }
};

QString playingUrl(const QString& service) {
    QDBusInterface props(service, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties");
    const QDBusReply<QDBusVariant> reply = props.call("Get", "org.mpris.MediaPlayer2.Player", "Metadata");
    // An empty result while the service is not yet answering lets the QTRY check keep polling
    // instead of failing.
    if (!reply.isValid())
        return {};
    // Metadata arrives as a variant holding a D-Bus map, so it is converted with qdbus_cast before
    // "xesam:url" is read.
    return qdbus_cast<QVariantMap>(reply.value().variant()).value("xesam:url").toString();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSecondStartHandsItsFileToTheRunningProgram();
    void claimAndHandOverInProcess();
};

void TestSingleInstance::aSecondStartHandsItsFileToTheRunningProgram() {
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QTemporaryDir music;
    const QString song = music.filePath("song.mod");
    QFile file(song);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixtures::tinyMod());
    file.close();

    Copy first;
    first.start();
    QVERIFY(first.process.waitForStarted());
    // The service name is derived from the program's folder, so only copies started in that same
    // folder compete for it.
    const QString name = SingleInstance::serviceName(first.dir.path());
    QTRY_VERIFY_WITH_TIMEOUT(Copy::owned(name), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Copy::owned("org.mpris.MediaPlayer2.trevalon"), 20000);

    // The second start of the same folder, as a file manager's "Open with" runs it: a relative path.
    QProcess second;
    // The same environment keeps the second start on the same session bus and without a screen.
    second.setProcessEnvironment(first.process.processEnvironment());
    second.setWorkingDirectory(music.path());
    // "song.mod" is relative to the music folder, and the expected URL is the absolute file URL,
    // so the path must be resolved before the handover.
    second.start(first.program(), {"song.mod"});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(playingUrl("org.mpris.MediaPlayer2.trevalon"),
                              QUrl::fromLocalFile(song).toString(), 20000);
    QCOMPARE(first.process.state(), QProcess::Running);

    // A copy in another folder runs on its own, under its own MPRIS name.
    Copy other;
    other.start();
    QVERIFY(other.process.waitForStarted());
    // The plain MPRIS name is already held by the first copy, so this copy's name ends in
    // "instance" followed by its process id.
    const QString otherMpris =
        QStringLiteral("org.mpris.MediaPlayer2.trevalon.instance%1").arg(other.process.processId());
    QTRY_VERIFY_WITH_TIMEOUT(Copy::owned(otherMpris), 20000);
    QVERIFY(Copy::owned(SingleInstance::serviceName(other.dir.path())));
    QCOMPARE(other.process.state(), QProcess::Running);

    first.process.terminate();
    QVERIFY(first.process.waitForFinished(10000));
    QCOMPARE(first.process.exitCode(), 0);
    // After a normal exit with code 0, the per-folder name must be released on the bus.
    QTRY_VERIFY_WITH_TIMEOUT(!Copy::owned(name), 10000);
}

void TestSingleInstance::claimAndHandOverInProcess() {
    // Two connections stand for two programs of one folder.
    QDBusConnection secondBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    SingleInstance running(folder.path());
    QCOMPARE(running.claim(), SingleInstance::Role::First);
    SingleInstance later(folder.path(), secondBus);
    QCOMPARE(later.claim(), SingleInstance::Role::Second);
    SingleInstance otherFolder(elsewhere.path(), secondBus);
    QCOMPARE(otherFolder.claim(), SingleInstance::Role::First);

    // Requests before delivery starts are kept; paths that are not absolute or do not exist are dropped.
    QSignalSpy opened(&running, &SingleInstance::openRequested);
    QSignalSpy raised(&running, &SingleInstance::raiseRequested);
    const QString existing = folder.filePath("a.mp3");
    QFile(existing).open(QIODevice::WriteOnly);
    bool answered = false;
    // The handover runs from the event loop, and QTRY keeps processing events until it has been
    // answered.
    QTimer::singleShot(0, [&] {
        answered = later.handOver({existing, "relative.mp3", folder.filePath("gone.mp3")});
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    // The request has been answered but not delivered, because delivery waits for
    // `startDelivering`.
    QCOMPARE(opened.size(), 0);
    running.startDelivering();
    // Delivery first emits one raise request and then one open request, which carries only the
    // path that is absolute and exists.
    QCOMPARE(raised.size(), 1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toStringList(), QStringList{existing});
    // Drops the named connection so that it does not outlive the test function.
    QDBusConnection::disconnectFromBus("second");
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
