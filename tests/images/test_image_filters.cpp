/*
 * Checks the ImageFilters functions against rules restated here pixel by pixel: grey values with
 * halves rounded to even, the negative and its reuse of an unshared buffer, quarter, whole and
 * free rotations, a 3 × 3 box blur, the mirror and the formats it refuses, colour offsets that
 * clamp yet can be undone, and the target sizes for smooth scaling. Inputs are seeded random or
 * flat pictures, so each run sees the same pixels.
 */
#include "images/model/imagefilters.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

// Opaque RGB32 from a fixed seed: the same seed gives the same picture on every run, and alpha is
// always 255, so comparisons see colour only.
QImage randomPicture(int w, int h, quint32 seed) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xff000000u | (rng.generate() & 0xffffffu));
    return image;
}

QImage filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The general rotation exactly as described: corners turned and rounded half to even, then each result
// pixel taken from the nearest source pixel.
QImage referenceRotation(const QImage& src, QRgb background, double degrees) {
    // The rotated corners set the output box: for 90° on 17 × 9 they land at (0, 0), (0, 17), (−9,
    // 17) and (−9, 0), giving left −9, right 0, top 0, bottom 17 and a 9 × 17 result.
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const int w = src.width(), h = src.height();
    const int xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        // std::nearbyint rounds in the current rounding mode, which by default sends halves to the
        // even neighbour.
        const int x = int(std::nearbyint(xs[i] * c - ys[i] * s));
        const int y = int(std::nearbyint(xs[i] * s + ys[i] * c));
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
    }
    QImage out(right - left, bottom - top, QImage::Format_RGB32);
    const double cn = std::cos(-a), sn = std::sin(-a);
    for (int m = 0; m < out.height(); ++m) {
        for (int n = 0; n < out.width(); ++n) {
            // Output pixel (n, m) sits at (n + left, m + top) in rotated space; turning it back by
            // −a and rounding picks the source pixel, and anything outside the source gets the
            // background.
            const double u = n + left, t = m + top;
            const int sx = int(std::nearbyint(u * cn - t * sn));
            const int sy = int(std::nearbyint(u * sn + t * cn));
            out.setPixel(n, m, (sx >= 0 && sx < w && sy >= 0 && sy < h) ? src.pixel(sx, sy) : background);
        }
    }
    return out;
}

} // namespace

class TestImageFilters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grayValues_data();
    void grayValues();
    void grayscaleWholePictureMatchesPerPixelRule();
    void negativeInvertsAndLeavesSharedInputAlone();
    void quarterTurns_data();
    void quarterTurns();
    void wholeTurnsChangeNothing_data();
    void wholeTurnsChangeNothing();
    void generalRotationMatchesReference_data();
    void generalRotationMatchesReference();
    void rotation45HasBackgroundCorners();
    void blurSizesAndValues();
    void reverseMirrorsTrueColourOnly();
    void colorCorrectionClampsAndRestoresExactly();
    void smoothTargets_data();
    void smoothTargets();
};

// The row names fix the weights at 0.3 red, 0.6 green and 0.1 blue: 10, 20, 30 gives 3 + 12 + 3 =
// 18. Exact halves go to the even neighbour, 76.5 to 76 and 25.5 to 26, while 0.6 rounds up to 1.
void TestImageFilters::grayValues_data() {
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("gray");
    QTest::newRow("pure red 76.5 -> 76") << 255 << 0 << 0 << 76;
    QTest::newRow("pure green") << 0 << 255 << 0 << 153;
    QTest::newRow("pure blue 25.5 -> 26") << 0 << 0 << 255 << 26;
    QTest::newRow("white") << 255 << 255 << 255 << 255;
    QTest::newRow("black") << 0 << 0 << 0 << 0;
    QTest::newRow("1.5 -> 2") << 5 << 0 << 0 << 2;
    QTest::newRow("10.5 -> 10") << 35 << 0 << 0 << 10;
    QTest::newRow("7.5 -> 8") << 25 << 0 << 0 << 8;
    QTest::newRow("mixed 18") << 10 << 20 << 30 << 18;
    QTest::newRow("0.6 rounds up") << 2 << 0 << 0 << 1;
}

void TestImageFilters::grayValues() {
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, gray);
    QCOMPARE(ImageFilters::grayOf(r, g, b), gray);
    // Wide enough for the four-pixel path and its scalar tail.
    const QImage out = ImageFilters::grayscale(filled(7, 2, qRgb(r, g, b)));
    for (int x = 0; x < 7; ++x)
        QCOMPARE(out.pixel(x, 1), qRgb(gray, gray, gray));
}

void TestImageFilters::grayscaleWholePictureMatchesPerPixelRule() {
    // 203 is not a multiple of four, so every row ends in leftover pixels.
    const QImage src = randomPicture(203, 37, 7);
    const QImage out = ImageFilters::grayscale(src);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            const int g = ImageFilters::grayOf(qRed(p), qGreen(p), qBlue(p));
            QCOMPARE(out.pixel(x, y), qRgb(g, g, g));
        }
    }
}

