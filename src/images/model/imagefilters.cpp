#include "images/model/imagefilters.h"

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
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TREVALON_HAVE_AVX2_PATH 1
#endif

namespace ImageFilters {

namespace {

constexpr QRgb kOpaque = 0xff000000u;

// Round to nearest with halves to even; exact like nearbyint() in the default rounding mode, but
// without a library call per pixel. Valid for |v| < 2^51.
inline int nearestEven(double v) {
    constexpr double kMagic = 6755399441055744.0; // 1.5 * 2^52
    return int((v + kMagic) - kMagic);
}

inline const QRgb* row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}
inline QRgb* row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}
// Pixel access without the per-call checks of QImage::constScanLine().
inline QRgb pixel(const uchar* bits, qsizetype stride, int x, int y) {
    return reinterpret_cast<const QRgb*>(bits + y * stride)[x];
}

// Every row mapped through `op(in, out, width)`, rows spread over the cores. An unshared picture is
// changed in place, which spares a fresh 100 MB buffer for each step on large pictures; `into` is
// reused when it is unshared and of the same size.
template <typename RowOp> QImage mapRows(QImage image, RowOp op, QImage into = QImage()) {
    QImage src = toWorking(std::move(image));
    if (src.isNull())
        return {};
    QImage dst;
    if (!into.isNull() && into.isDetached() && into.size() == src.size() && into.format() == src.format())
        dst = std::move(into);
    else if (src.isDetached())
        dst = std::move(src); // in place: read and write the same unshared buffer
    else
        dst = ImageWork::newImage(src.width(), src.height());
    if (dst.isNull())
        return {};
    const int w = dst.width();
    uchar* const outBits = dst.bits(); // unshared here: no copy
    const qsizetype outStride = dst.bytesPerLine();
    const uchar* const inBits = src.isNull() ? outBits : src.constBits();
    const qsizetype inStride = src.isNull() ? outStride : src.bytesPerLine();
    ImageWork::forRowRanges(dst.height(), qint64(w) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            op(reinterpret_cast<const QRgb*>(inBits + y * inStride),
               reinterpret_cast<QRgb*>(outBits + y * outStride), w);
    });
    return dst;
}

// s / 9 for s <= 9 * 255 as a multiply-high, which vectorises where a division does not.
constexpr quint16 divideBy9(quint16 s) {
    return quint16((quint32(s) * 7282u) >> 16);
}
constexpr bool divideBy9IsExact() {
    for (quint32 s = 0; s <= 9 * 255; ++s) {
        if (divideBy9(quint16(s)) != s / 9)
            return false;
    }
    return true;
}
static_assert(divideBy9IsExact());

// Square tiles keep both sides of a transposing copy inside the cache.
constexpr int kTile = 64;
// Quarter turns: tall, narrow tiles, so each source row is read in runs long enough for the
// hardware prefetcher (1 KB) while the tile still fits the first-level cache.
constexpr int kTurnBand = 128;
constexpr int kTurnTile = 32;

