#include "platform/desktopapps.h"
#include "platform/fileoperations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace FileOperations;

namespace {

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestFileOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshNames_data();
    void freshNames();
    void neverOverwrite_data();
    void neverOverwrite();
    void copyFolderTree();
    void errorsNameTheFile();
    void renameToItself();
    void folderIntoItself();
    void crossDeviceMove();
    void jobReportsProgress();
    void trash();
    void execExpansion_data();
    void execExpansion();
};

void TestFileOperations::freshNames_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("fresh");
    QTest::newRow("free") << QStringList{} << "a.txt"
                          << "a.txt";
    QTest::newRow("taken") << QStringList{"a.txt"} << "a.txt"
                           << "a (2).txt";
    QTest::newRow("two taken") << QStringList{"a.txt", "a (2).txt"} << "a.txt"
                               << "a (3).txt";
    QTest::newRow("no extension") << QStringList{"Makefile"} << "Makefile"
                                  << "Makefile (2)";
    QTest::newRow("hidden") << QStringList{".bashrc"} << ".bashrc"
                            << ".bashrc (2)";
    QTest::newRow("spaces and percent") << QStringList{"50% off.mp3"} << "50% off.mp3"
                                        << "50% off (2).mp3";
}

void TestFileOperations::freshNames() {
    QFETCH(QStringList, existing);
    QFETCH(QString, wanted);
    QFETCH(QString, fresh);
    QTemporaryDir dir;
    for (const QString& n : existing)
        write(dir.filePath(n), "x");
    QCOMPARE(freshName(dir.filePath(wanted)), dir.filePath(fresh));
}

void TestFileOperations::neverOverwrite_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("copy") << int(Kind::Copy);
    QTest::newRow("move") << int(Kind::Move);
    QTest::newRow("rename") << int(Kind::Rename);
}

void TestFileOperations::neverOverwrite() {
    QFETCH(int, kind);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("to"));
    write(dir.filePath(QStringLiteral("song.mp3")), "new");
    write(dir.filePath(QStringLiteral("to/song.mp3")), "old");
    const Result r = run(
        {Kind(kind), dir.filePath(QStringLiteral("song.mp3")), dir.filePath(QStringLiteral("to/song.mp3"))});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.target, dir.filePath(QStringLiteral("to/song (2).mp3")));
    QCOMPARE(read(dir.filePath(QStringLiteral("to/song.mp3"))), QByteArray("old"));
    QCOMPARE(read(r.target), QByteArray("new"));
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("song.mp3"))), Kind(kind) == Kind::Copy);
}

void TestFileOperations::copyFolderTree() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("src/inner")));
    write(dir.filePath(QStringLiteral("src/inner/a.txt")), "a");
    QDir().mkpath(dir.filePath(QStringLiteral("dst/src")));
    const Result r =
        run({Kind::Copy, dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("dst/src"))});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.target, dir.filePath(QStringLiteral("dst/src (2)")));
    QCOMPARE(read(dir.filePath(QStringLiteral("dst/src (2)/inner/a.txt"))), QByteArray("a"));
}

void TestFileOperations::errorsNameTheFile() {
    QTemporaryDir dir;
    const Result missing =
        run({Kind::Copy, dir.filePath(QStringLiteral("gone.txt")), dir.filePath(QStringLiteral("x.txt"))});
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.contains(QStringLiteral("gone.txt")));
    write(dir.filePath(QStringLiteral("a.txt")), "a");
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    const Result denied =
        run({Kind::Copy, dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("ro/a.txt"))});
    if (!denied.ok) { // root may write anywhere
        QVERIFY(denied.error.contains(QStringLiteral("a.txt")));
        QVERIFY(denied.error.contains(QStringLiteral("ermission")));
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFileOperations::renameToItself() {
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("a.txt")), "a");
    const Result r =
        run({Kind::Rename, dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("a.txt"))});
    QVERIFY(r.ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

void TestFileOperations::folderIntoItself() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("f"));
    const Result r =
        run({Kind::Copy, dir.filePath(QStringLiteral("f")), dir.filePath(QStringLiteral("f/f"))});
    QVERIFY(!r.ok);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("f/f"))));
}

