/*
 * Qt Test cases that drive a PictureDocument through its states (Empty, Preview, Probed, Full,
 * Animated, Failed) by opening fixture files written into a temporary directory. Each test builds
 * its own document and opens files against an 800 x 600 area with a Need of OwnSize or ScreenSize.
 * It watches stateChanged through StateLog and the opened and changed signals through QSignalSpy.
 * Work that finishes in the background is awaited either by polling with the QTRY macros or by
 * calling settleBackground, so that results which arrive late are delivered before the assertions
 * that expect them to be ignored.
 */
#include "images/model/imagefilters.h"
#include "images/model/picturedocument.h"
#include "picturefixtures.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using State = PictureDocument::State;
using Need = PictureDocument::Need;

namespace {

// Area passed to every open call; a screen copy is checked to be no wider than its 800 pixels.
const QSize kArea(800, 600);

// Every state the document announced, in order.
struct StateLog {
    // The connection is made with context as its receiver, so it lives exactly as long as this log
    // and the lambda never runs after the log is gone.
    explicit StateLog(PictureDocument& document) {
        QObject::connect(&document, &PictureDocument::stateChanged, &context,
                         [this](State s) { states.append(s); });
    }
    // Receiver object that owns the stateChanged connection; it holds no data of its own.
    QObject context;
    QList<State> states;
};

// Lets every background decode end and its result arrive, so a result that should be dropped has had
// its chance.
void settleBackground() {
    // Blocks until every task in the shared decode pool has finished; the two event passes then
    // deliver the queued results, including any events posted while the first pass runs.
    PictureDocument::decodePool().waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestPictureDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void smallPictureIsFullAtOnce();
    void largeJpegPreviewThenFullPicture();
    void screenSizeIsEnoughForTheBestRatio();
    void editWaitsForTheFullPicture();
    void newerRequestWins();
    void failedRequestKeepsThePicture_data();
    void failedRequestKeepsThePicture();
    void hugePictureIsProbedThenOpened();
    void hugePictureThatCannotBeDecodedFails();
    void animationIsItsOwnKind();
    void screenCopyAndItsFullPicture();
    void editsStayAtTheirSize();
    void pictureWithoutFile();

private:
    // Holds every fixture for the whole test case; QTemporaryDir removes it when the test object
    // is destroyed.
    QTemporaryDir dir_;
    QString file(const QString& name) const { return dir_.filePath(name); }
};

// Runs once before any test and writes four shared fixtures: a 60 x 40 PNG, a 2400 x 1800 JPEG at
// quality 90, a PNG of the same large size, and a two-frame GIF. Files used by only one test are
// written inside that test.
void TestPictureDocument::initTestCase() {
    Fixtures::writeFile(file(QStringLiteral("small.png")),
                        Fixtures::encode(Fixtures::gradient(60, 40), "png"));
    Fixtures::writeFile(file(QStringLiteral("large.jpg")),
                        Fixtures::encode(Fixtures::gradient(2400, 1800), "jpeg", 90));
    Fixtures::writeFile(file(QStringLiteral("large.png")),
                        Fixtures::encode(Fixtures::gradient(2400, 1800), "png"));
    Fixtures::writeFile(file(QStringLiteral("moving.gif")), Fixtures::tinyGif(2));
}

// A picture smaller than the area needs no preview, so Full is the only state announced, and the
// decoded size equals the size read from the file.
void TestPictureDocument::smallPictureIsFullAtOnce() {
    PictureDocument document;
    QCOMPARE(document.state(), State::Empty);
    StateLog log(document);
    QSignalSpy opened(&document, &PictureDocument::opened);
    document.open(file(QStringLiteral("small.png")), kArea, Need::OwnSize);
    QCOMPARE(log.states, QList<State>{State::Full});
    QCOMPARE(opened.count(), 1);
    QCOMPARE(document.path(), file(QStringLiteral("small.png")));
    QCOMPARE(document.picture().image().size(), QSize(60, 40));
    QCOMPARE(document.fileSize(), QSize(60, 40));
    QVERIFY(!document.isAnimated());
}

// With OwnSize, a large JPEG is first shown as a reduced screen copy while size() already reports
// the file's 2400 x 1800. The full decode then replaces it, emitting exactly one more state and no
// second opened signal.
void TestPictureDocument::largeJpegPreviewThenFullPicture() {
    PictureDocument document;
    StateLog log(document);
    QSignalSpy opened(&document, &PictureDocument::opened);
    document.open(file(QStringLiteral("large.jpg")), kArea, Need::OwnSize);
    // At once: a copy decoded at about the area's size, standing for the whole picture.
    QCOMPARE(document.state(), State::Preview);
    QCOMPARE(document.picture().version(), ViewerPicture::Version::ScreenCopy);
    QVERIFY(document.picture().image().width() <= kArea.width());
    QCOMPARE(document.size(), QSize(2400, 1800));
    QCOMPARE(document.fileSize(), QSize(2400, 1800));
    // Then the full picture from the background, without a second opening.
    QTRY_COMPARE(document.state(), State::Full);
    QCOMPARE(document.picture().image().size(), QSize(2400, 1800));
    QCOMPARE(log.states, (QList<State>{State::Preview, State::Full}));
    QCOMPARE(opened.count(), 1);
}

// With ScreenSize, the reduced copy is enough, so no background upgrade happens even after the
// pool is drained. fullPicture() still yields the file's full size on demand and moves the state
// to Full.
void TestPictureDocument::screenSizeIsEnoughForTheBestRatio() {
    PictureDocument document;
    document.open(file(QStringLiteral("large.jpg")), kArea, Need::ScreenSize);
    QCOMPARE(document.state(), State::Preview);
    settleBackground();
    QCOMPARE(document.state(), State::Preview);
    QVERIFY(document.picture().image().width() <= kArea.width());
    // An edit still gets the picture at its own size.
    QCOMPARE(document.fullPicture().size(), QSize(2400, 1800));
    QCOMPARE(document.state(), State::Full);
}

void TestPictureDocument::editWaitsForTheFullPicture() {
    PictureDocument document;
    StateLog log(document);
    document.open(file(QStringLiteral("large.jpg")), kArea, Need::OwnSize);
    // fullPicture() returns the full-size image at once, so the edit below works on all 2400 x
    // 1800 pixels rather than the preview.
    QCOMPARE(document.fullPicture().size(), QSize(2400, 1800));
    document.setEdited(ImageFilters::negative(document.takeImage()));
    QCOMPARE(document.size(), QSize(2400, 1800));
    // The background decode that was waited for does not come back over the edit.
    settleBackground();
    QVERIFY(document.picture().isEdited());
    QCOMPARE(log.states, (QList<State>{State::Preview, State::Full}));
}

// Each open raises generation(); the large JPEG's background result still arrives after the second
// open but must not replace the small picture.
void TestPictureDocument::newerRequestWins() {
    PictureDocument document;
    document.open(file(QStringLiteral("large.jpg")), kArea, Need::OwnSize);
    const int first = document.generation();
    document.open(file(QStringLiteral("small.png")), kArea, Need::OwnSize);
    QVERIFY(document.generation() > first);
    settleBackground();
    // The full decode of the first file arrived too late to be taken.
    QCOMPARE(document.state(), State::Full);
    QCOMPARE(document.path(), file(QStringLiteral("small.png")));
    QCOMPARE(document.picture().image().size(), QSize(60, 40));
}

// Each row gives a file name, the bytes to write and a substring the request's error must contain.
// The null QByteArray in the missing row means no file is written; QByteArray("") is empty but not
// null, so the empty row does write a zero-byte file.
void TestPictureDocument::failedRequestKeepsThePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("gone.png") << QByteArray()
                             << QStringLiteral("does not exist");
    QTest::newRow("empty") << QStringLiteral("empty.jpg") << QByteArray("") << QStringLiteral("empty");
    QTest::newRow("text") << QStringLiteral("notes.png") << QByteArray("just words")
                          << QStringLiteral("not a picture");
    QTest::newRow("header too large")
        << QStringLiteral("huge.png") << Fixtures::hugePngHeader() << QStringLiteral("too large");
}

