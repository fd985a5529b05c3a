/*
 * Qt Test cases for the file operations layer, each run against real files in a fresh
 * QTemporaryDir. The operations under test are copy, move, rename, trash and remove through run()
 * and Job, free-name choice, name checks, the home and top-directory trash, Exec-line expansion
 * and batch rename plans. Each test builds a small tree, runs one operation, then checks the disk
 * through byte paths and POSIX calls, so names that are not valid text stay reachable. Tests that
 * trash set XDG_DATA_HOME first, so the home trash lands inside a temporary folder of their own.
 * Helpers at the top write and read files and remove trees by their raw bytes.
 */
#include "files/model/rawpath.h"
#include "files/model/renamepattern.h"
#include "platform/desktopapps.h"
#include "platform/fileoperations.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileOperations;

namespace {

// QVERIFY records a failure and returns from this helper only, so the calling test keeps running
// after a file that could not be opened.
void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Reads the whole file through its byte path, so names that are not text work. A failed open
// returns "<missing>", which no expected content equals. O_NONBLOCK makes opening a FIFO return at
// once instead of waiting for a writer.
QByteArray read(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return "<missing>";
    QByteArray data;
    // Reads in chunks of 1 << 16 = 65536 bytes on the stack.
    char buffer[1 << 16];
    ssize_t n = 0;
    // The loop ends at end of file (0) or on an error (-1). Data read before an error is kept.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    ::close(fd);
    return data;
}

// Text-path overload: QFile::encodeName gives the local 8-bit bytes of the path.
QByteArray read(const QString& path) {
    return read(QFile::encodeName(path));
}

// QTemporaryDir cannot remove names that are not valid text; our own delete can.
void removeRaw(const QTemporaryDir& dir) {
    // Remove takes an empty target. A failure fails the test with the operation's own error text.
    const Result r = run({Kind::Remove, QFile::encodeName(dir.path()), {}});
    QVERIFY2(r.ok, qPrintable(r.error));
}

// Byte path of a name inside dir. The C string is taken as UTF-8.
QByteArray raw(const QTemporaryDir& dir, const char* name) {
    return QFile::encodeName(dir.filePath(QString::fromUtf8(name)));
}

QByteArray raw(const QTemporaryDir& dir, const QString& name) {
    return QFile::encodeName(dir.filePath(name));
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
    void dotNamesAreRefused_data();
    void dotNamesAreRefused();
    void folderIntoItself();
    void crossDeviceMove();
    void specialFilesAreSkipped();
    void namesThatAreNotText_data();
    void namesThatAreNotText();
    void jobReportsProgress();
    void trash_data();
    void trash();
    void trashOnAnotherFileSystem();
    void execExpansion_data();
    void execExpansion();
    void renameInFolderNeverOverwrites();
    void batchRenameLosesNothing();
};

// Each row gives the names already present, the wanted name and the name freshName must pick. The
// counter " (n)" starts at 2 and goes before the extension. "Makefile" has no extension, and
// ".bashrc" counts as all stem, so both get it at the end. Two taken names push the counter to 3.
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
    // Each row starts from an empty folder, and freshName must return the raw path of the free
    // name in that same folder.
    QCOMPARE(freshName(raw(dir, wanted)), raw(dir, fresh));
}

void TestFileOperations::neverOverwrite_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("copy") << int(Kind::Copy);
    QTest::newRow("move") << int(Kind::Move);
    QTest::newRow("rename") << int(Kind::Rename);
}

// The target already holds "old". Each kind must put the source's content under "song (2).mp3" and
// leave the old file untouched.
void TestFileOperations::neverOverwrite() {
    QFETCH(int, kind);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("to"));
    write(dir.filePath(QStringLiteral("song.mp3")), "new");
    write(dir.filePath(QStringLiteral("to/song.mp3")), "old");
    const Result r = run({Kind(kind), raw(dir, "song.mp3"), raw(dir, "to/song.mp3")});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.target, raw(dir, "to/song (2).mp3"));
    QCOMPARE(read(dir.filePath(QStringLiteral("to/song.mp3"))), QByteArray("old"));
    QCOMPARE(read(r.target), QByteArray("new"));
    // The source remains only for Copy. Move and Rename take it away.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("song.mp3"))), Kind(kind) == Kind::Copy);
}