void TestFileOperations::crossDeviceMove() {
    // /dev/shm is a separate file system on most machines; skip where it is not.
    QTemporaryDir shm(QStringLiteral("/dev/shm/trevalon-XXXXXX"));
    QTemporaryDir home;
    if (!shm.isValid())
        QSKIP("no /dev/shm");
    QDir().mkpath(shm.filePath(QStringLiteral("tree/sub")));
    write(shm.filePath(QStringLiteral("tree/sub/a.bin")), QByteArray(3 << 20, 'z'));
    const Result r =
        run({Kind::Move, shm.filePath(QStringLiteral("tree")), home.filePath(QStringLiteral("tree"))});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(read(home.filePath(QStringLiteral("tree/sub/a.bin"))).size(), 3 << 20);
    QVERIFY(!QFile::exists(shm.filePath(QStringLiteral("tree"))));

    // A cancelled move keeps the source whole and leaves no partial copy.
    write(shm.filePath(QStringLiteral("big.bin")), QByteArray(3 << 20, 'y'));
    std::atomic_bool cancel{true};
    const Result c = run(
        {Kind::Move, shm.filePath(QStringLiteral("big.bin")), home.filePath(QStringLiteral("big.bin"))},
        [](qint64, qint64, const QString&) {}, &cancel);
    if (!c.ok) {
        QVERIFY(c.cancelled);
        QCOMPARE(read(shm.filePath(QStringLiteral("big.bin"))).size(), 3 << 20);
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("big.bin"))));
    }
}

void TestFileOperations::jobReportsProgress() {
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("a.bin")), QByteArray(2 << 20, 'a'));
    write(dir.filePath(QStringLiteral("b.bin")), "b");
    Job job({{Kind::Copy, dir.filePath(QStringLiteral("a.bin")), dir.filePath(QStringLiteral("b.bin"))},
             {Kind::Copy, dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("c"))}});
    qint64 last = 0;
    connect(&job, &Job::progress, this, [&last](qint64 done, qint64) { last = done; });
    job.start();
    QTRY_VERIFY(job.isFinished());
    QCOMPARE(job.results().size(), 2);
    QVERIFY(job.results().at(0).ok);
    QCOMPARE(job.results().at(0).target, dir.filePath(QStringLiteral("b (2).bin")));
    QVERIFY(!job.results().at(1).ok);
    QCOMPARE(last, qint64(2 << 20));
}

void TestFileOperations::trash() {
    QTemporaryDir data;
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString file = dir.filePath(QStringLiteral("doomed file.txt"));
    write(file, "keep me");
    QString error;
    const TrashResult r = moveToTrash(file, &error);
    QCOMPARE(int(r), int(TrashResult::Trashed));
    QVERIFY(!QFile::exists(file));
    // Restorable: the file and its .trashinfo are in the trash.
    QCOMPARE(read(data.path() + QStringLiteral("/Trash/files/doomed file.txt")), QByteArray("keep me"));
    QVERIFY(read(data.path() + QStringLiteral("/Trash/info/doomed file.txt.trashinfo")).contains("Path="));
    QCOMPARE(int(moveToTrash(file, &error)), int(TrashResult::Failed));
    QVERIFY(error.contains(QStringLiteral("doomed file.txt")));
}

void TestFileOperations::execExpansion_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("args");
    const QString f = QStringLiteral("/tmp/a b;$(rm -rf x) 100%.txt");
    QTest::newRow("file") << "gedit %f" << QStringList{"gedit", f};
    QTest::newRow("files") << "vlc --started %F" << QStringList{"vlc", "--started", f};
    QTest::newRow("url") << "app %u" << QStringList{"app", "file:///tmp/a%20b;$(rm%20-rf%20x)%20100%25.txt"};
    QTest::newRow("quoted program") << "\"/opt/My App/run\" %f" << QStringList{"/opt/My App/run", f};
    QTest::newRow("escaped in quotes") << "sh \"a\\\"b\" %f" << QStringList{"sh", "a\"b", f};
    QTest::newRow("percent literal") << "app 100%% %f" << QStringList{"app", "100%", f};
    QTest::newRow("deprecated dropped") << "app %d %f" << QStringList{"app", f};
    QTest::newRow("caption") << "app --name=%c %f" << QStringList{"app", "--name=Viewer", f};
    QTest::newRow("unbalanced quote") << "app \"x %f" << QStringList{};
}

void TestFileOperations::execExpansion() {
    QFETCH(QString, exec);
    QFETCH(QStringList, args);
    DesktopApps::App app;
    app.name = QStringLiteral("Viewer");
    app.exec = exec;
    QCOMPARE(DesktopApps::expandExec(app, {QStringLiteral("/tmp/a b;$(rm -rf x) 100%.txt")}), args);
}

QTEST_GUILESS_MAIN(TestFileOperations)
#include "test_file_operations.moc"
