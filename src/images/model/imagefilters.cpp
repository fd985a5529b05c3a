/*
 * Implements the menu's pixel filters on 32-bit RGB working images: negative, grayscale,
 * left-right mirror, 3 x 3 box blur, the smooth-scale size and scale, and per-channel colour
 * offsets. Most of them go through mapRows, which converts to the working layout and picks an
 * output buffer: the caller's `into`, the unshared source itself, or a fresh image. It then runs a
 * per-row operation over row ranges spread by ImageWork::forRowRanges. Row kernels have SSE2
 * loops, and grayscale also has a run-time-checked AVX2 loop, each followed by a scalar tail for
 * the remaining pixels. Divisions by 9 and 10 are done as multiply-high.
 */
#include "images/model/imagefilters.h"

#include "images/model/imagefilters_p.h"
#include "images/model/parallelrows.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace ImageFilters {

namespace {

using namespace detail;

// Every row mapped through `op(in, out, width)`, rows spread over the cores. An unshared picture is
// changed in place, which spares a fresh 100 MB buffer for each step on large pictures; `into` is
// reused when it is unshared and of the same size.
template <typename RowOp> QImage mapRows(QImage image, RowOp op, QImage into = QImage()) {
    // Converts to RGB32 first, so every op reads and writes 32-bit pixels.
    QImage src = toWorking(std::move(image));
    if (src.isNull())
        return {};
    QImage dst;
    // Output buffer in order of preference: the caller's `into` when unshared and matching in size
    // and format, then the source itself when unshared, else a fresh image from
    // ImageWork::newImage.
    if (!into.isNull() && into.isDetached() && into.size() == src.size() && into.format() == src.format())
        dst = std::move(into);
    else if (src.isDetached())
        dst = std::move(src); // in place: read and write the same unshared buffer
    else
        dst = ImageWork::newImage(src.width(), src.height());
    // A failed allocation gives a null image, and the filter then returns an empty one.
    if (dst.isNull())
        return {};
    const int w = dst.width();
    uchar* const outBits = dst.bits(); // unshared here: no copy
    const qsizetype outStride = dst.bytesPerLine();
    // After src has been moved into dst it is null, so input and output point at the same rows;
    // each op reads pixel x before writing it, which keeps that in-place pass correct.
    const uchar* const inBits = src.isNull() ? outBits : src.constBits();
    const qsizetype inStride = src.isNull() ? outStride : src.bytesPerLine();
    // Rows are handed out as half-open ranges [first, last), with w * 4, the bytes each row
    // touches, passed along.
    ImageWork::forRowRanges(dst.height(), qint64(w) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            op(reinterpret_cast<const QRgb*>(inBits + y * inStride),
               reinterpret_cast<QRgb*>(outBits + y * outStride), w);
    });
    return dst;
}

// s / 9 for s <= 9 * 255 as a multiply-high, which vectorises where a division does not.
constexpr quint16 divideBy9(quint16 s) {
    // 7282 / 65536 is just above 1/9: for example 2295 * 7282 >> 16 = 255, 8 * 7282 >> 16 = 0 and
    // 9 * 7282 >> 16 = 1.
    return quint16((quint32(s) * 7282u) >> 16);
}
// Checks every possible sum from 0 to 2295 at compile time, so the static_assert below stops the
// build if any quotient differed from s / 9.
constexpr bool divideBy9IsExact() {
    for (quint32 s = 0; s <= 9 * 255; ++s) {
        if (divideBy9(quint16(s)) != s / 9)
            return false;
    }
    return true;
}
static_assert(divideBy9IsExact());

} // namespace

QImage toWorking(QImage image) {
    // Null and already-RGB32 pictures come back as they are; any other format, palettes and alpha
    // formats included, is converted.
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

bool isTrueColor24(const QImage& image) {
    // Only these four formats pass; RGB32 has a fourth byte but still holds 24 bits of colour.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return true;
    default:
        return false;
    }
}

QImage negative(QImage image) {
    return mapRows(std::move(image), [](const QRgb* in, QRgb* out, int w) {
        int x = 0;
#ifdef __SSE2__
        // XOR with 0x00ffffff inverts red, green and blue and leaves the top byte alone; for
        // example 0xff102030 becomes 0xffefdfcf.
        const __m128i flip = _mm_set1_epi32(0x00ffffff);
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_xor_si128(p, flip));
        }
#endif
        // Scalar tail for the last w % 4 pixels, or for every pixel when SSE2 is absent.
        for (; x < w; ++x)
            out[x] = in[x] ^ 0x00ffffffu;
    });
}

