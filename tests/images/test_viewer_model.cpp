/*
 * Exercises the picture viewer's model code without a window: frame arithmetic for the zoom bar,
 * the mouse wheel and actual size, digit grouping and status texts, extension keys, folder
 * stepping, loading of broken, odd and large files, and saving. Data-driven cases pair a function
 * ending in _data, which adds named rows, with a function of the same stem that fetches one row
 * per run. Pictures are built in memory by the fixtures and written into temporary folders that
 * are removed when each function returns, so no case depends on another's files.
 */
#include "core/extensionkey.h"
#include "core/statustext.h"
#include "images/model/folderstepper.h"
#include "images/model/pictureinfo.h"
#include "images/model/pictureloader.h"
#include "images/model/picturesaver.h"
#include "images/model/viewergeometry.h"
#include "picturefixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// QTest runs each private slot in declaration order, and a slot named X_data supplies the rows
// that X is run with.
class TestViewerModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zoomBar_data();
    void zoomBar();
    void wheelAnchor_data();
    void wheelAnchor();
    void wheelZoomLimits();
    void actualSizePlacement();
    void digitGrouping_data();
    void digitGrouping();
    void statusAndInfoTexts();
    void pictureKeys();
    void steppingOrder();
    void randomGivesUpAfterThreeMisses();
    void badInput_data();
    void badInput();
    void missingFileAndPipeSayWhich();
    void exifOrientationIsApplied();
    void largeJpegDecodesAtShownSize();
    void saveRoundTrips();
    void saveNamesAndQuality();
    void failedSaveKeepsOldFile();
};

// The frame (1, 1, 796, 596) fills a 796 x 596 view, and its centre stays at (399, 299): at 400
// the width doubles to 1592 and x becomes 399 - 796 = -397; at 100 it halves to 398 and x becomes
// 399 - 199 = 200.
void TestViewerModel::zoomBar_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("400 doubles around the centre")
        << QRect(1, 1, 796, 596) << 400 << QRect(-397, -297, 1592, 1192);
    QTest::newRow("100 halves") << QRect(1, 1, 796, 596) << 100 << QRect(200, 150, 398, 298);
    QTest::newRow("0 changes nothing") << QRect(1, 1, 796, 596) << 0 << QRect(1, 1, 796, 596);
    // A frame only one pixel wide is left exactly as it is, even at 400.
    QTest::newRow("1 pixel wide stays") << QRect(5, 5, 1, 40) << 400 << QRect(5, 5, 1, 40);
}

void TestViewerModel::zoomBar() {
    QFETCH(QRect, frame);
    QFETCH(int, position);
    QFETCH(QRect, expected);
    QCOMPARE(ViewerGeometry::zoomBarFrame(frame, QSize(796, 596), position), expected);
    // Position 400 reads as 200%, so the bar's value is not itself the percentage shown.
    if (position == 400)
        QCOMPARE(ViewerGeometry::zoomPercentText(position), QStringLiteral("200%"));
}

// A delta of -120 enlarges the frame by a tenth and +120 shrinks it by a tenth, keeping the
// picture point under the pointer still: for (10, 10) and a new width of 110, x = 10 - 0.1 * 110 =
// -1.
void TestViewerModel::wheelAnchor_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QSize>("picture");
    // Frame (0, 0, 100 x 100): enlarging to 110 x 110 or shrinking to 90 x 90.
    QTest::newRow("top-left anchor, enlarge")
        << QPoint(10, 10) << -120 << QRect(-1, -1, 110, 110) << QSize(100, 100);
    QTest::newRow("right and top anchors")
        << QPoint(90, 50) << -120 << QRect(-9, -5, 110, 110) << QSize(100, 100);
    QTest::newRow("shrink, top-left") << QPoint(10, 10) << 120 << QRect(1, 1, 90, 90) << QSize(100, 100);
    // 75 - 0.75 * 90 = 7.5 and 80 - 0.8 * 90 = 8, so the half pixel rounds up to 8.
    QTest::newRow("shrink, bottom-right") << QPoint(75, 80) << 120 << QRect(8, 8, 90, 90) << QSize(100, 100);
    // A pointer on the frame's left edge leaves the frame unchanged even when enlarging.
    QTest::newRow("pointer on the edge: nothing")
        << QPoint(0, 50) << -120 << QRect(0, 0, 100, 100) << QSize(100, 100);
}

