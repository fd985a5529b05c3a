/*
 * Checks that TextFile and SettingsStore leave an existing file exactly as it was when a write
 * cannot finish, whether because the disk is full or because a file-size limit is hit. It also
 * checks that a write through a link to a device, a FIFO, a file outside the link's folder or
 * nothing is refused, while a link to a file beside it is followed, and that reads take only
 * regular files up to a size cap. Finally it checks that line breaks in keys and values never
 * reach the file. Disk-full cases mount a 64 KB tmpfs over a temporary folder and are skipped
 * where mounting is not allowed. The size-limit case lowers RLIMIT_FSIZE instead, and a scope
 * guard undoes the mount or the limit even when a check fails.
 */
#include "core/mainsettings.h"
#include "core/settingsstore.h"
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A missing or unreadable file reads as empty bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A tmpfs of a few blocks mounted on `dir`, filled up to the last byte but `leaveFree`, with `old` in a
// file `name` written before it filled. False when this machine does not let the test mount.
bool mountFullTmpfs(const QString& dir, const QString& name, const QByteArray& old, qint64 leaveFree = 0) {
    // mount fails without the right to mount, and the caller then skips the row.
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        return false;
    // The old file goes in first, while the tmpfs still has room.
    if (!writeRaw(dir + u'/' + name, old))
        return false;
    QFile filler(dir + QStringLiteral("/filler"));
    // Unbuffered, so each write reaches the filesystem at once and the first refused block ends
    // the loop, not a later flush.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'f');
    // Writes 512-byte blocks until a write puts nothing down, which is when the tmpfs is full.
    while (filler.write(block) > 0) {
    }
    // Shrinking the filler frees exactly leaveFree bytes: 8192 leaves 8 KB, still far less than
    // the 40000-odd bytes the test then writes.
    return filler.resize(qMax<qint64>(0, filler.size() - leaveFree));
}

} // namespace

// The one writer and reader of the program's files, against the faults of real disks and planted files.
class TestSafeFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void linksLeadOnlyToOwnFiles_data();
    void linksLeadOnlyToOwnFiles();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void unreadableSettingsAreNeverSavedOver();
    void lineBreaksNeverReachTheSettingsFile();
};

void TestSafeFiles::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<bool>("realDisk");
    QTest::addColumn<qint64>("leaveFree");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full tmpfs") << true << qint64(0) << "the disk is full";
    QTest::newRow("tmpfs with 8 KB left") << true << qint64(8192) << "the disk is full";
    QTest::newRow("file-size limit") << false << qint64(0) << "File too large";
}

void TestSafeFiles::failedWriteKeepsTheOldFile() {
    QFETCH(bool, realDisk);
    QFETCH(qint64, leaveFree);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Encoded as TextFile writes it, so readAll can compare the file byte for byte.
    const QByteArray old = TextFile::encode(QStringLiteral("[Main]\r\nWebHome=http://home\r\n"));
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    std::function<void()> undo;
    const auto cleanUp = qScopeGuard([&undo] {
        if (undo)
            undo();
    });
    if (realDisk) {
        // Set before mounting, so the guard unmounts even when a later check returns early; if the
        // mount failed, the umount call just fails.
        undo = [&dir] { ::umount(QFile::encodeName(dir.path()).constData()); };
        if (!mountFullTmpfs(dir.path(), QStringLiteral("Settings.ini"), old, leaveFree))
            QSKIP("this machine does not let the test mount a tmpfs");
    } else {
        // Every write past 1000 bytes of any file fails as on a full disk (EFBIG instead of ENOSPC).
        QVERIFY(writeRaw(path, old));
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // The undo restores the limit that was saved and the default signal action.
        undo = [saved] {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            ::signal(SIGXFSZ, SIG_DFL);
        };
        rlimit small = saved;
        // Only the soft limit drops to 1000 bytes; the old file, a few dozen bytes, fits under it.
        small.rlim_cur = 1000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }

    // Larger than what is left, so a write stops part-way.
    const QString text = QString(20000, u'x');
    QString error;
    QVERIFY(!TextFile::write(path, text, &error));
    // The message must say the file was left unchanged and carry the system's reason.
    QVERIFY2(error.contains(QStringLiteral("unchanged")) && error.contains(reason), qPrintable(error));
    QCOMPARE(readAll(path), old);

    SettingsStore store = SettingsStore::open(path);
    // SettingsStore saving the same oversized text must fail the same way.
    store.writeString(QStringLiteral("Main"), QStringLiteral("Directory1"), text);
    QVERIFY(!store.save(&error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(readAll(path), old);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), realDisk ? 2 : 1);
}

void TestSafeFiles::linksLeadOnlyToOwnFiles_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("device") << "device" << false;
    QTest::newRow("fifo") << "fifo" << false;
    QTest::newRow("text file outside the folder") << "../outside.txt" << false;
    QTest::newRow("nothing") << "missing" << false;
    QTest::newRow("file beside the link") << "real.ini" << true;
}