// The input is still shared with the caller, so the filter must write elsewhere; keep is a deep
// copy that proves src is untouched. Each pixel's colour bits flip while alpha stays 255.
void TestImageFilters::negativeInvertsAndLeavesSharedInputAlone() {
    const QImage src = randomPicture(33, 5, 3);
    const QImage keep = src.copy();
    const QImage out = ImageFilters::negative(src);
    QCOMPARE(src, keep);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            QCOMPARE(out.pixel(x, y), 0xff000000u | (~src.pixel(x, y) & 0xffffffu));
    // Handed over unshared, the same buffer is reused.
    QImage mine = src.copy();
    const uchar* bits = mine.constBits();
    const QImage inPlace = ImageFilters::negative(std::move(mine));
    QCOMPARE(inPlace.constBits(), bits);
    QCOMPARE(inPlace, out);
}

// A 100 × 50 picture turned a quarter becomes 50 × 100; the loop states each turn as a source
// coordinate, so 90° reads src(y, h − 1 − x), a clockwise turn.
void TestImageFilters::quarterTurns_data() {
    QTest::addColumn<int>("angle");
    QTest::newRow("90") << 90;
    QTest::newRow("180") << 180;
    QTest::newRow("270") << 270;
}

void TestImageFilters::quarterTurns() {
    QFETCH(int, angle);
    const int w = 100, h = 50;
    const QImage src = randomPicture(w, h, 11);
    const QImage out = ImageFilters::rotate(src, Qt::green, angle);
    QCOMPARE(out.size(), angle == 180 ? QSize(w, h) : QSize(h, w));
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            QRgb expected = 0;
            if (angle == 90)
                expected = src.pixel(y, h - 1 - x);
            else if (angle == 270)
                expected = src.pixel(w - 1 - y, x);
            else
                expected = src.pixel(w - 1 - x, h - 1 - y);
            QCOMPARE(out.pixel(x, y), expected);
        }
    }
    if (angle == 90)
        QCOMPARE(out.pixel(out.width() - 1, 0), src.pixel(0, 0)); // top-right is the old top-left
}

void TestImageFilters::wholeTurnsChangeNothing_data() {
    QTest::addColumn<double>("angle");
    QTest::newRow("0") << 0.0;
    QTest::newRow("360") << 360.0;
    QTest::newRow("720") << 720.0;
    QTest::newRow("-360") << -360.0;
}

// Whole turns must return the picture unchanged; any red background pixel, or a size change, would
// fail the comparison.
void TestImageFilters::wholeTurnsChangeNothing() {
    QFETCH(double, angle);
    const QImage src = randomPicture(9, 4, 5);
    QCOMPARE(ImageFilters::rotate(src, Qt::red, angle), src);
}

// The rows name −90 and 450 as general, so they and the fractional angles must match the reference
// exactly, size included.
void TestImageFilters::generalRotationMatchesReference_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("size");
    QTest::newRow("45") << 45.0 << QSize(61, 23);
    QTest::newRow("0.5 is general") << 0.5 << QSize(40, 30);
    QTest::newRow("-90 is general") << -90.0 << QSize(17, 9);
    QTest::newRow("450 is general") << 450.0 << QSize(17, 9);
    QTest::newRow("30.25") << 30.25 << QSize(33, 50);
    QTest::newRow("-135.5") << -135.5 << QSize(29, 31);
}

void TestImageFilters::generalRotationMatchesReference() {
    QFETCH(double, angle);
    QFETCH(QSize, size);
    const QImage src = randomPicture(size.width(), size.height(), 17);
    const QRgb background = qRgb(12, 34, 56);
    const QImage expected = referenceRotation(src, background, angle);
    const QImage out = ImageFilters::rotate(src, QColor(background), angle);
    QCOMPARE(out.size(), expected.size());
    QCOMPARE(out, expected);
}

