#include "../support/fake_notifications.h"
#include "../support/main_key_order.h"
#include "core/settingsstore.h"
#include "core/textfile.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// A copy of the program in `folder`; with `quiet`, both of its folders exist, so start-up asks nothing.
bool install(const QString& folder, bool quiet) {
    if (!QFile::copy(TREVALON_EXECUTABLE, folder + "/trevalon-player"))
        return false;
    return !quiet || (QDir(folder).mkdir("Screenshots") && QDir(folder).mkdir("Playlists"));
}

bool start(QProcess& process, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(folder + "/trevalon-player", {});
    return process.waitForStarted();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Runs a copy of the real program in its own folder and ends it the way the system does.
class TestShutdownSignal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void terminationSavesEveryKey_data();
    void terminationSavesEveryKey();
    void terminationDuringAStartUpBoxEndsTheProgram();
    void terminationBeforeThePlaylistLoadedKeepsIt();
    void failedSaveDuringTerminationIsReportedAndTheProgramEnds();
};

void TestShutdownSignal::terminationSavesEveryKey_data() {
    QTest::addColumn<bool>("interrupt");
    QTest::newRow("SIGTERM") << false;
    QTest::newRow("SIGINT") << true;
}

void TestShutdownSignal::terminationSavesEveryKey() {
    QFETCH(bool, interrupt);
    QTemporaryDir dir;
    QVERIFY(install(dir.path(), true));
    QProcess process;
    QVERIFY(start(process, dir.path()));
    const QString settings = dir.filePath("Settings.ini");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 10000);
    QTest::qWait(1500); // past the deferred step
    ::kill(pid_t(process.processId()), interrupt ? SIGINT : SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    const SettingsStore store = SettingsStore::open(settings);
    const QStringList expected = mainKeyOrder(false);
    QCOMPARE(store.keys(u"Main"), expected);
    QCOMPARE(store.readInt(u"Main", u"ProgramWidth", 0), 1050);
    QCOMPARE(store.readInt(u"Playlists", u"Main", 99), -1);
}

void TestShutdownSignal::terminationDuringAStartUpBoxEndsTheProgram() {
    QTemporaryDir dir;
    // A fresh folder: start-up waits on "Screenshots folder has been created." before any window exists.
    QVERIFY(install(dir.path(), false));
    QProcess process;
    QVERIFY(start(process, dir.path()));
    QTRY_VERIFY_WITH_TIMEOUT(QDir(dir.filePath("Screenshots")).exists(), 10000);
    QTest::qWait(500);
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
}

void TestShutdownSignal::terminationBeforeThePlaylistLoadedKeepsIt() {
    QTemporaryDir dir;
    QVERIFY(install(dir.path(), true));
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines.append(QStringLiteral("0/music/%1.mp3").arg(i));
    lines.append("0The end of Playlist");
    const QString playlist = dir.filePath("Playlists/Main");
    QVERIFY(TextFile::writeLines(playlist, lines));
    const QByteArray before = readBytes(playlist);

    QProcess process;
    QVERIFY(start(process, dir.path()));
    // Settings.ini is written at the end of start-up, a second before the deferred step loads the list.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("Settings.ini")), 10000);
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(readBytes(playlist) == before);
}

void TestShutdownSignal::failedSaveDuringTerminationIsReportedAndTheProgramEnds() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), "the test runs on a private session bus");
    FakeNotifications notifications;
    QVERIFY(notifications.serveOn(bus));

    QTemporaryDir dir;
    QVERIFY(install(dir.path(), true));
    // The current playlist is a link to a file outside the program's own: it may be read, never written.
    QVERIFY(TextFile::writeLines(dir.filePath("elsewhere.txt"), {"0/music/a.mp3", "0The end of Playlist"}));
    const QByteArray before = TextFile::encode("0/music/a.mp3\r\n0The end of Playlist\r\n");
    QVERIFY(QFile::link(dir.filePath("elsewhere.txt"), dir.filePath("Playlists/Main")));

    QProcess process;
    QVERIFY(start(process, dir.path()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("Settings.ini")), 10000);
    QTest::qWait(1500); // past the deferred step, which loads the playlist
    ::kill(pid_t(process.processId()), SIGTERM);
    // The event loop must run meanwhile: the program waits for the notification service's answer.
    QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 15000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);

    const QString link = QDir::toNativeSeparators(dir.filePath("Playlists/Main"));
    const QString stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(stderrText.contains("Could not save the playlist") && stderrText.contains(link),
             qPrintable(stderrText));
    QVERIFY2(std::any_of(notifications.texts.begin(), notifications.texts.end(),
                         [&link](const QString& t) { return t.contains(link); }),
             qPrintable(notifications.texts.join("; ")));
    QCOMPARE(readBytes(dir.filePath("elsewhere.txt")), before);
    QVERIFY(QFileInfo(dir.filePath("Playlists/Main")).isSymLink());
}

QTEST_GUILESS_MAIN(TestShutdownSignal)
#include "test_shutdown_signal.moc"