// A clockwise (90) or counter-clockwise (270) quarter turn, in square tiles so both sides of the
// transposing copy stay in the cache, and in 4 x 4 blocks transposed in registers where SSE2 exists.
QImage quarterTurn(const QImage& src, bool clockwise) {
    const int w = src.width();
    const int h = src.height();
    const int dstW = h;
    const int dstH = w;
    QImage dst = ImageWork::newImage(dstW, dstH);
    if (dst.isNull())
        return {};
    const uchar* const bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    uchar* const outBits = dst.bits();
    const qsizetype outStride = dst.bytesPerLine();
    // Result pixel (x, y) is source (y, h - 1 - x) clockwise, (w - 1 - y, x) counter-clockwise.
    const auto source = [&](int x, int y) {
        return clockwise ? pixel(bits, stride, y, h - 1 - x) : pixel(bits, stride, w - 1 - y, x);
    };
    const int bands = (dstH + kTurnBand - 1) / kTurnBand;
    ImageWork::forRowRanges(bands, qint64(dstW) * 4 * kTurnBand, [&](int firstBand, int lastBand) {
        for (int band = firstBand; band < lastBand; ++band) {
            const int y0 = band * kTurnBand;
            const int y1 = std::min(dstH, y0 + kTurnBand);
            for (int x0 = 0; x0 < dstW; x0 += kTurnTile) {
                const int x1 = std::min(dstW, x0 + kTurnTile);
                int blockY1 = y0;
                int blockX1 = x0;
#ifdef __SSE2__
                blockY1 = y0 + (y1 - y0) / 4 * 4;
                blockX1 = x0 + (x1 - x0) / 4 * 4;
                for (int y = y0; y < blockY1; y += 4) {
                    for (int x = x0; x < blockX1; x += 4) {
                        __m128 r[4];
                        for (int k = 0; k < 4; ++k) {
                            const uchar* line =
                                clockwise ? bits + qsizetype(h - 1 - (x + k)) * stride + qsizetype(y) * 4
                                          : bits + qsizetype(x + k) * stride + qsizetype(w - 4 - y) * 4;
                            r[k] = _mm_loadu_ps(reinterpret_cast<const float*>(line));
                        }
                        // Bit patterns only move between lanes here; nothing is computed on them.
                        _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
                        for (int j = 0; j < 4; ++j) {
                            auto* out = reinterpret_cast<float*>(outBits + qsizetype(y + j) * outStride) + x;
                            _mm_storeu_ps(out, r[clockwise ? j : 3 - j]);
                        }
                    }
                }
#endif
                for (int y = y0; y < y1; ++y) {
                    auto* out = reinterpret_cast<QRgb*>(outBits + qsizetype(y) * outStride);
                    const int from = y < blockY1 ? blockX1 : x0;
                    for (int x = from; x < x1; ++x)
                        out[x] = source(x, y);
                }
            }
        }
    });
    return dst;
}

// One run of the general rotation, four pixels per step with a gather; returns where it stopped.
// The same arithmetic as the scalar loop: no fused multiply-add, conversion rounds halves to even.
struct RotationRow {
    double left, cn, sn, tsn, tcn;
    const uchar* bits;
    int stridePixels, w, h;
    QRgb fill;
};

#ifdef TREVALON_HAVE_AVX2_PATH
__attribute__((target("avx2"))) int rotateRunAvx2(const RotationRow& r, QRgb* out, int n, int end) {
    __m256d u = _mm256_add_pd(_mm256_set1_pd(n + r.left), _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    const __m256d step = _mm256_set1_pd(4.0);
    const __m256d cn = _mm256_set1_pd(r.cn);
    const __m256d sn = _mm256_set1_pd(r.sn);
    const __m256d tsn = _mm256_set1_pd(r.tsn);
    const __m256d tcn = _mm256_set1_pd(r.tcn);
    const __m128i minusOne = _mm_set1_epi32(-1);
    const __m128i width = _mm_set1_epi32(r.w);
    const __m128i height = _mm_set1_epi32(r.h);
    const __m128i stride = _mm_set1_epi32(r.stridePixels);
    const __m128i fill = _mm_set1_epi32(int(r.fill));
    const auto* base = reinterpret_cast<const int*>(r.bits);
    for (; n + 4 <= end; n += 4) {
        const __m128i xs = _mm256_cvtpd_epi32(_mm256_sub_pd(_mm256_mul_pd(u, cn), tsn));
        const __m128i ys = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(u, sn), tcn));
        const __m128i inside =
            _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(xs, minusOne), _mm_cmpgt_epi32(width, xs)),
                          _mm_and_si128(_mm_cmpgt_epi32(ys, minusOne), _mm_cmpgt_epi32(height, ys)));
        const __m128i index = _mm_add_epi32(_mm_mullo_epi32(ys, stride), xs);
        const __m128i pixels = _mm_mask_i32gather_epi32(fill, base, index, inside, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), pixels);
        u = _mm256_add_pd(u, step);
    }
    return n;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

QImage toWorking(QImage image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

bool isTrueColor24(const QImage& image) {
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
        const __m128i flip = _mm_set1_epi32(0x00ffffff);
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_xor_si128(p, flip));
        }
#endif
        for (; x < w; ++x)
            out[x] = in[x] ^ 0x00ffffffu;
    });
}