// dst/src already exists as a folder, so the copy is not merged into it. It lands as "dst/src
// (2)", with the tree below it copied.
void TestFileOperations::copyFolderTree() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("src/inner")));
    write(dir.filePath(QStringLiteral("src/inner/a.txt")), "a");
    QDir().mkpath(dir.filePath(QStringLiteral("dst/src")));
    const Result r = run({Kind::Copy, raw(dir, "src"), raw(dir, "dst/src")});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.target, raw(dir, "dst/src (2)"));
    QCOMPARE(read(dir.filePath(QStringLiteral("dst/src (2)/inner/a.txt"))), QByteArray("a"));
}

// Both failures must name the file involved in their error text.
void TestFileOperations::errorsNameTheFile() {
    QTemporaryDir dir;
    const Result missing = run({Kind::Copy, raw(dir, "gone.txt"), raw(dir, "x.txt")});
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.contains(QStringLiteral("gone.txt")));
    write(dir.filePath(QStringLiteral("a.txt")), "a");
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    // Owner read and execute only, so creating an entry inside "ro" fails for an ordinary user.
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    const Result denied = run({Kind::Copy, raw(dir, "a.txt"), raw(dir, "ro/a.txt")});
    if (!denied.ok) { // root may write anywhere
        QVERIFY(denied.error.contains(QStringLiteral("a.txt")));
        // Matched without its first letter, so both "Permission" and "permission" count.
        QVERIFY(denied.error.contains(QStringLiteral("ermission")));
    }
    // Write permission is given back so that QTemporaryDir can delete the folder at the end.
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A rename onto its own path succeeds and creates no "a (2).txt".
void TestFileOperations::renameToItself() {
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("a.txt")), "a");
    const Result r = run({Kind::Rename, raw(dir, "a.txt"), raw(dir, "a.txt")});
    QVERIFY(r.ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

// Each row is a name that nameProblem must reject.
void TestFileOperations::dotNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("empty") << "";
    QTest::newRow("slash") << "x/y";
}

void TestFileOperations::dotNamesAreRefused() {
    // A file called "..." renamed to ".." once landed two folders up.
    QFETCH(QString, name);
    // nameProblem returns an empty string for an acceptable name and a message otherwise.
    QVERIFY(!nameProblem(name).isEmpty());
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("a/b/x")));
    write(dir.filePath(QStringLiteral("a/b/...")), "dots");
    if (!name.contains(QLatin1Char('/'))) { // a path with a slash is a legal target for run()
        // The target is a/b/ followed by the refused name; for ".." that path resolves to a. run
        // must fail, and its message must name the source "...".
        const Result r = run({Kind::Rename, raw(dir, "a/b/..."), raw(dir, "a/b/") + QFile::encodeName(name)});
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("...")), qPrintable(r.error));
    }
    // The file stays where it was with its content. The top folder holds only "a", and "a" holds
    // only "b", so nothing was moved upwards.
    QCOMPARE(read(dir.filePath(QStringLiteral("a/b/..."))), QByteArray("dots"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"a"});
    QCOMPARE(QDir(dir.filePath(QStringLiteral("a"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"b"});
    // Three dots is an ordinary name, not a dot entry.
    QVERIFY(nameProblem(QStringLiteral("...")).isEmpty());
}

void TestFileOperations::folderIntoItself() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("f"));
    // Copying a folder into itself would recurse, so it must fail and create nothing.
    const Result r = run({Kind::Copy, raw(dir, "f"), raw(dir, "f/f")});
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
    // 3 << 20 = 3,145,728 bytes, so the move must copy real data across the file system boundary.
    write(shm.filePath(QStringLiteral("tree/sub/a.bin")), QByteArray(3 << 20, 'z'));
    const Result r = run({Kind::Move, raw(shm, "tree"), raw(home, "tree")});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(read(home.filePath(QStringLiteral("tree/sub/a.bin"))).size(), 3 << 20);
    QVERIFY(!QFile::exists(shm.filePath(QStringLiteral("tree"))));

    // A cancelled move keeps the source whole and leaves no partial copy.
    write(shm.filePath(QStringLiteral("big.bin")), QByteArray(3 << 20, 'y'));
    // The cancel flag is already set when the run starts. The progress callback ignores its
    // arguments.
    std::atomic_bool cancel{true};
    const Result c = run(
        {Kind::Move, raw(shm, "big.bin"), raw(home, "big.bin")}, [](qint64, qint64, const QString&) {},
        &cancel);
    // A move that finishes before it looks at the flag is accepted. Otherwise it must report
    // cancellation, keep the whole source and leave no file at the target.
    if (!c.ok) {
        QVERIFY(c.cancelled);
        QCOMPARE(read(shm.filePath(QStringLiteral("big.bin"))).size(), 3 << 20);
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("big.bin"))));
    }
}

