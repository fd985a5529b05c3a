#include "core/settingsstore.h"
#include "main_key_order.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Runs a copy of the real program in its own folder and ends it the way the system does.
class TestShutdownSignal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void terminationSavesEveryKey_data();
    void terminationSavesEveryKey();
    void terminationDuringAStartUpBoxEndsTheProgram();
};

void TestShutdownSignal::terminationSavesEveryKey_data() {
    QTest::addColumn<bool>("interrupt");
    QTest::newRow("SIGTERM") << false;
    QTest::newRow("SIGINT") << true;
}

void TestShutdownSignal::terminationSavesEveryKey() {
    QFETCH(bool, interrupt);
    QTemporaryDir dir;
    const QString program = dir.filePath("trevalon-player");
    QVERIFY(QFile::copy(TREVALON_EXECUTABLE, program));
    // With both folders present start-up asks nothing, so no box waits for an answer.
    QVERIFY(QDir(dir.path()).mkdir("Screenshots"));
    QVERIFY(QDir(dir.path()).mkdir("Playlists"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(program, {});
    QVERIFY(process.waitForStarted());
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
    const QString program = dir.filePath("trevalon-player");
    QVERIFY(QFile::copy(TREVALON_EXECUTABLE, program));
    // A fresh folder: start-up waits on "Screenshots folder has been created." before any window exists.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QDir(dir.filePath("Screenshots")).exists(), 10000);
    QTest::qWait(500);
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
}

QTEST_GUILESS_MAIN(TestShutdownSignal)
#include "test_shutdown_signal.moc"
