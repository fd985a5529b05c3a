// Paths whose bytes are not valid text, handed around as text that still finds the file.
#include "core/localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens by raw bytes with open(2), so a name that is not valid text reaches the kernel unchanged;
// "<missing>" marks a failed open so a compare shows it.
QByteArray readRaw(const QByteArray& path) {
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<missing>";
    return file.readAll();
}

bool writeRaw(const QByteArray& path, const QByteArray& bytes) {
    QFile file;
    // Creates or truncates with owner-only mode 0600; AutoCloseHandle lets QFile close the
    // descriptor.
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    return fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
           file.write(bytes) == bytes.size();
}

} // namespace

class TestLocalPath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textPathsPassUnchanged();
    void folderNotTextIsReachedReadAndSaved();
    void fileNameNotTextIsReachedAndRead();
};

void TestLocalPath::textPathsPassUnchanged() {
    const QString path = QStringLiteral("/tmp/\u00e9t\u00e9 photos/pic.png");
    // For a name that is valid text, reach returns it decoded and shown returns it as given.
    QCOMPARE(LocalPath::reach(QFile::encodeName(path)), path);
    QCOMPARE(LocalPath::shown(path), path);
}

void TestLocalPath::folderNotTextIsReachedReadAndSaved() {
    QTemporaryDir dir;
    // The folder name ends in a byte that is not valid UTF-8, so decodeName cannot give it back
    // exactly.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/bad\xff";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const QByteArray file = folder + "/note.txt";
    QVERIFY(writeRaw(file, "old words"));

    const QString reached = LocalPath::reach(file);
    // reach gives a path free of replacement characters that still opens the file, while shown
    // gives the same lossy text decodeName gives, for display.
    QVERIFY(!reached.contains(QChar::ReplacementCharacter));
    QCOMPARE(LocalPath::shown(reached), QFile::decodeName(file));
    QVERIFY(LocalPath::shown(reached).contains(QChar::ReplacementCharacter));
    QCOMPARE(LocalPath::reach(file), reached); // one descriptor per folder

    QFile read(reached);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), QByteArray("old words"));
    // QFileInfo on the reached path sees a regular file.
    QVERIFY(QFileInfo(reached).isFile());

    // A save through it lands in the folder itself, atomically, leaving nothing beside the file.
    QSaveFile save(reached);
    QVERIFY(save.open(QIODevice::WriteOnly));
    save.write("new words");
    QVERIFY(save.commit());
    // The file is read back by its raw bytes, apart from the reached path.
    QCOMPARE(readRaw(file), QByteArray("new words"));
    QCOMPARE(QDir(QFileInfo(reached).absolutePath()).entryList(QDir::Files), QStringList{"note.txt"});

    // rmdir fails if anything else was left in the folder, so cleanup checks that too.
    QVERIFY(::unlink(file.constData()) == 0);
    QVERIFY(::rmdir(folder.constData()) == 0);
}

void TestLocalPath::fileNameNotTextIsReachedAndRead() {
    QTemporaryDir dir;
    // This time the file name, not a folder, is Latin-1 bytes that are not valid UTF-8.
    const QByteArray file = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
    QVERIFY(writeRaw(file, "latin-1 name"));
    const QString reached = LocalPath::reach(file);
    QCOMPARE(LocalPath::shown(reached), QFile::decodeName(file));
    QFile read(reached);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), QByteArray("latin-1 name"));
    QVERIFY(::unlink(file.constData()) == 0);
}

QTEST_GUILESS_MAIN(TestLocalPath)
#include "test_local_path.moc"
