#include "../support/fake_notifications.h"
// The real program's first start on an X display: it says once which global hotkeys it holds.
#include "core/settingsstore.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Copies the executable named by TREVALON_EXECUTABLE and creates both folders, so the start asks
// nothing; the && chain stops at the first step that fails.
bool install(const QString& folder) {
    return QFile::copy(TREVALON_EXECUTABLE, folder + "/trevalon-player") &&
           QDir(folder).mkdir("Screenshots") && QDir(folder).mkdir("Playlists");
}

// Forces the xcb platform plugin through the environment, so the program runs on the X display
// whatever platform the test's own environment names.
bool start(QProcess& process, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(env);
    process.start(folder + "/trevalon-player", {});
    return process.waitForStarted();
}

// Ends the program with SIGTERM, as a session would; it passes only on a normal exit within 15
// seconds, so a crash on the signal fails the test.
bool stop(QProcess& process) {
    ::kill(pid_t(process.processId()), SIGTERM);
    return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit;
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hotkeysAreAnnouncedOnce();
};

void TestFirstStart::hotkeysAreAnnouncedOnce() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), "the test runs on a private session bus");
    FakeNotifications notifications;
    QVERIFY(notifications.serveOn(bus));

    QTemporaryDir dir;
    QVERIFY(install(dir.path()));
    QProcess first;
    QVERIFY(start(first, dir.path()));
    // Polls for up to 15 seconds until exactly one recorded text mentions the hotkeys.
    QTRY_COMPARE_WITH_TIMEOUT(notifications.texts.filter("Global hotkeys").size(), 1, 15000);
    const QString notice = notifications.texts.filter("Global hotkeys").first();
    for (const char* key :
         {"Ctrl+D", "Ctrl+P", "Ctrl+S", "Ctrl+N", "Ctrl+B", "Ctrl+1", "Ctrl+Num +", "Ctrl+Num -", "Ctrl+Z"})
        QVERIFY2(notice.contains(QLatin1String(key)), qPrintable(notice));
    QVERIFY2(notice.contains("turn off \"Global hotkeys\" in Settings"), qPrintable(notice));
    // Recorded at once: a program that is killed now does not say it again.
    QVERIFY(
        SettingsStore::open(dir.filePath("Settings.ini")).readBool(u"Main", u"HotkeysNoticeShown", false));
    QVERIFY(stop(first));

    QProcess second;
    QVERIFY(start(second, dir.path()));
    QTest::qWait(3000); // past the deferred step of the second start, answering the bus meanwhile
    QCOMPARE(second.state(), QProcess::Running);
    // The second start sent nothing more: the count is still the one from the first run.
    QCOMPARE(notifications.texts.filter("Global hotkeys").size(), 1);
    QVERIFY(stop(second));
}

QTEST_GUILESS_MAIN(TestFirstStart)
#include "test_first_start.moc"