namespace {

inline QRgb grayPixel(QRgb p) {
    // Tenths of the grey value; /10 as a multiply-high (exact up to 2550), then halves to even.
    const quint32 tenths = 3 * qRed(p) + 6 * qGreen(p) + qBlue(p);
    // 6554 / 65536 is just above 1/10: tenths 2550 gives q = 255, and tenths 35 gives q = 3.
    const quint32 q = (tenths * 6554u) >> 16;
    const quint32 rest = tenths - q * 10;
    // A remainder above 5 rounds up, and exactly 5 rounds up only when q is odd: tenths 35 gives
    // 4, while tenths 25 gives 2.
    const quint32 g = q + ((rest > 5) | ((rest == 5) & q));
    // Writes g into all three colour bytes and sets alpha to 0xff.
    return kOpaque | (g << 16) | (g << 8) | g;
}

#ifdef TREVALON_HAVE_AVX2_PATH
// grayRow() eight pixels at a time.
__attribute__((target("avx2"))) int grayRunAvx2(const QRgb* in, QRgb* out, int w) {
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    const __m256i weightsBR = _mm256_set1_epi32((3 << 16) | 1);
    const __m256i weightsGA = _mm256_set1_epi32(6);
    const __m256i five = _mm256_set1_epi32(5);
    const __m256i tenth = _mm256_set1_epi32(6554);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i opaque = _mm256_set1_epi32(int(kOpaque));
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i br = _mm256_and_si256(p, lowBytes);
        const __m256i ga = _mm256_and_si256(_mm256_srli_epi16(p, 8), lowBytes);
        const __m256i plus5 = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(br, weightsBR), _mm256_madd_epi16(ga, weightsGA)), five);
        const __m256i q = _mm256_mulhi_epu16(plus5, tenth);
        const __m256i q10 = _mm256_add_epi32(_mm256_slli_epi32(q, 3), _mm256_slli_epi32(q, 1));
        const __m256i wasHalf = _mm256_cmpeq_epi32(q10, plus5);
        const __m256i g = _mm256_sub_epi32(q, _mm256_and_si256(_mm256_and_si256(wasHalf, q), one));
        const __m256i g2 = _mm256_or_si256(g, _mm256_slli_epi32(g, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_or_si256(_mm256_or_si256(g2, _mm256_slli_epi32(g2, 16)), opaque));
    }
    // Returns the first pixel not yet done, always a multiple of 8, so grayRow can finish the rest
    // with the narrower loops.
    return x;
}
#endif

void grayRow(const QRgb* in, QRgb* out, int w) {
    int x = 0;
#ifdef TREVALON_HAVE_AVX2_PATH
    // AVX2 runs only when the processor reports it; its stopping point feeds the SSE2 loop, which
    // then covers at most one more group of four before the scalar tail.
    if (hasAvx2())
        x = grayRunAvx2(in, out, w);
#endif
#ifdef __SSE2__
    // Four pixels at a time, the same result as grayPixel(): the weighted sum by multiply-adds of the
    // 16-bit halves, then (tenths + 5) / 10, taken back by one where that rounded a half up to odd.
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i weightsBR = _mm_set1_epi32((3 << 16) | 1); // blue * 1 + red * 3
    const __m128i weightsGA = _mm_set1_epi32(6);             // green * 6 + alpha * 0
    const __m128i five = _mm_set1_epi32(5);
    const __m128i tenth = _mm_set1_epi32(6554);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i opaque = _mm_set1_epi32(int(kOpaque));
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // br holds blue in the low and red in the high 16-bit half of each pixel's lane; ga holds
        // green low and alpha high, so one multiply-add per pair yields the weighted sum.
        const __m128i br = _mm_and_si128(p, lowBytes);
        const __m128i ga = _mm_and_si128(_mm_srli_epi16(p, 8), lowBytes);
        // Adding 5 before the floor division makes q the half-up rounding of tenths / 10.
        const __m128i plus5 =
            _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(br, weightsBR), _mm_madd_epi16(ga, weightsGA)), five);
        // High halves of the lanes are zero, so the 16-bit multiply-high is exact (up to 2555).
        const __m128i q = _mm_mulhi_epu16(plus5, tenth);
        // For example, tenths 25 gives plus5 30 and q 3; q10 is 30, which equals plus5, and q is
        // odd, so g becomes 2. Tenths 35 gives q 4, which is already even and is kept.
        const __m128i q10 = _mm_add_epi32(_mm_slli_epi32(q, 3), _mm_slli_epi32(q, 1));
        const __m128i wasHalf = _mm_cmpeq_epi32(q10, plus5);
        const __m128i g = _mm_sub_epi32(q, _mm_and_si128(_mm_and_si128(wasHalf, q), one));
        // g2 holds g in bytes 0 and 1; shifting it by 16 fills bytes 2 and 3, and the opaque mask
        // then sets byte 3 to 0xff.
        const __m128i g2 = _mm_or_si128(g, _mm_slli_epi32(g, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_or_si128(g2, _mm_slli_epi32(g2, 16)), opaque));
    }