void TestPictureDocument::failedRequestKeepsThePicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // isNull rather than isEmpty, so that only the missing case skips writing.
    if (!bytes.isNull())
        Fixtures::writeFile(file(name), bytes);
    PictureDocument document;
    document.open(file(QStringLiteral("small.png")), kArea, Need::OwnSize);
    const QImage before = document.picture().image();
    StateLog log(document);
    QSignalSpy opened(&document, &PictureDocument::opened);
    // The failing open emits only Failed and no opened signal; the failure is recorded on
    // request() while path and image stay those of small.png.
    document.open(file(name), kArea, Need::OwnSize);
    QCOMPARE(log.states, QList<State>{State::Failed});
    QCOMPARE(document.request().path, file(name));
    QVERIFY2(document.request().error.contains(reason), qPrintable(document.request().error));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(document.path(), file(QStringLiteral("small.png")));
    QCOMPARE(document.picture().image(), before);
}

void TestPictureDocument::hugePictureIsProbedThenOpened() {
    // One bit a pixel keeps the file and its decode small.
    QImage big(6500, 6500, QImage::Format_Mono);
    big.fill(1);
    // The 6500 x 6500 one-bit image takes about 5.3 MB (42,250,000 bits), so the fixture stays
    // cheap to encode and decode.
    Fixtures::writeFile(file(QStringLiteral("big.png")), Fixtures::encode(big, "png"));
    // Frees the fixture's pixels before the document decodes its own copy.
    big = QImage();
    PictureDocument document;
    document.open(file(QStringLiteral("small.png")), kArea, Need::ScreenSize);
    StateLog log(document);
    QSignalSpy opened(&document, &PictureDocument::opened);
    // The picture is too large to open at once: it is only Probed, its size is known from
    // request(), and the old picture stays shown.
    document.open(file(QStringLiteral("big.png")), kArea, Need::ScreenSize);
    // Probed: its size is known, the previous picture stays until the new one is decoded.
    QCOMPARE(document.state(), State::Probed);
    QCOMPARE(document.request().size, QSize(6500, 6500));
    QCOMPARE(document.path(), file(QStringLiteral("small.png")));
    QCOMPARE(document.picture().image().size(), QSize(60, 40));
    // Asking for the screen copy or the full version of the picture on its way out changes nothing.
    document.keepScreenCopy(QSize(40, 30));
    document.loadFullPicture();
    QCOMPARE(document.state(), State::Probed);
    // The decode of 6500 x 6500 pixels can take long, hence the 60-second limit instead of the
    // default 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 60000);
    QCOMPARE(document.state(), State::Full);
    QCOMPARE(document.path(), file(QStringLiteral("big.png")));
    QCOMPARE(document.picture().image().size(), QSize(6500, 6500));
    QCOMPARE(log.states, (QList<State>{State::Probed, State::Full}));
}