void TestSafeFiles::linksLeadOnlyToOwnFiles() {
    QFETCH(QString, target);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    // The link sits in program; outside.txt sits one folder up, where "../outside.txt" reaches it.
    QVERIFY(QDir(dir.path()).mkdir("program"));
    const QString program = dir.filePath("program");
    QVERIFY(writeRaw(dir.filePath("outside.txt"), "precious"));
    QVERIFY(writeRaw(program + "/real.ini", "precious"));
    QVERIFY(::mkfifo(QFile::encodeName(program + "/fifo").constData(), 0600) == 0);
    // Making a device node needs privileges this machine may not grant, so only the device row
    // skips.
    if (target == "device" &&
        ::mknod(QFile::encodeName(program + "/device").constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        QSKIP("this machine does not let the test make a device node");
    const QString link = program + "/Settings.ini";
    // A relative target resolves against the link's own folder.
    QVERIFY(QFile::link(target, link));

    QString error;
    // The returned success must match whether this target is allowed.
    QCOMPARE(TextFile::write(link, "new", &error), allowed);
    // The link itself stays a link, so an allowed write changed the file it points to, not the
    // link.
    QVERIFY(QFileInfo(link).isSymLink());
    const QString resolved = QFileInfo(program + u'/' + target).absoluteFilePath();
    if (allowed) {
        QCOMPARE(readAll(resolved), TextFile::encode("new"));
        return;
    }
    // A refusal names the link, in native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(link)), qPrintable(error));
    struct stat info {};
    // Each refused target must be left as it was: still a character device, still a FIFO, still
    // absent, or still holding "precious".
    if (target == "device") {
        QCOMPARE(::stat(QFile::encodeName(resolved).constData(), &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));
    } else if (target == "fifo") {
        QCOMPARE(::stat(QFile::encodeName(resolved).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    } else if (target == "missing") {
        QVERIFY(!QFileInfo::exists(resolved));
    } else {
        QCOMPARE(readAll(resolved), QByteArray("precious"));
    }
}

void TestSafeFiles::readsOnlyRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("fifo") << "fifo"
                          << "pipe";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "device";
    QTest::newRow("folder") << "folder"
                            << "folder";
    QTest::newRow("over the cap") << "big"
                                  << "larger than 100 bytes";
    QTest::newRow("missing") << "missing"
                             << "No such file";
}

void TestSafeFiles::readsOnlyRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, expectedError);
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("Settings.ini"));
    else if (kind == "big")
        QVERIFY(writeRaw(path, QByteArray(101, 'a')));

    // A FIFO with no writer would block a plain open for ever; /dev/zero would never end.
    const TextFile::BytesResult r = TextFile::readBytes(path, 100);
    // Each failure names its cause, sets missing only when there is no file, and returns no bytes
    // at all.
    QVERIFY2(r.error.contains(expectedError), qPrintable(r.error));
    QCOMPARE(r.missing, kind == "missing");
    QVERIFY(r.bytes.isEmpty());
}

void TestSafeFiles::unreadableSettingsAreNeverSavedOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    SettingsStore store = SettingsStore::open(path);
    // A FIFO is refused at open, so the store holds no values and records why.
    QVERIFY(store.readError().contains("pipe"));
    // With nothing read, every lookup gives its default.
    QCOMPARE(store.readInt(u"Main", u"ProgramWidth", 1050), 1050);
    store.writeInt("Main", "ProgramWidth", 1);
    QString error;
    // A save over a file that could not be read is refused, so whatever that file held is not
    // replaced.
    QVERIFY(!store.save(&error));
    QVERIFY(error.contains("left as it is"));
    struct stat info {};
    // lstat checks the path itself, which must still be the FIFO.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));

    // A file that does not exist yet is no read failure: it is created.
    SettingsStore fresh = SettingsStore::open(dir.filePath("New.ini"));
    QVERIFY(fresh.readError().isEmpty());
    QVERIFY(fresh.save(&error));
}

void TestSafeFiles::lineBreaksNeverReachTheSettingsFile() {
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::open(dir.filePath("Settings.ini"));
    QVERIFY(store.writeString("Main", "Directory1", "/music"));
    MainSettings settings;
    settings.directory1 = "/evil\nPlaylist=Injected\nWebHome=http:";
    settings.webBrowserTabs = {"http://a/", "http://b/\r\n[Main]"};
    // write returns one description per refused value: Directory1 and the second tab, with the
    // first tab kept.
    const QStringList refused = settings.write(store);
    QCOMPARE(refused.size(), 2);
    QVERIFY(refused.at(0).startsWith("Directory1 = "));
    QVERIFY(refused.at(1).contains("http://b/"));
    // A key holding a line break is refused too.
    QVERIFY(!store.writeString("Main", "a\nb", "c"));

    QVERIFY(store.save());
    const SettingsStore back = SettingsStore::open(dir.filePath("Settings.ini"));
    // Directory1 keeps its earlier value, Playlist reads Main rather than the name in the refused
    // value, no WebHome appears, and only the clean tab is stored.
    QCOMPARE(back.readString(u"Main", u"Directory1", {}), "/music");
    QCOMPARE(back.readString(u"Main", u"Playlist", {}), "Main");
    QVERIFY(!back.value(u"Main", u"WebHome"));
    QCOMPARE(back.keys(u"WebBrowserTabs"), QStringList{"http://a/"});
}

QTEST_GUILESS_MAIN(TestSafeFiles)
#include "test_safe_files.moc"