#endif
    for (; x < w; ++x)
        out[x] = grayPixel(in[x]);
}

} // namespace

int grayOf(int red, int green, int blue) {
    // Runs a single pixel through grayPixel and reads back one channel. For example, grayOf(255,
    // 0, 0) gives tenths 765, q 76 and rest 5 with q even, so 76.
    return qRed(grayPixel(qRgb(red, green, blue)));
}

QImage grayscale(QImage image) {
    return mapRows(std::move(image), grayRow);
}

QImage reverse(QImage image, QString* error) {
    // A null picture gives an empty result and leaves `error` untouched.
    if (image.isNull())
        return {};
    if (!isTrueColor24(image)) {
        if (error)
            *error = QString::fromUtf16(kReverseRefusal);
        return {};
    }
    QImage src = toWorking(std::move(image));
    const int w = src.width();
    // An unshared working picture is mirrored row by row in place with std::reverse. A shared one
    // is copied, mirrored, into a new image instead.
    if (src.isDetached()) {
        uchar* const bits = src.bits();
        const qsizetype stride = src.bytesPerLine();
        ImageWork::forRowRanges(src.height(), qint64(w) * 4, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
                std::reverse(line, line + w);
            }
        });
        return src;
    }
    QImage dst = ImageWork::newImage(w, src.height());
    if (dst.isNull())
        return {};
    ImageWork::forRowRanges(src.height(), qint64(w) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const QRgb* in = row(src, y);
            QRgb* out = row(dst, y);
            for (int x = 0; x < w; ++x)
                out[x] = in[w - 1 - x];
        }
    });
    return dst;
}

QImage blur(const QImage& image) {
    const QImage src = toWorking(image);
    // Null pictures and pictures under 3 x 3 come back as the unblurred working-layout image.
    if (src.isNull() || src.width() < 3 || src.height() < 3)
        return src;
    const int w = src.width();
    const int h = src.height();
    // Output pixel (x, y) averages source pixels x to x + 2 of rows y to y + 2, so the result is
    // two pixels smaller in each direction.
    QImage dst = ImageWork::newImage(w - 2, h - 2);
    if (dst.isNull())
        return {};
    const int bytes = w * 4;
    const int outBytes = (w - 2) * 4;
    // Each output row reads three source rows, so three rows of bytes are passed per row. The
    // column-sum buffer is allocated once per range, not once per row.
    ImageWork::forRowRanges(h - 2, qint64(bytes) * 3, [&](int first, int last) {
        // Padded so the vector loads past the last output byte stay inside the buffer.
        std::vector<quint16> column(static_cast<size_t>(bytes) + 16);
        quint16* vs = column.data();
        for (int y = first; y < last; ++y) {
            const uchar* r0 = src.constScanLine(y);
            const uchar* r1 = src.constScanLine(y + 1);
            const uchar* r2 = src.constScanLine(y + 2);
            uchar* out = dst.scanLine(y);
            int i = 0;
#ifdef __SSE2__
            const __m128i zero = _mm_setzero_si128();
            // Vertical pass: 16 bytes from each of the three rows are widened to 16 bits and
            // added, giving per-byte column sums of at most 765.
            for (; i + 16 <= bytes; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r2 + i));
                const __m128i lo =
                    _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                  _mm_unpacklo_epi8(c, zero));
                const __m128i hi =
                    _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                                  _mm_unpackhi_epi8(c, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(vs + i), lo);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(vs + i + 8), hi);
            }
#endif
            for (; i < bytes; ++i)
                vs[i] = quint16(r0[i] + r1[i] + r2[i]);
            // Byte i of a pixel sits 4 bytes from the same channel of its neighbour; the alpha bytes
            // sum to 9 * 255 and so stay opaque.
            i = 0;
#ifdef __SSE2__
            // 7282 in every 16-bit lane is the same multiply-high as divideBy9, exact for sums up
            // to 2295.
            const __m128i ninth = _mm_set1_epi16(7282);
            // Adds the column sums at offsets 0, 4 and 8 bytes, which are the same channel of
            // three neighbouring pixels, for eight output bytes.
            const auto sum3 = [vs](int at) {
                const auto* p = reinterpret_cast<const __m128i*>(vs + at);
                const __m128i s0 = _mm_loadu_si128(p);
                const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + at + 4));
                const __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + at + 8));
                return _mm_add_epi16(_mm_add_epi16(s0, s1), s2);
            };
            for (; i + 16 <= outBytes; i += 16) {
                const __m128i q0 = _mm_mulhi_epu16(sum3(i), ninth);
                const __m128i q1 = _mm_mulhi_epu16(sum3(i + 8), ninth);
                // packus saturates to 0..255, but every quotient is already at most 255.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(q0, q1));
            }