void TestFileOperations::specialFilesAreSkipped() {
    // Copying a folder that held a FIFO used to block for ever in open().
    QTemporaryDir dir;
    QTemporaryDir shm(QStringLiteral("/dev/shm/trevalon-XXXXXX"));
    const QByteArray fifo = raw(dir, "music/pipe");
    QDir().mkpath(dir.filePath(QStringLiteral("music")));
    write(dir.filePath(QStringLiteral("music/a.mp3")), "song");
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);

    // A direct copy of the FIFO is requested as well as a copy of the folder that holds it.
    QList<Request> requests{{Kind::Copy, raw(dir, "music"), raw(dir, "copy")},
                            {Kind::Copy, fifo, raw(dir, "pipe copy")}};
    if (shm.isValid()) // across file systems a move copies; the FIFO must stay behind, not vanish
        requests.append({Kind::Move, raw(dir, "music"), raw(shm, "music")});
    // The Job runs its requests off the test's thread. The loop below pumps events for up to 20000
    // ms, 50 ms at a time, until it finishes.
    Job job(requests);
    job.start();
    QDeadlineTimer deadline(20000);
    while (!job.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!job.isFinished()) { // release the stuck reader so that the test can end
        ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
        QTRY_VERIFY(job.isFinished());
        QFAIL("copying a FIFO blocked");
    }
    // Results come in request order: 0 the folder copy, 1 the direct FIFO copy, 2 the move.
    const Result& folder = job.results().at(0);
    QVERIFY2(folder.ok, qPrintable(folder.error));
    // skipped lists the raw paths of the special files left out, while the folder copy as a whole
    // still counts as ok.
    QCOMPARE(folder.skipped, QList<QByteArray>{fifo});
    QCOMPARE(read(dir.filePath(QStringLiteral("copy/a.mp3"))), QByteArray("song"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("copy/pipe"))));
    QCOMPARE(job.results().at(1).skipped, QList<QByteArray>{fifo});
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pipe copy"))));
    if (shm.isValid()) {
        const Result& moved = job.results().at(2);
        QVERIFY2(moved.ok, qPrintable(moved.error));
        QCOMPARE(read(shm.filePath(QStringLiteral("music/a.mp3"))), QByteArray("song"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("music/a.mp3"))));
        // lstat looks at the entry itself, and S_ISFIFO confirms a pipe is still at the source
        // path after the move.
        struct stat st {};
        QVERIFY(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

void TestFileOperations::namesThatAreNotText_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("copy") << int(Kind::Copy);
    QTest::newRow("move") << int(Kind::Move);
    QTest::newRow("rename") << int(Kind::Rename);
    QTest::newRow("trash") << int(Kind::Trash);
}