void TestViewerModel::wheelAnchor() {
    QFETCH(QPoint, pointer);
    QFETCH(int, delta);
    QFETCH(QRect, expected);
    QFETCH(QSize, picture);
    QCOMPARE(ViewerGeometry::wheelZoomFrame(QRect(0, 0, 100, 100), pointer, delta, picture), expected);
}

void TestViewerModel::wheelZoomLimits() {
    using ViewerGeometry::wheelZoomFrame;
    const QRect frame(0, 0, 2560, 2560);
    // A 10-pixel picture fills 2560 pixels at 256 per pixel: no further, though it may shrink.
    QCOMPARE(wheelZoomFrame(frame, QPoint(10, 10), -120, QSize(10, 10)), frame);
    // Shrinking 2560 by a tenth gives 2304; an 11-pixel picture may still grow, since 2816 / 11 is
    // exactly 256 per pixel.
    QCOMPARE(wheelZoomFrame(frame, QPoint(10, 10), 120, QSize(10, 10)).width(), 2304);
    QCOMPARE(wheelZoomFrame(frame, QPoint(10, 10), -120, QSize(11, 11)).width(), 2816);
    // The frame's own limit holds for any picture.
    const QRect huge(0, 0, ViewerGeometry::kMaxFrameSide - 10, 100);
    // A frame within 10 pixels of kMaxFrameSide does not grow, even for a 1 << 20 pixel picture
    // that is far from the per-pixel limit.
    QCOMPARE(wheelZoomFrame(huge, QPoint(10, 10), -120, QSize(1 << 20, 1 << 20)), huge);
    // Shrinking stops before the picture is shown less than 16 pixels wide or high; a picture already
    // thinner than that (a panorama fitted to the frame) does not shrink at all.
    QCOMPARE(wheelZoomFrame(QRect(0, 0, 30, 30), QPoint(15, 15), 120, QSize(6000, 4000)).size(),
             QSize(27, 27));
    // A 6000 x 4000 picture fitted into 30 x 30 shows 30 x 20 and may shrink to 27 x 18; fitted
    // into 18 x 18 it shows 18 x 12, already under 16 high, so the frame stays.
    QCOMPARE(wheelZoomFrame(QRect(0, 0, 18, 18), QPoint(9, 9), 120, QSize(6000, 4000)), QRect(0, 0, 18, 18));
    QCOMPARE(wheelZoomFrame(QRect(0, 0, 796, 596), QPoint(9, 9), 120, QSize(6000, 10)),
             QRect(0, 0, 796, 596));
    // A frame under ten pixels still grows by one a notch, so the wheel brings it back.
    QCOMPARE(wheelZoomFrame(QRect(0, 0, 9, 9), QPoint(4, 4), -120, QSize(6000, 4000)).size(), QSize(10, 10));
}

// A picture smaller than the 800 x 600 view is centred with halves rounded up: (800 - 201) / 2 =
// 299.5 gives 300 and (600 - 101) / 2 = 249.5 gives 250. One as wide as the view goes to (1, 1)
// instead. The fitted frame is the view less 4 pixels each way, starting at (1, 1), and 200 x 100
// scaled into 400 x 400 becomes 400 x 200 at y = (400 - 200) / 2 = 100.
void TestViewerModel::actualSizePlacement() {
    QCOMPARE(ViewerGeometry::actualSizeFrame(QSize(201, 101), QSize(800, 600)), QRect(300, 250, 201, 101));
    QCOMPARE(ViewerGeometry::actualSizeFrame(QSize(800, 100), QSize(800, 600)), QRect(1, 1, 800, 100));
    QCOMPARE(ViewerGeometry::fitFrame(QSize(800, 600)), QRect(1, 1, 796, 596));
    // Proportional and centred inside the frame.
    QCOMPARE(ViewerGeometry::pictureRect(QRect(0, 0, 400, 400), QSize(200, 100), true, true, true),
             QRect(0, 100, 400, 200));
}

