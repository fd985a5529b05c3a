/*
 * Checks two pieces of application logic in a single Qt test class. One is the choice
 * `DropRules::forPath` makes for a dropped path, fed row by row from a data table. The other is
 * how `ScreenshotFile` names and writes BMP files in temporary folders. The rows show how the
 * extension is matched, how the count of dropped items changes the result, and that a non-file
 * wins over any name. The screenshot tests check the numbering and that existing files stay
 * untouched. They also check that a failed save gives an empty path.
 */
#include "app/model/droprules.h"
#include "app/model/screenshotfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using DropRules::Action;

class TestShellRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dropTable_data();
    void dropTable();
    void screenshotNames();
    void screenshotNeverReplacesAFile();
};

// Each row gives a path, whether it is an existing file, how many items are dropped, and the
// action expected.
void TestShellRules::dropTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("existingFile");
    QTest::addColumn<int>("count");
    QTest::addColumn<Action>("action");
    QTest::newRow("one picture") << "/p/photo.jpg" << true << 1 << Action::ShowPicture;
    QTest::newRow("tif, lower case") << "/p/scan.tif" << true << 1 << Action::ShowPicture;
    // Only the exact extensions in the table are recognised, so ".jpeg" falls through to Append
    // like any other unknown file.
    QTest::newRow("jpeg is not in the list") << "/p/photo.jpeg" << true << 1 << Action::Append;
    // With more than one item dropped, even a picture is appended instead of shown.
    QTest::newRow("picture with a song") << "/p/photo.jpg" << true << 2 << Action::Append;
    // The upper-case ".TXT" still gives LoadText, so the extension comparison ignores case.
    QTest::newRow("one text") << "/p/notes.TXT" << true << 1 << Action::LoadText;
    QTest::newRow("one rtf") << "/p/letter.rtf" << true << 1 << Action::LoadText;
    QTest::newRow("one page") << "/p/page.htm" << true << 1 << Action::OpenPage;
    // ".htm" opens a page but ".html" does not, which shows the whole extension is compared rather
    // than a prefix.
    QTest::newRow("html is compared whole") << "/p/page.html" << true << 1 << Action::Append;
    QTest::newRow("a song") << "/p/song.mp3" << true << 1 << Action::Append;
    QTest::newRow("no extension") << "/p/README" << true << 1 << Action::Append;
    // The extension is taken from the last path component only, so a dot in a parent folder name
    // gives no match.
    QTest::newRow("dot in the folder only") << "/p.jpg/README" << true << 1 << Action::Append;
    QTest::newRow("a folder") << "/music" << false << 1 << Action::AddFolder;
    // When the path is not an existing file, the action is AddFolder whatever its extension looks
    // like.
    QTest::newRow("a folder named like a picture") << "/music.jpg" << false << 1 << Action::AddFolder;
}

void TestShellRules::dropTable() {
    QFETCH(QString, path);
    QFETCH(bool, existingFile);
    QFETCH(int, count);
    QFETCH(Action, action);
    QCOMPARE(DropRules::forPath(path, existingFile, count), action);
}

void TestShellRules::screenshotNames() {
    QTemporaryDir dir;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QString error;
    // In an empty folder the first save is numbered 1, and the second sees one file and takes 2.
    QCOMPARE(ScreenshotFile::save(picture, dir.path(), &error), dir.filePath("Screenshot1.bmp"));
    QCOMPARE(ScreenshotFile::save(picture, dir.path(), &error), dir.filePath("Screenshot2.bmp"));
    // BMP is lossless, so reading the file back must give exactly the 4×3 size and the fill
    // colour.
    QCOMPARE(QImage(dir.filePath("Screenshot2.bmp")).size(), QSize(4, 3));
    QCOMPARE(QImage(dir.filePath("Screenshot2.bmp")).pixelColor(1, 1), QColor(Qt::red));

    // A folder holding only Screenshot2.bmp: the count gives 2, which exists, so 3.
    QTemporaryDir other;
    QVERIFY(QFile(dir.filePath("Screenshot2.bmp")).copy(other.filePath("Screenshot2.bmp")));
    QCOMPARE(ScreenshotFile::nextPath(other.path()), other.filePath("Screenshot3.bmp"));
    // Folders do not count, other files do.
    QVERIFY(QDir(other.path()).mkdir("sub"));
    QFile note(other.filePath("note.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    QCOMPARE(ScreenshotFile::nextPath(other.path()), other.filePath("Screenshot3.bmp"));
}

void TestShellRules::screenshotNeverReplacesAFile() {
    QTemporaryDir dir;
    // Three unrelated files make the count start at 4; Screenshot4.bmp and 5 are taken.
    for (const QString& name : QStringList{"a", "Screenshot4.bmp", "Screenshot5.bmp"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QString error;
    // The taken numbers are skipped rather than overwritten, so the save lands on the first free
    // name.
    QCOMPARE(ScreenshotFile::save(picture, dir.path(), &error), dir.filePath("Screenshot6.bmp"));
    for (const QString& name : QStringList{"Screenshot4.bmp", "Screenshot5.bmp"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }
    // An unwritable folder is reported, not a crash, and leaves nothing behind.
    QCOMPARE(ScreenshotFile::save(picture, dir.filePath("missing"), &error), QString());
    QVERIFY(!error.isEmpty());
    // A null image is refused with an empty path as well.
    QCOMPARE(ScreenshotFile::save(QImage(), dir.path(), &error), QString());
}

QTEST_GUILESS_MAIN(TestShellRules)
#include "test_shell_rules.moc"
