/*
 * Checks that one program folder runs one copy of the program. Copy puts the built executable into
 * a temporary folder, with the Screenshots and Playlists folders made, and runs it offscreen on
 * the test's session bus or with a bus address that leads nowhere. The tests watch the bus for the
 * folder's SingleInstance name and the MPRIS names, read the playing URL over MPRIS, and compare
 * folderState snapshots taken before and after a second start that cannot hand over. One test
 * drives SingleInstance in process, with two bus connections standing for two programs.
 */
#include "../media/test_engine_fixtures.h"

#include "platform/singleinstance.h"

#include <QDateTime>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QDirIterator>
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
    QTemporaryDir dir;
    QProcess process;

    Copy() {
        QFile::copy(TREVALON_EXECUTABLE, program());
        // With both folders present start-up asks nothing.
        QDir(dir.path()).mkdir("Screenshots");
        QDir(dir.path()).mkdir("Playlists");
        // The bus address is inherited, so a copy started this way shares the test's session bus.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        process.setProcessEnvironment(env);
    }
    // The destructor body runs before members are destroyed, so the program is stopped first;
    // process then goes before dir, and the folder is removed only once nothing runs from it.
    ~Copy() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(10000);
        }
    }
    // Each copy lives in its own folder, which is what serviceName and lockPath take.
    QString program() const { return dir.filePath("trevalon-player"); }
    void start(const QStringList& args = {}) { process.start(program(), args); }
    // Starts the program with a session-bus address that leads nowhere.
    static void startWithoutBus(QProcess& p, const QString& program, const QProcessEnvironment& env) {
        QProcessEnvironment without = env;
        // A socket path that does not exist, so the program's bus connection fails.
        without.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        p.setProcessEnvironment(without);
        p.start(program, {});
    }
    static bool owned(const QString& name) {
        // Asks the bus daemon whether any connection now holds the name.
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
    }
};

QString playingUrl(const QString& service) {
    // Reads the MPRIS Metadata property; an empty string comes back while the call fails, so QTRY
    // can poll on it.
    QDBusInterface props(service, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties");
    const QDBusReply<QDBusVariant> reply = props.call("Get", "org.mpris.MediaPlayer2.Player", "Metadata");
    if (!reply.isValid())
        return {};
    return qdbus_cast<QVariantMap>(reply.value().variant()).value("xesam:url").toString();
}

// Every file in the folder with its size and time of change: what "nothing written" is checked against.
QStringList folderState(const QString& folder) {
    QStringList state;
    // Hidden and system entries are included and subfolders walked, so any file the program writes
    // anywhere in the folder changes the snapshot.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state.append(QStringLiteral("%1 %2 %3")
                         .arg(info.filePath())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // Sorting makes two snapshots of an unchanged folder equal whatever order the iterator walked.
    state.sort();
    return state;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSecondStartHandsItsFileToTheRunningProgram();
    void claimAndHandOverInProcess();
    void aSecondCopyThatCannotHandOverWritesNothing_data();
    void aSecondCopyThatCannotHandOverWritesNothing();
    void theLockOfAKilledCopyIsTakenOver();
};

void TestSingleInstance::aSecondStartHandsItsFileToTheRunningProgram() {
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The song lives outside the program folder; fixtures::tinyMod gives its bytes.
    QTemporaryDir music;
    const QString song = music.filePath("song.mod");
    QFile file(song);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fixtures::tinyMod());
    file.close();

    Copy first;
    first.start();
    QVERIFY(first.process.waitForStarted());
    // The name is derived from the folder, so waiting on it waits for the first copy's claim.
    const QString name = SingleInstance::serviceName(first.dir.path());
    QTRY_VERIFY_WITH_TIMEOUT(Copy::owned(name), 20000);
    // The first copy of any folder takes the plain MPRIS name.
    QTRY_VERIFY_WITH_TIMEOUT(Copy::owned("org.mpris.MediaPlayer2.trevalon"), 20000);

    // The second start of the same folder, as a file manager's "Open with" runs it: a relative path.
    QProcess second;
    // The same environment means the same bus; the working directory lets "song.mod" resolve to
    // the file.
    second.setProcessEnvironment(first.process.processEnvironment());
    second.setWorkingDirectory(music.path());
    second.start(first.program(), {"song.mod"});
    // The second copy is expected to hand over and exit with code 0 by itself rather than keep
    // running.
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The first copy plays the file by its absolute path.
    QTRY_COMPARE_WITH_TIMEOUT(playingUrl("org.mpris.MediaPlayer2.trevalon"),
                              QUrl::fromLocalFile(song).toString(), 20000);
    QCOMPARE(first.process.state(), QProcess::Running);

    // A copy in another folder runs on its own, under its own MPRIS name.
    Copy other;
    other.start();
    QVERIFY(other.process.waitForStarted());
    // The plain MPRIS name is held by the first copy, so the other copy's carries ".instance" and
    // its process id, e.g. ".instance4242".
    const QString otherMpris =
        QStringLiteral("org.mpris.MediaPlayer2.trevalon.instance%1").arg(other.process.processId());
    QTRY_VERIFY_WITH_TIMEOUT(Copy::owned(otherMpris), 20000);
    QVERIFY(Copy::owned(SingleInstance::serviceName(other.dir.path())));
    QCOMPARE(other.process.state(), QProcess::Running);

    // A terminated copy exits with code 0 and gives its folder's name back.
    first.process.terminate();
    QVERIFY(first.process.waitForFinished(10000));
    QCOMPARE(first.process.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!Copy::owned(name), 10000);
}