void TestFileOperations::namesThatAreNotText() {
    // The text of such a name shows replacement characters and finds no file; the bytes do.
    QFETCH(int, kind);
    QTemporaryDir data;
    // Points the home trash into a folder of this test, so the Trash row lands in data/Trash.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("to"));
    const QByteArray name("\xff\xfe.bin");
    const QByteArray source = QFile::encodeName(dir.path()) + '/' + name;
    ::close(::open(source.constData(), O_CREAT | O_WRONLY, 0644));
    // For Trash the target argument is ignored by the check below: the item lands in the home
    // trash.
    const Result r = run({Kind(kind), source, raw(dir, "to/") + name});
    QVERIFY2(r.ok, qPrintable(r.error));
    // No other file has this name, so the trash keeps the bytes unchanged under Trash/files.
    QCOMPARE(r.target, Kind(kind) == Kind::Trash ? QFile::encodeName(data.path()) + "/Trash/files/" + name
                                                 : raw(dir, "to/") + name);
    struct stat st {};
    QVERIFY(::lstat(r.target.constData(), &st) == 0);
    // The source survives only for Copy.
    QCOMPARE(::lstat(source.constData(), &st) == 0, Kind(kind) == Kind::Copy);
    // displayPath is the text shown to the user; each of the two leading bytes shows as U+FFFD.
    QVERIFY(displayPath(source).endsWith(QStringLiteral("\uFFFD\uFFFD.bin")));
    // dir still holds "to" with its contents, and data holds the trash.
    removeRaw(dir);
    removeRaw(data);
}

// Two requests in one Job. The first copies onto an existing b.bin, and the second names a missing
// source. The failure does not stop the job, and each request gets a result.
void TestFileOperations::jobReportsProgress() {
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("a.bin")), QByteArray(2 << 20, 'a'));
    write(dir.filePath(QStringLiteral("b.bin")), "b");
    Job job({{Kind::Copy, raw(dir, "a.bin"), raw(dir, "b.bin")},
             {Kind::Copy, raw(dir, "missing"), raw(dir, "c")}});
    qint64 last = 0;
    // Keeps only the latest bytes-done value and ignores the total.
    connect(&job, &Job::progress, this, [&last](qint64 done, qint64) { last = done; });
    job.start();
    QTRY_VERIFY(job.isFinished());
    QCOMPARE(job.results().size(), 2);
    QVERIFY(job.results().at(0).ok);
    QCOMPARE(job.results().at(0).target, raw(dir, "b (2).bin"));
    QVERIFY(!job.results().at(1).ok);
    // 2 << 20 = 2,097,152, the size of a.bin. The missing source adds nothing to the count.
    QCOMPARE(last, qint64(2 << 20));
}

void TestFileOperations::trash_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << QByteArray("doomed file.txt");
    QTest::newRow("percent and newline") << QByteArray("50% off\nnow#.mp3");
    // Its .trashinfo name would pass the 255-byte limit: Qt's own trash looped for ever on it.
    QTest::newRow("246 bytes") << QByteArray(242, 'x') + ".mp3";
    // 123 × U+00E9 is 246 bytes in UTF-8, as long as the row above. Every character is two bytes,
    // so a shortened name must not split one.
    QTest::newRow("123 e-acute") << QString(123, QChar(0xE9)).toUtf8();
    QTest::newRow("not text") << QByteArray("\xff\xfe.bin");
}