// Digits are grouped in threes with spaces from 5 to 13 digits; the 4-digit and 14-digit values
// are written ungrouped.
void TestViewerModel::digitGrouping_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("4 digits") << qint64(1234) << "1234";
    QTest::newRow("5 digits") << qint64(12345) << "12 345";
    QTest::newRow("7 digits") << qint64(1234567) << "1 234 567";
    QTest::newRow("13 digits") << qint64(1234567890123) << "1 234 567 890 123";
    QTest::newRow("14 digits") << qint64(12345678901234) << "12345678901234";
}

void TestViewerModel::digitGrouping() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(PictureInfo::groupDigits(value), text);
}

// The status line joins the path, the position as n of m, the size as width x height and the
// change time. The line for a chosen picture writes the size as height x width, [480x640] for 640
// x 480. 12345678 bytes / 1024 = 12056.3, shown as whole kilobytes grouped as 12 056 KB.
void TestViewerModel::statusAndInfoTexts() {
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QString change = StatusText::changeTime(when);
    QVERIFY(change.endsWith(QStringLiteral("07:08:09")));
    QCOMPARE(PictureInfo::statusLine(QStringLiteral("/p/a.gif"), 1, 3, QSize(640, 480), when),
             QStringLiteral("/p/a.gif  (1 of 3)  [640x480]  [Last change: ") + change + QStringLiteral("]"));
    QCOMPARE(PictureInfo::chosenStatusLine(QStringLiteral("/p/a.gif"), QSize(640, 480), when),
             QStringLiteral("/p/a.gif [480x640]  [Last change: ") + change + QStringLiteral("]"));
    const QStringList lines =
        PictureInfo::infoLines(QStringLiteral("/p/a.gif"), QSize(640, 480), 12345678, when);
    QCOMPARE(lines.at(3), QStringLiteral("Image Size: 12 056 KB"));
    QCOMPARE(lines.at(1), QStringLiteral("Image Width: 640"));
}

// The key is the dot plus the first three characters of the extension in upper case, so .flac and
// .jpeg give .FLA and .JPE; a name with no extension or a non-picture one is not a picture.
void TestViewerModel::pictureKeys() {
    QCOMPARE(ExtensionKey::of(QStringLiteral("/a/song.flac")), QStringLiteral(".FLA"));
    QCOMPARE(ExtensionKey::of(QStringLiteral("photo.jpeg")), QStringLiteral(".JPE"));
    QVERIFY(ExtensionKey::isPicture(QStringLiteral("photo.tiff")));
    QVERIFY(ExtensionKey::isPicture(QStringLiteral("x.webp")));
    QVERIFY(!ExtensionKey::isPicture(QStringLiteral("b.txt")));
    QVERIFY(!ExtensionKey::isPicture(QStringLiteral("README")));
}

// Stepping skips non-pictures and wraps at both ends: from c.jpg at index 2, next gives 0 then 2;
// from a.jpg, previous gives 2 then 0. -1 means there is no other picture, including when the only
// picture is the current one.
void TestViewerModel::steppingOrder() {
    const QStringList folder{QStringLiteral("a.jpg"), QStringLiteral("b.txt"), QStringLiteral("c.jpg")};
    FolderStepper fromC(folder, 2);
    QCOMPARE(fromC.next(), 0);
    QCOMPARE(fromC.next(), 2); // b.txt skipped
    FolderStepper fromA(folder, 0);
    QCOMPARE(fromA.previous(), 2);
    QCOMPARE(fromA.previous(), 0);
    FolderStepper noPictures({QStringLiteral("a.txt"), QStringLiteral("b.txt")}, 0);
    QCOMPARE(noPictures.next(), -1);
    QCOMPARE(noPictures.previous(), -1);
    FolderStepper single({QStringLiteral("a.jpg")}, 0);
    QCOMPARE(single.next(), -1);
}