namespace {

inline QRgb grayPixel(QRgb p) {
    // Tenths of the grey value; /10 as a multiply-high (exact up to 2550), then halves to even.
    const quint32 tenths = 3 * qRed(p) + 6 * qGreen(p) + qBlue(p);
    const quint32 q = (tenths * 6554u) >> 16;
    const quint32 rest = tenths - q * 10;
    const quint32 g = q + ((rest > 5) | ((rest == 5) & q));
    return kOpaque | (g << 16) | (g << 8) | g;
}

void grayRow(const QRgb* in, QRgb* out, int w) {
    int x = 0;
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
        const __m128i br = _mm_and_si128(p, lowBytes);
        const __m128i ga = _mm_and_si128(_mm_srli_epi16(p, 8), lowBytes);
        const __m128i plus5 =
            _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(br, weightsBR), _mm_madd_epi16(ga, weightsGA)), five);
        // High halves of the lanes are zero, so the 16-bit multiply-high is exact (up to 2555).
        const __m128i q = _mm_mulhi_epu16(plus5, tenth);
        const __m128i q10 = _mm_add_epi32(_mm_slli_epi32(q, 3), _mm_slli_epi32(q, 1));
        const __m128i wasHalf = _mm_cmpeq_epi32(q10, plus5);
        const __m128i g = _mm_sub_epi32(q, _mm_and_si128(_mm_and_si128(wasHalf, q), one));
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
    return qRed(grayPixel(qRgb(red, green, blue)));
}

QImage grayscale(QImage image) {
    return mapRows(std::move(image), grayRow);
}

QImage reverse(QImage image, QString* error) {
    if (image.isNull())
        return {};
    if (!isTrueColor24(image)) {
        if (error)
            *error = QString::fromUtf16(kReverseRefusal);
        return {};
    }
    QImage src = toWorking(std::move(image));
    const int w = src.width();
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

QImage rotate(const QImage& image, const QColor& background, double degrees) {
    const QImage src = toWorking(image);
    if (src.isNull() || !std::isfinite(degrees))
        return src;
    if (degrees != std::trunc(degrees) || std::abs(degrees) > 1e9)
        return rotateGeneral(src, background, degrees);
    const int w = src.width();
    const int h = src.height();
    switch (qint64(degrees)) {
    case 0:
    case 360:
    case 720:
    case -360:
        return src;
    case 90:
        return quarterTurn(src, true);
    case 270:
        return quarterTurn(src, false);
    case 180: {
        QImage dst = ImageWork::newImage(w, h);
        if (dst.isNull())
            return {};
        ImageWork::forRowRanges(h, qint64(w) * 4, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                const QRgb* in = row(src, h - 1 - y);
                QRgb* out = row(dst, y);
                for (int x = 0; x < w; ++x)
                    out[x] = in[w - 1 - x];
            }
        });
        return dst;
    }
    default:
        return rotateGeneral(src, background, degrees);
    }
}