void TestFileOperations::trash() {
    QFETCH(QByteArray, name);
    QTemporaryDir data;
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray trash = QFile::encodeName(data.path()) + "/Trash";
    QSet<QByteArray> trashed;
    // Twice the same name: each gets a name of its own in the trash, short enough for its .trashinfo.
    for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        // The file is written through its byte path, which the QFile-based write helper cannot
        // reach for the "not text" row.
        QVERIFY(fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size());
        ::close(fd);
        const Trash::Result r = Trash::moveToTrash(path);
        QCOMPARE(int(r.outcome), int(Trash::Outcome::Trashed));
        struct stat st {};
        QVERIFY(::lstat(path.constData(), &st) != 0);
        QVERIFY(r.trashedAs.startsWith(trash + "/files/"));
        QCOMPARE(read(r.trashedAs), content);
        // trash.size() + 7 skips "/files/" to leave the bare name the item has in the trash.
        const QByteArray trashName = r.trashedAs.mid(trash.size() + 7);
        // The name plus ".trashinfo" (10 bytes) must fit the 255-byte limit, so a 246-byte name
        // has to be cut to at most 245.
        QVERIFY(trashName.size() + 10 <= 255);
        // A shortened name must still be valid UTF-8 when the original was. The row that starts
        // with byte 0xff is exempt.
        QVERIFY(QString::fromUtf8(trashName).toUtf8() == trashName || name.startsWith('\xff'));
        trashed.insert(trashName);
        // Restorable: the .trashinfo names the original path, percent-encoded byte for byte.
        const QByteArray info = read(trash + "/info/" + trashName + ".trashinfo");
        QVERIFY2(info.startsWith("[Trash Info]\nPath="), info.constData());
        // 18 is the length of "[Trash Info]\nPath=" (12 + 1 + 5). The value runs up to the next
        // line break.
        const QByteArray encoded = info.mid(18, info.indexOf('\n', 18) - 18);
        // Spaces and line breaks in the path must appear only percent-encoded.
        QVERIFY(!encoded.contains(' ') && !encoded.contains('\n'));
        QCOMPARE(QByteArray::fromPercentEncoding(encoded), path);
        // DeletionDate must be the last line, in the form YYYY-MM-DDThh:mm:ss.
        QVERIFY(
            QRegularExpression(QStringLiteral("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))
                .match(QString::fromLatin1(info))
                .hasMatch());
    }
    QCOMPARE(trashed.size(), 2);

    // The path is gone by now. The call fails with the system's "No such file" text, and noTrash
    // stays false because a trash was available.
    const Result gone = run({Kind::Trash, folder + '/' + name, {}});
    QVERIFY(!gone.ok && !gone.noTrash);
    QVERIFY(gone.error.contains(QStringLiteral("No such file")));
    removeRaw(data);
}

void TestFileOperations::trashOnAnotherFileSystem() {
    // Where the home trash lives on another file system, the item goes to $topdir/.Trash-$uid.
    QTemporaryDir data;
    QTemporaryDir shm(QStringLiteral("/dev/shm/trevalon-XXXXXX"));
    struct stat a {
    }, b{};
    // Two different st_dev values mean /dev/shm and the data folder are on different file systems.
    // Otherwise the home trash would serve, and the test is skipped.
    if (!shm.isValid() || ::stat("/dev/shm", &a) != 0 ||
        ::stat(QFile::encodeName(data.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        QSKIP("no second file system");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    write(shm.filePath(QStringLiteral("a.txt")), "a");
    const QByteArray top = "/dev/shm";
    // For example /dev/shm/.Trash-1000 for uid 1000.
    const QByteArray own = top + "/.Trash-" + QByteArray::number(::getuid());
    const bool existed = QFileInfo::exists(QFile::decodeName(own));
    // The planted-link case runs only when no such trash exists, so a real one is never replaced.
    if (!existed) {
        // A link planted as the top-directory trash is never followed.
        QTemporaryDir elsewhere;
        // own becomes a symlink to an empty temporary folder. moveToTrash must refuse it with
        // NoTrash, leave the file in place and write nothing into that folder.
        QVERIFY(::symlink(QFile::encodeName(elsewhere.path()).constData(), own.constData()) == 0);
        const Trash::Result planted = Trash::moveToTrash(raw(shm, "a.txt"));
        ::unlink(own.constData());
        QCOMPARE(int(planted.outcome), int(Trash::Outcome::NoTrash));
        QCOMPARE(read(shm.filePath(QStringLiteral("a.txt"))), QByteArray("a"));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }
    const Trash::Result r = Trash::moveToTrash(raw(shm, "a.txt"));
    QCOMPARE(int(r.outcome), int(Trash::Outcome::Trashed));
    QVERIFY2(r.trashedAs.startsWith(top + "/.Trash"), r.trashedAs.constData());
    // The trash root is everything before "/files/" in the trashed path.
    const QByteArray trash = r.trashedAs.left(r.trashedAs.indexOf("/files/"));
    const QByteArray infoPath = trash + "/info/" + r.trashedAs.mid(trash.size() + 7) + ".trashinfo";
    // Relative to the top directory, as the freedesktop.org Trash standard asks there.
    QVERIFY(read(infoPath).contains("\nPath=" + raw(shm, "a.txt").mid(top.size() + 1) + '\n'));
    QFile::remove(QFile::decodeName(r.trashedAs));
    QFile::remove(QFile::decodeName(infoPath));
    // rmdir fails on a folder that is not empty, so only folders this test emptied are removed,
    // innermost first.
    if (!existed) // only when empty: another run may be using it meanwhile
        for (const QByteArray& folder : {own + "/files", own + "/info", own})
            ::rmdir(folder.constData());
}

void TestFileOperations::execExpansion_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("args");
    // Space, semicolon, $(...) and % must all reach the program inside one argument, with nothing
    // run by a shell.
    const QString f = QStringLiteral("/tmp/a b;$(rm -rf x) 100%.txt");
    QTest::newRow("file") << "gedit %f" << QStringList{"gedit", f};
    QTest::newRow("files") << "vlc --started %F" << QStringList{"vlc", "--started", f};
    // For %u the path becomes a file URL: the space is encoded as %20 and % as %25.
    QTest::newRow("url") << "app %u" << QStringList{"app", "file:///tmp/a%20b;$(rm%20-rf%20x)%20100%25.txt"};
    QTest::newRow("quoted program") << "\"/opt/My App/run\" %f" << QStringList{"/opt/My App/run", f};
    QTest::newRow("escaped in quotes") << "sh \"a\\\"b\" %f" << QStringList{"sh", "a\"b", f};
    QTest::newRow("percent literal") << "app 100%% %f" << QStringList{"app", "100%", f};
    QTest::newRow("deprecated dropped") << "app %d %f" << QStringList{"app", f};
    QTest::newRow("caption") << "app --name=%c %f" << QStringList{"app", "--name=Viewer", f};
    // An unbalanced quote makes the whole Exec line yield an empty argument list.
    QTest::newRow("unbalanced quote") << "app \"x %f" << QStringList{};
}

void TestFileOperations::execExpansion() {
    QFETCH(QString, exec);
    QFETCH(QStringList, args);
    DesktopApps::App app;
    // The name is what %c expands to.
    app.name = QStringLiteral("Viewer");
    app.exec = exec;
    QCOMPARE(DesktopApps::expandExec(app, {QStringLiteral("/tmp/a b;$(rm -rf x) 100%.txt")}), args);
}

void TestFileOperations::renameInFolderNeverOverwrites() {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    write(dir.path() + QStringLiteral("/a"), "A");
    write(dir.path() + QStringLiteral("/b"), "B");
    // renameInFolder takes a folder and two bare names as bytes. It returns an empty string on
    // success and a message otherwise. Here "b" exists, so the call is refused and both contents
    // are unchanged.
    QCOMPARE(renameInFolder(d, "a", "b"),
             QStringLiteral("Could not rename \"a\" to \"b\": an item with the new name already exists"));
    QCOMPARE(read(d + "/a"), QByteArray("A"));
    QCOMPARE(read(d + "/b"), QByteArray("B"));
    QVERIFY(renameInFolder(d, "gone", "c").contains(QLatin1String("No such file")));
    // 300 bytes is past the usual 255-byte limit for a single name, so the system's length error
    // comes back.
    QVERIFY(renameInFolder(d, "a", QByteArray(300, 'n')).contains(QLatin1String("File name too long")));
    // A new name containing a slash is refused with its own message before any rename.
    QVERIFY(renameInFolder(d, "a", "../a").contains(QLatin1String("cannot contain")));
    QCOMPARE(read(d + "/a"), QByteArray("A"));

    // Names with a line break and bytes that are not text; a link is renamed itself, its target stays.
    const QByteArray odd = "line\nbreak \xff\xfe";
    QCOMPARE(renameInFolder(d, "a", odd), QString());
    QCOMPARE(read(d + '/' + odd), QByteArray("A"));
    QVERIFY(::symlink("b", (d + "/link").constData()) == 0);
    QCOMPARE(renameInFolder(d, "link", "link2"), QString());
    QCOMPARE(read(d + "/b"), QByteArray("B"));
    char target[16] = {};
    // readlink writes no terminator. The buffer was zeroed and the size passed is one less, so the
    // target reads as the one byte "b".
    QCOMPARE(::readlink((d + "/link2").constData(), target, sizeof target - 1), ssize_t(1));
    QCOMPARE(QByteArray(target), QByteArray("b"));
    // A dangling link is an item too: nothing is renamed over it.
    QVERIFY(::symlink("nowhere", (d + "/dangling").constData()) == 0);
    // lstat finds the dangling link even though its target is missing, so "dangling" counts as
    // taken.
    QVERIFY(!renameInFolder(d, "b", "dangling").isEmpty());
    QCOMPARE(read(d + "/b"), QByteArray("B"));
    // The folder holds a name that is not text.
    removeRaw(dir);
}

// Random batches over a few names that collide often: a plan is either refused with every file as it
// was, or carried out with every file's content under its new name and nothing lost or overwritten.
void TestFileOperations::batchRenameLosesNothing() {
    // A fixed seed makes the 300 rounds the same on every run.
    QRandomGenerator random(20);
    // The pool holds names that the patterns can also produce, plus a hidden one, so new names
    // often clash with files already present.
    const QByteArrayList pool{"n1", "n2", "n3", "n1.t", "n2.t", "x1", "x2.t", "n0", ".n1"};
    int refused = 0;
    int done = 0;
    for (int round = 0; round < 300; ++round) {
        QTemporaryDir dir;
        const QByteArray d = QFile::encodeName(dir.path());
        QMap<QByteArray, QByteArray> before; // name -> content
        for (const QByteArray& name : pool)
            if (random.bounded(3) != 0)
                before.insert(name, "content of " + name);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            write(QFile::decodeName(d + '/' + it.key()), it.value());
        QList<QByteArray> batch;
        for (const QByteArray& name : before.keys())
            if (random.bounded(2) == 0)
                batch.append(d + '/' + name);
        if (batch.size() < 2)
            continue;
        RenamePattern pattern;
        pattern.newName = random.bounded(2) ? QStringLiteral("n") : QStringLiteral("x");
        pattern.second = {random.bounded(4) != 0, random.bounded(4), random.bounded(-1, 3)};
        pattern.first = {random.bounded(4) == 0, random.bounded(2), random.bounded(2)};
        pattern.keepFileName = random.bounded(4) == 0;
        pattern.keepExtension = random.bounded(3) != 0;
        pattern.extension = QStringLiteral("t");
        // A plan either carries a refusal and no steps, or steps that must all succeed when run in
        // order.
        const RenamePlan plan = RenamePlan::make(batch, pattern);
        if (plan.refusal.isEmpty()) {
            ++done;
            for (const RenamePlan::Step& step : plan.steps)
                QCOMPARE(renameInFolder(step.folder, step.from, step.to), QString());
        } else {
            ++refused;
            QVERIFY(plan.steps.isEmpty());
        }
        // All old names of the batch are removed first and new ones added after. Files swapping
        // names within the batch are allowed, but a clash with an untouched file or between two
        // new names fails at the check below.
        QMap<QByteArray, QByteArray> expected = before;
        if (plan.refusal.isEmpty()) {
            for (qsizetype i = 0; i < batch.size(); ++i)
                expected.remove(RawPath::fileName(batch[i]));
            for (qsizetype i = 0; i < batch.size(); ++i) {
                const QByteArray name = RawPath::fileName(batch[i]);
                // nameFor takes the file's index in batch order, the same order the plan was made
                // from.
                const QByteArray newName = pattern.nameFor(name, i);
                QVERIFY2(!expected.contains(newName), newName.constData());
                expected.insert(newName, before.value(name));
            }
        }
        QMap<QByteArray, QByteArray> after;
        // Hidden is listed so that ".n1" is compared too. The map comparison checks both names and
        // contents.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            after.insert(QFile::encodeName(name),
                         read(QFile::encodeName(dir.path() + QLatin1Char('/') + name)));
        QCOMPARE(after, expected);
    }
    // The random batches reach both outcomes.
    QVERIFY(refused > 20);
    QVERIFY(done > 20);
}

QTEST_GUILESS_MAIN(TestFileOperations)
#include "test_file_operations.moc"