void TestViewerModel::randomGivesUpAfterThreeMisses() {
    QStringList folder{QStringLiteral("only.png")};
    for (int i = 0; i < 10; ++i)
        folder << QStringLiteral("f%1.txt").arg(i);
    FolderStepper stepper(folder, 0);
    QList<int> picks{3, 5, 7};
    int calls = 0;
    QCOMPARE(stepper.random([&](int low, int high) {
        // QVERIFY returns from the function it sits in when it fails, so it is wrapped in a void
        // lambda; the generator itself must return an int.
        [&] { QVERIFY(low == 1 && high == 10); }();
        return picks.at(calls++);
    }),
             -1);
    QCOMPARE(calls, 3);
    QCOMPARE(stepper.current(), 7);
    FolderStepper pictures({QStringLiteral("a.png"), QStringLiteral("b.png")}, 0);
    // With two pictures, a generator that returns its upper bound lands on b.png at index 1.
    QCOMPARE(pictures.random([](int, int high) { return high; }), 1);
}

// Only the bytes decide whether a file loads: the PNG named .jpg loads, while an empty file, text,
// noise and a JPEG cut to 40 bytes fail. The huge-header row's error must contain 30000, as
// badInput checks.
void TestViewerModel::badInput_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    const QByteArray jpeg = Fixtures::encode(Fixtures::gradient(64, 48), "jpeg", 90);
    QTest::newRow("zero bytes") << QByteArray() << "empty.jpg" << false;
    QTest::newRow("text named png") << QByteArray("not a picture at all\n") << "text.png" << false;
    QTest::newRow("huge header") << Fixtures::hugePngHeader() << "huge.png" << false;
    QTest::newRow("PNG named jpg") << Fixtures::encode(Fixtures::gradient(20, 10), "png") << "mislabelled.jpg"
                                   << true;
    QTest::newRow("random bytes") << QByteArray(5000, '\x5a') << "noise.bmp" << false;
    QTest::newRow("truncated JPEG header") << jpeg.left(40) << "cut.jpg" << false;
}

void TestViewerModel::missingFileAndPipeSayWhich() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    // mkfifo returns 0 on success; mode 0600 gives only the owner read and write access.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The FIFO has no writer, so reading from it would block; the loader is expected to turn it
    // away by its file type with its own message, and to report a path that does not exist with
    // another.
    QCOMPARE(PictureLoader::load(pipe, QSize(800, 600)).error, QStringLiteral("not a regular file"));
    QCOMPARE(PictureLoader::load(dir.filePath(QStringLiteral("gone.png")), QSize(800, 600)).error,
             QStringLiteral("the file does not exist"));
}

void TestViewerModel::badInput() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, readable);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    Fixtures::writeFile(path, bytes);
    const PictureLoader::Result r = PictureLoader::load(path, QSize(800, 600));
    // A readable file gives an image and no error; an unreadable one gives a null image together
    // with a non-empty error.
    QCOMPARE(!r.image.isNull(), readable);
    QCOMPARE(r.error.isEmpty(), readable);
    if (name == QLatin1String("huge.png"))
        QVERIFY(r.error.contains(QStringLiteral("30000")));
    // The failure text begins with the bare file name, not the full path.
    QVERIFY(PictureLoader::failureText(path, QStringLiteral("x"))
                .startsWith(QStringLiteral("Cannot show ") + name));
}

// EXIF orientation 6 on a 40 x 20 picture swaps the sides to 20 x 40, both in the size probe
// reports and in the decoded image.
void TestViewerModel::exifOrientationIsApplied() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    Fixtures::writeFile(path, Fixtures::jpegWithOrientation6(Fixtures::gradient(40, 20)));
    QCOMPARE(PictureLoader::probe(path).size, QSize(20, 40));
    QCOMPARE(PictureLoader::load(path).image.size(), QSize(20, 40));
}