void TestPictureDocument::hugePictureThatCannotBeDecodedFails() {
    // Its header says 7000 x 7000, which is opened in the background; the data is missing.
    Fixtures::writeFile(file(QStringLiteral("broken.png")), Fixtures::hugePngHeader(7000));
    PictureDocument document;
    document.open(file(QStringLiteral("small.png")), kArea, Need::ScreenSize);
    StateLog log(document);
    // The header alone makes the file look valid enough to probe, so the failure only shows once
    // the background decode runs out of data.
    document.open(file(QStringLiteral("broken.png")), kArea, Need::ScreenSize);
    QCOMPARE(document.state(), State::Probed);
    QTRY_COMPARE(document.state(), State::Failed);
    QVERIFY(!document.request().error.isEmpty());
    QCOMPARE(document.path(), file(QStringLiteral("small.png")));
    QCOMPARE(log.states, (QList<State>{State::Probed, State::Failed}));
}

void TestPictureDocument::animationIsItsOwnKind() {
    PictureDocument document;
    QSignalSpy opened(&document, &PictureDocument::opened);
    QSignalSpy changed(&document, &PictureDocument::changed);
    document.open(file(QStringLiteral("moving.gif")), kArea, Need::ScreenSize);
    // An animated file enters its own Animated state and emits opened once at the start.
    QCOMPARE(document.state(), State::Animated);
    QVERIFY(document.isAnimated());
    QCOMPARE(opened.count(), 1);
    const QColor first = document.picture().image().pixelColor(0, 0);
    // The frames follow one another (red, then blue) every 100 ms.
    QTRY_VERIFY(document.picture().image().pixelColor(0, 0) != first);
    QVERIFY(changed.count() >= 2);
    // The screen copy of "The best ratio" leaves an animation playing.
    document.keepScreenCopy(QSize(1, 1));
    QCOMPARE(document.state(), State::Animated);
    // An edit stops it at its frame.
    QCOMPARE(document.fullPicture().size(), QSize(1, 1));
    QCOMPARE(document.state(), State::Full);
    QVERIFY(!document.isAnimated());
    const QImage still = document.picture().image();
    // 250 ms spans more than two 100 ms frame intervals, so a still-running animation would have
    // changed the image.
    QTest::qWait(250);
    QCOMPARE(document.picture().image(), still);
}