// A 100 × 100 square at 45° spans about 100 × √2 ≈ 141 pixels; the corners of that box lie outside
// the turned square and show the white background, while the centre stays red.
void TestImageFilters::rotation45HasBackgroundCorners() {
    const QImage out = ImageFilters::rotate(filled(100, 100, qRgb(200, 10, 10)), Qt::white, 45);
    QVERIFY(qAbs(out.width() - 141) <= 1 && qAbs(out.height() - 141) <= 1);
    QCOMPARE(out.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(out.pixel(out.width() - 1, out.height() - 1), qRgb(255, 255, 255));
    QCOMPARE(out.pixel(out.width() / 2, out.height() / 2), qRgb(200, 10, 10));
}

// The blur is a plain 3 × 3 mean with integer division, and its output loses one pixel on every
// side: 10 × 10 becomes 8 × 8 and 37 × 6 becomes 35 × 4. When either side is below 3, as in 2 × 2
// and 2 × 9, the picture comes back at its own size, the 2 × 2 one unchanged.
void TestImageFilters::blurSizesAndValues() {
    QCOMPARE(ImageFilters::blur(randomPicture(10, 10, 1)).size(), QSize(8, 8));
    const QImage tiny = randomPicture(2, 2, 2);
    QCOMPARE(ImageFilters::blur(tiny), tiny);
    QCOMPARE(ImageFilters::blur(randomPicture(2, 9, 2)).size(), QSize(2, 9));
    const QImage src = randomPicture(37, 6, 4);
    const QImage out = ImageFilters::blur(src);
    QCOMPARE(out.size(), QSize(35, 4));
    for (int y = 1; y < src.height() - 1; ++y) {
        for (int x = 1; x < src.width() - 1; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = src.pixel(x + dx, y + dy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            // Source (x, y) is the centre of its window, which lands at (x − 1, y − 1) in the
            // smaller output.
            QCOMPARE(out.pixel(x - 1, y - 1), qRgb(r / 9, g / 9, b / 9));
        }
    }
}

// Each row is mirrored left to right; paletted and ARGB32 pictures come back null with an error
// text, and the paletted one's text is checked word for word.
void TestImageFilters::reverseMirrorsTrueColourOnly() {
    const QImage src = randomPicture(13, 3, 9);
    const QImage out = ImageFilters::reverse(src);
    for (int x = 0; x < 13; ++x)
        QCOMPARE(out.pixel(x, 2), src.pixel(12 - x, 2));

    QImage palette = src.convertToFormat(QImage::Format_Indexed8);
    QString error;
    QVERIFY(ImageFilters::reverse(palette, &error).isNull());
    QCOMPARE(error, QStringLiteral("Can Flip/Reverse only 24-bit bitmap"));
    error.clear();
    QVERIFY(ImageFilters::reverse(src.convertToFormat(QImage::Format_ARGB32), &error).isNull());
    QVERIFY(!error.isEmpty());
}

// A +255 red offset saturates every red value at 255 and leaves green as it was.
void TestImageFilters::colorCorrectionClampsAndRestoresExactly() {
    const QImage reference = randomPicture(29, 7, 21);
    const QImage red = ImageFilters::colorCorrected(reference, 255, 0, 0);
    for (int x = 0; x < 29; ++x) {
        QCOMPARE(qRed(red.pixel(x, 3)), 255);
        QCOMPARE(qGreen(red.pixel(x, 3)), qGreen(reference.pixel(x, 3)));
    }
    // Written into the picture shown, then back to zero: the reference exactly.
    QImage shown = reference.copy();
    // shown is passed as the target while the colours are read from reference, so each correction
    // starts from the unedited picture and offsets never stack.
    shown = ImageFilters::colorCorrected(reference, 40, -35, 300, std::move(shown));
    const QRgb p = reference.pixel(5, 5);
    // Any blue value plus 255 already reaches the 255 cap, so this expectation holds for the 300
    // offset whatever limit the filter puts on it.
    QCOMPARE(shown.pixel(5, 5),
             qRgb(std::min(255, qRed(p) + 40), std::max(0, qGreen(p) - 35), std::min(255, qBlue(p) + 255)));
    shown = ImageFilters::colorCorrected(reference, 0, 0, 0, std::move(shown));
    QCOMPARE(shown, reference);
    QCOMPARE(ImageFilters::offsetText(20), QStringLiteral("+20"));
    QCOMPARE(ImageFilters::offsetText(0), QStringLiteral("0"));
    QCOMPARE(ImageFilters::offsetText(-35), QStringLiteral("-35"));
}

// A picture that fits returns an invalid size, meaning no scaling. Otherwise the rows expect the
// limiting side one below the area, 999 of 1000 or 799 of 800, with the other side following the
// picture's ratio.
void TestImageFilters::smoothTargets_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("target");
    QTest::newRow("fits") << QSize(800, 600) << QSize(800, 600) << QSize();
    QTest::newRow("wide, width limits") << QSize(3000, 2000) << QSize(1000, 800) << QSize(999, 665);
    QTest::newRow("wide, height limits") << QSize(3000, 2000) << QSize(1600, 800) << QSize(1199, 799);
    QTest::newRow("tall, height limits") << QSize(2000, 3000) << QSize(1000, 800) << QSize(532, 799);
    QTest::newRow("tall, width limits") << QSize(1000, 3000) << QSize(300, 1000) << QSize(299, 899);
}

void TestImageFilters::smoothTargets() {
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QSize, target);
    QCOMPARE(ImageFilters::smoothTarget(picture, area), target);
    // Only real targets are scaled; a flat grey picture a tenth the size checks that smooth lands
    // exactly on the target, whether it grows or shrinks.
    if (target.isValid())
        QCOMPARE(
            ImageFilters::smooth(filled(picture.width() / 10, picture.height() / 10, 0xff808080u), target)
                .size(),
            target);
}

QTEST_GUILESS_MAIN(TestImageFilters)
#include "test_image_filters.moc"