QImage rotateGeneral(const QImage& image, const QColor& background, double degrees) {
    const QImage src = toWorking(image);
    if (src.isNull())
        return src;
    const int w = src.width();
    const int h = src.height();
    const double angle = degrees * M_PI / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int cornerX[4] = {0, w, w, 0};
    const int cornerY[4] = {0, 0, h, h};
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const int x = nearestEven(cornerX[i] * c - cornerY[i] * s);
        const int y = nearestEven(cornerX[i] * s + cornerY[i] * c);
        if (i == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int dstW = right - left;
    const int dstH = bottom - top;
    if (dstW <= 0 || dstH <= 0)
        return src;
    QImage dst(dstW, dstH, QImage::Format_RGB32);
    if (dst.isNull())
        return {};
    const QRgb fill = kOpaque | (background.rgb() & 0x00ffffffu);
    const uchar* const bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    const double cn = std::cos(-angle);
    const double sn = std::sin(-angle);
    // For each result row, the run of columns that can map into the source at all; everything outside
    // it is background. The run is widened by a pixel so the exact test below still decides the edge.
    std::vector<int> runStart(static_cast<size_t>(dstH)), runEnd(static_cast<size_t>(dstH));
    for (int m = 0; m < dstH; ++m) {
        const double t = m + top;
        double lo = -1e18, hi = 1e18;
        bool empty = false;
        const auto limit = [&](double a, double b, double minV, double maxV) {
            // a * u + b within [minV, maxV]
            if (std::abs(a) < 1e-12) {
                empty = empty || b < minV || b > maxV;
                return;
            }
            double u1 = (minV - b) / a, u2 = (maxV - b) / a;
            if (u1 > u2)
                std::swap(u1, u2);
            lo = std::max(lo, u1);
            hi = std::min(hi, u2);
        };
        limit(cn, -t * sn, -1.0, double(w));
        limit(sn, t * cn, -1.0, double(h));
        if (empty || lo > hi) {
            runStart[size_t(m)] = runEnd[size_t(m)] = 0;
            continue;
        }
        runStart[size_t(m)] = int(std::clamp(std::floor(lo) - 1.0 - left, 0.0, double(dstW)));
        runEnd[size_t(m)] = int(std::clamp(std::ceil(hi) + 2.0 - left, 0.0, double(dstW)));
    }
#ifdef TREVALON_HAVE_AVX2_PATH
    // Gather indexes are 32-bit.
    const bool useAvx2 = hasAvx2() && stride % 4 == 0 && qint64(stride / 4) * h < (qint64(1) << 31);
    const int stridePixels = int(stride / 4);
#endif
    const int bands = (dstH + kTile - 1) / kTile;
    ImageWork::forRowRanges(bands, qint64(dstW) * 4 * kTile, [&](int firstBand, int lastBand) {
        for (int band = firstBand; band < lastBand; ++band) {
            const int m0 = band * kTile;
            const int m1 = std::min(dstH, m0 + kTile);
            for (int n0 = 0; n0 < dstW; n0 += kTile) {
                const int n1 = std::min(dstW, n0 + kTile);
                for (int m = m0; m < m1; ++m) {
                    QRgb* out = row(dst, m);
                    const int a = std::clamp(runStart[size_t(m)], n0, n1);
                    const int b = std::clamp(runEnd[size_t(m)], a, n1);
                    std::fill(out + n0, out + a, fill);
                    std::fill(out + b, out + n1, fill);
                    const double t = m + top;
                    const double tsn = t * sn;
                    const double tcn = t * cn;
                    int n = a;
#ifdef TREVALON_HAVE_AVX2_PATH
                    if (useAvx2)
                        n = rotateRunAvx2(
                            RotationRow{double(left), cn, sn, tsn, tcn, bits, stridePixels, w, h, fill}, out,
                            n, b);
#endif
                    for (; n < b; ++n) {
                        const double u = n + left;
                        const int sx = nearestEven(u * cn - tsn);
                        const int sy = nearestEven(u * sn + tcn);
                        out[n] = (unsigned(sx) < unsigned(w) && unsigned(sy) < unsigned(h))
                                     ? pixel(bits, stride, sx, sy)
                                     : fill;
                    }
                }
            }
        }
    });
    return dst;
}

QImage blur(const QImage& image) {
    const QImage src = toWorking(image);
    if (src.isNull() || src.width() < 3 || src.height() < 3)
        return src;
    const int w = src.width();
    const int h = src.height();
    QImage dst = ImageWork::newImage(w - 2, h - 2);
    if (dst.isNull())
        return {};
    const int bytes = w * 4;
    const int outBytes = (w - 2) * 4;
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
            const __m128i ninth = _mm_set1_epi16(7282);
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
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0 || (w <= pw && h <= ph))
        return {};
    const QSize widthLimits(pw - 1, int(qint64(h) * pw / w) - 1);
    const QSize heightLimits(int(qint64(w) * ph / h) - 1, ph - 1);
    QSize target;
    if (h >= w)
        target = (double(ph) / pw >= double(h) / w) ? widthLimits : heightLimits;
    else
        target = (double(pw) / ph >= double(w) / h) ? heightLimits : widthLimits;
    return target.expandedTo(QSize(1, 1));
}

QImage smooth(const QImage& image, QSize target) {
    if (image.isNull() || target.isEmpty())
        return image;
    return toWorking(image).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage colorCorrected(const QImage& reference, int red, int green, int blue, QImage into) {
    red = std::clamp(red, -255, 255);
    green = std::clamp(green, -255, 255);
    blue = std::clamp(blue, -255, 255);
    // Per channel: add the positive part with saturation, then take the negative part with saturation,
    // which is v + offset limited to 0..255.
    const QRgb up = QRgb(std::max(red, 0)) << 16 | QRgb(std::max(green, 0)) << 8 | QRgb(std::max(blue, 0));
    const QRgb down =
        QRgb(std::max(-red, 0)) << 16 | QRgb(std::max(-green, 0)) << 8 | QRgb(std::max(-blue, 0));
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