void TestSingleInstance::claimAndHandOverInProcess() {
    // Two connections stand for two programs of one folder.
    QDBusConnection secondBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    SingleInstance running(folder.path());
    // The first claim of a folder wins; the same folder from the other connection is Second;
    // another folder is First again.
    QCOMPARE(running.claim(), SingleInstance::Role::First);
    SingleInstance later(folder.path(), secondBus);
    QCOMPARE(later.claim(), SingleInstance::Role::Second);
    SingleInstance otherFolder(elsewhere.path(), secondBus);
    QCOMPARE(otherFolder.claim(), SingleInstance::Role::First);

    // Requests before delivery starts are kept; paths that are not absolute or do not exist are dropped.
    QSignalSpy opened(&running, &SingleInstance::openRequested);
    QSignalSpy raised(&running, &SingleInstance::raiseRequested);
    const QString existing = folder.filePath("a.mp3");
    // Creates an empty file so that this path exists.
    QFile(existing).open(QIODevice::WriteOnly);
    bool answered = false;
    // handOver runs from the event loop, which QTRY_VERIFY keeps turning until it returns.
    QTimer::singleShot(0, [&] {
        answered = later.handOver({existing, "relative.mp3", folder.filePath("gone.mp3")});
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    // Requests wait for startDelivering, which then sends one raise and one open holding only the
    // existing absolute path.
    QCOMPARE(opened.size(), 0);
    running.startDelivering();
    QCOMPARE(raised.size(), 1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toStringList(), QStringList{existing});
    // Closes the named connection so it does not outlive the test.
    QDBusConnection::disconnectFromBus("second");
}

void TestSingleInstance::aSecondCopyThatCannotHandOverWritesNothing_data() {
    // Each row takes the bus away from the first copy, the second, or both.
    QTest::addColumn<bool>("firstOnBus");
    QTest::addColumn<bool>("secondOnBus");
    QTest::newRow("the first runs without a bus") << false << true;
    QTest::newRow("the second starts without a bus") << true << false;
    QTest::newRow("neither has a bus") << false << false;
}

void TestSingleInstance::aSecondCopyThatCannotHandOverWritesNothing() {
    QFETCH(bool, firstOnBus);
    QFETCH(bool, secondOnBus);
    Copy first;
    if (firstOnBus)
        first.start();
    else
        Copy::startWithoutBus(first.process, first.program(), first.process.processEnvironment());
    QVERIFY(first.process.waitForStarted());
    // Settings.ini appears during start-up, so the program has reached that point before the
    // snapshot.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(first.dir.filePath("Settings.ini")), 20000);
    QTest::qWait(1500); // past the deferred step
    const QStringList before = folderState(first.dir.path());

    QProcess second;
    if (secondOnBus) {
        second.setProcessEnvironment(first.process.processEnvironment());
        second.start(first.program(), {});
    } else {
        Copy::startWithoutBus(second, first.program(), first.process.processEnvironment());
    }
    QVERIFY(second.waitForStarted());
    QByteArray said;
    // readAllStandardError returns only new bytes, so they are gathered in said until the message
    // appears.
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("is in use by another copy"),
                             20000);
    // The message must name the running copy's process id; on failure the whole output is printed.
    QVERIFY2(said.contains(QStringLiteral("(process %1)").arg(first.process.processId()).toUtf8()),
             said.constData());
    // The message box waits for the user; by then nothing of the folder has changed.
    QTest::qWait(1500);
    // The box never closes by itself, so the copy is killed.
    second.kill();
    second.waitForFinished(10000);
    // Nothing in the folder may have changed, and the first copy must still run.
    QCOMPARE(folderState(first.dir.path()), before);
    QCOMPARE(first.process.state(), QProcess::Running);

    first.process.terminate();
    QVERIFY(first.process.waitForFinished(10000));
    QCOMPARE(first.process.exitCode(), 0);
    // A clean exit removes the lock file.
    QVERIFY(!QFile::exists(SingleInstance::lockPath(first.dir.path())));
}

void TestSingleInstance::theLockOfAKilledCopyIsTakenOver() {
    Copy first;
    // Without a bus, only the lock file can tell the copies apart.
    Copy::startWithoutBus(first.process, first.program(), first.process.processEnvironment());
    QVERIFY(first.process.waitForStarted());
    const QString settings = first.dir.filePath("Settings.ini");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 20000);
    // A kill gives the program no chance to clean up, so its lock file remains.
    first.process.kill();
    QVERIFY(first.process.waitForFinished(10000));
    QVERIFY(QFile::exists(SingleInstance::lockPath(first.dir.path())));

    // Removing Settings.ini lets its return show that the new copy got through start-up instead of
    // stopping at the old lock.
    QVERIFY(QFile::remove(settings));
    QProcess again;
    Copy::startWithoutBus(again, first.program(), first.process.processEnvironment());
    QVERIFY(again.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 20000);
    QFile lock(SingleInstance::lockPath(first.dir.path()));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The lock's first line holds the owner's process id, now the new copy's.
    QCOMPARE(lock.readLine().trimmed().toLongLong(), again.processId());
    again.terminate();
    QVERIFY(again.waitForFinished(10000));
    QCOMPARE(again.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