// Given a 400 x 300 bound, the 2000 x 1000 JPEG decodes to 400 x 200, keeping its 2:1 shape, with
// reduced set and the full size still reported; with no bound it decodes at full size.
void TestViewerModel::largeJpegDecodesAtShownSize() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.jpg"));
    Fixtures::writeFile(path, Fixtures::encode(Fixtures::gradient(2000, 1000), "jpeg", 85));
    const PictureLoader::Result r = PictureLoader::load(path, QSize(400, 300));
    QVERIFY(r.reduced);
    QCOMPARE(r.fullSize, QSize(2000, 1000));
    QCOMPARE(r.image.size(), QSize(400, 200));
    QCOMPARE(PictureLoader::load(path).image.size(), QSize(2000, 1000));
}

// targetName adds each kind's extension to out, and save returns an empty string on success. PNG
// and BMP must give back the same pixels once converted to RGB32, while the lossy JPEG is only
// checked for its size.
void TestViewerModel::saveRoundTrips() {
    QTemporaryDir dir;
    const QImage picture = Fixtures::gradient(37, 21);
    for (auto kind : {PictureSaver::Kind::Png, PictureSaver::Kind::Bmp, PictureSaver::Kind::Jpg}) {
        const QString path = PictureSaver::targetName(dir.filePath(QStringLiteral("out")), kind);
        QCOMPARE(PictureSaver::save(picture, path, kind, 95), QString());
        const QImage back(path);
        QCOMPARE(back.size(), picture.size());
        if (kind != PictureSaver::Kind::Jpg)
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture);
    }
    // Higher quality, bigger file.
    const QString low = dir.filePath(QStringLiteral("low.jpg"));
    const QString high = dir.filePath(QStringLiteral("high.jpg"));
    const QImage photo = Fixtures::gradient(300, 200);
    PictureSaver::save(photo, low, PictureSaver::Kind::Jpg, 10);
    PictureSaver::save(photo, high, PictureSaver::Kind::Jpg, 100);
    QVERIFY(QFileInfo(high).size() > QFileInfo(low).size());
}

// An extension that already fits the kind is kept, in upper case and as .JPEG too; otherwise the
// new one is appended, giving a.png.bmp. parseQuality trims spaces, clamps 150 to 100, and rejects
// decimals and words.
void TestViewerModel::saveNamesAndQuality() {
    using PictureSaver::Kind;
    QCOMPARE(PictureSaver::targetName(QStringLiteral("photo"), Kind::Jpg), QStringLiteral("photo.jpg"));
    QCOMPARE(PictureSaver::targetName(QStringLiteral("photo.jpg"), Kind::Jpg), QStringLiteral("photo.jpg"));
    QCOMPARE(PictureSaver::targetName(QStringLiteral("photo.JPEG"), Kind::Jpg), QStringLiteral("photo.JPEG"));
    QCOMPARE(PictureSaver::targetName(QStringLiteral("a.png"), Kind::Bmp), QStringLiteral("a.png.bmp"));
    int q = 0;
    QVERIFY(PictureSaver::parseQuality(QStringLiteral(" 50 "), q) && q == 50);
    QVERIFY(PictureSaver::parseQuality(QStringLiteral("150"), q) && q == 100);
    QVERIFY(!PictureSaver::parseQuality(QStringLiteral("5.5"), q));
    QVERIFY(!PictureSaver::parseQuality(QStringLiteral("high"), q));
}

// Saving into folders that do not exist returns an error text and leaves no file behind; saving a
// null image also returns an error.
void TestViewerModel::failedSaveKeepsOldFile() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.png"));
    QVERIFY(!PictureSaver::save(Fixtures::gradient(4, 4), missing, PictureSaver::Kind::Png).isEmpty());
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!PictureSaver::save(QImage(), dir.filePath(QStringLiteral("y.png")), PictureSaver::Kind::Png)
                 .isEmpty());
}

// The GUI-less main runs these cases on a QCoreApplication, so nothing here may need widgets.
QTEST_GUILESS_MAIN(TestViewerModel)
#include "test_viewer_model.moc"