void TestPictureDocument::screenCopyAndItsFullPicture() {
    PictureDocument document;
    // Unlike the JPEG, this PNG is opened at full size straight away, even with ScreenSize.
    document.open(file(QStringLiteral("large.png")), kArea, Need::ScreenSize);
    QCOMPARE(document.state(), State::Full);
    // Replaces the full image with the given 799 x 599 copy, dropping back to Preview while size()
    // keeps reporting the full 2400 x 1800.
    document.keepScreenCopy(QSize(799, 599));
    QCOMPARE(document.state(), State::Preview);
    QCOMPARE(document.picture().image().size(), QSize(799, 599));
    QCOMPARE(document.size(), QSize(2400, 1800));
    // The full picture comes back from the file in the background.
    document.loadFullPicture();
    QTRY_COMPARE(document.state(), State::Full);
    QCOMPARE(document.picture().image().size(), QSize(2400, 1800));

    // A screen copy asked for while the full decode runs wins over it.
    document.keepScreenCopy(QSize(799, 599));
    document.loadFullPicture();
    document.keepScreenCopy(QSize(799, 599));
    settleBackground();
    QCOMPARE(document.state(), State::Preview);
    QCOMPARE(document.picture().image().size(), QSize(799, 599));
}

void TestPictureDocument::editsStayAtTheirSize() {
    PictureDocument document;
    document.open(file(QStringLiteral("large.png")), kArea, Need::ScreenSize);
    document.keepScreenCopy(QSize(799, 599));
    // Drawing asks for the full picture first, as the viewer's tools do.
    document.fullPicture();
    // Paints a black 10 x 10 square at the origin, so pixel (5, 5) lies inside it and must read
    // black.
    document.paint([](QPainter& painter) { painter.fillRect(QRect(0, 0, 10, 10), Qt::black); });
    QVERIFY(document.picture().isEdited());
    QCOMPARE(document.picture().image().pixel(5, 5), qRgb(0, 0, 0));
    // An edited picture is never swapped for a screen copy nor reloaded.
    document.keepScreenCopy(QSize(799, 599));
    document.loadFullPicture();
    settleBackground();
    QCOMPARE(document.picture().image().size(), QSize(2400, 1800));
    QCOMPARE(document.picture().image().pixel(5, 5), qRgb(0, 0, 0));
    QCOMPARE(document.state(), State::Full);
}

void TestPictureDocument::pictureWithoutFile() {
    PictureDocument document;
    document.open(file(QStringLiteral("small.png")), kArea, Need::ScreenSize);
    QImage snip(30, 20, QImage::Format_RGB32);
    snip.fill(Qt::yellow);
    QSignalSpy opened(&document, &PictureDocument::opened);
    // Shows an image that has no file: it counts as edited and Full, leaves path() empty and emits
    // no opened signal.
    document.showImage(snip);
    QCOMPARE(document.state(), State::Full);
    QVERIFY(document.picture().isEdited());
    QVERIFY(document.path().isEmpty());
    QCOMPARE(document.fullPicture(), snip);
    QCOMPARE(opened.count(), 0);
}

// Creates the application object whose event loop the QTRY macros and processEvents depend on,
// then runs every private slot as a test.
QTEST_MAIN(TestPictureDocument)
#include "test_picture_document.moc"