#endif
            for (; i < outBytes; ++i)
                out[i] = uchar(divideBy9(quint16(vs[i] + vs[i + 4] + vs[i + 8])));
        }
    });
    return dst;
}

QSize smoothTarget(QSize picture, QSize area) {
    const int w = picture.width();
    const int h = picture.height();
    const int pw = area.width();
    const int ph = area.height();
    // Returns an invalid size when any side is not positive or when the picture already fits;
    // smooth() then returns the picture unscaled.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0 || (w <= pw && h <= ph))
        return {};
    // Two candidates, each one pixel inside the area: full width minus one with the height in
    // proportion, or full height minus one with the width in proportion. The 64-bit products keep
    // the multiplications from overflowing.
    const QSize widthLimits(pw - 1, int(qint64(h) * pw / w) - 1);
    const QSize heightLimits(int(qint64(w) * ph / h) - 1, ph - 1);
    QSize target;
    // Aspect ratios pick the limiting side. For example, 2000 x 1000 in an 800 x 600 area is
    // landscape and 800/600 < 2000/1000, so widthLimits gives 799 x 399.
    if (h >= w)
        target = (double(ph) / pw >= double(h) / w) ? widthLimits : heightLimits;
    else
        target = (double(pw) / ph >= double(w) / h) ? heightLimits : widthLimits;
    // Keeps at least 1 x 1: 10000 x 1 in a 100 x 100 area gives a height of 1 * 100 / 10000 - 1 =
    // -1, which is raised to 1.
    return target.expandedTo(QSize(1, 1));
}

QImage smooth(const QImage& image, QSize target) {
    // A null picture, or an empty target such as the invalid size from smoothTarget, returns the
    // picture unconverted.
    if (image.isNull() || target.isEmpty())
        return image;
    return toWorking(image).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage colorCorrected(const QImage& reference, int red, int green, int blue, QImage into) {
    // Clamping keeps each offset within one byte, which the packed masks below need.
    red = std::clamp(red, -255, 255);
    green = std::clamp(green, -255, 255);
    blue = std::clamp(blue, -255, 255);
    // Per channel: add the positive part with saturation, then take the negative part with saturation,
    // which is v + offset limited to 0..255.
    const QRgb up = QRgb(std::max(red, 0)) << 16 | QRgb(std::max(green, 0)) << 8 | QRgb(std::max(blue, 0));
    // up and down have one byte per channel and a zero top byte, and for each channel at most one
    // of the two is non-zero.
    const QRgb down =
        QRgb(std::max(-red, 0)) << 16 | QRgb(std::max(-green, 0)) << 8 | QRgb(std::max(-blue, 0));
    // The reference arrives as a copy sharing the caller's data, so mapRows never writes into the
    // caller's picture. The result goes into `into`, a fresh conversion, or a new image.
    return mapRows(
        reference,
        [up, down](const QRgb* in, QRgb* out, int w) {
            int x = 0;
#ifdef __SSE2__
            const __m128i upV = _mm_set1_epi32(int(up));
            const __m128i downV = _mm_set1_epi32(int(down));
            const __m128i opaque = _mm_set1_epi32(int(kOpaque));
            for (; x + 4 <= w; x += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                // Saturating add, then saturating subtract, per byte: an offset of red -40 on 30
                // gives 30, then 0, and green +20 on 250 gives 255.
                const __m128i v = _mm_subs_epu8(_mm_adds_epu8(p, upV), downV);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(v, opaque));
            }
#endif
            for (; x < w; ++x) {
                const QRgb p = in[x];
                const auto channel = [](int v, int shift, QRgb u, QRgb d) {
                    return QRgb(std::clamp(v + int((u >> shift) & 0xff) - int((d >> shift) & 0xff), 0, 255))
                           << shift;
                };
                // The scalar path adds and subtracts before a single clamp. This matches the two
                // saturating steps because one of each channel's two offsets is zero.
                out[x] = kOpaque | channel(qRed(p), 16, up, down) | channel(qGreen(p), 8, up, down) |
                         channel(qBlue(p), 0, up, down);
            }
        },
        std::move(into));
}

QString offsetText(int value) {
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

} // namespace ImageFilters
