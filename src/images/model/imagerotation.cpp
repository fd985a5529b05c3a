// The rotation routine: exact quarter turns and the nearest-pixel general rotation.
#include "images/model/imagefilters.h"
#include "images/model/imagefilters_p.h"
#include "images/model/parallelrows.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace ImageFilters {

using namespace detail;

namespace {

// Square tiles keep both sides of a transposing copy inside the cache.
constexpr int kTile = 64;
// Quarter turns: tall, narrow tiles, so each source row is read in runs long enough for the
// hardware prefetcher (1 KB) while the tile still fits the first-level cache.
constexpr int kTurnBand = 128;
// A quarter-turn tile is kTurnBand result rows by kTurnTile result columns, 4096 pixels or 16 KB.
constexpr int kTurnTile = 32;

// A clockwise (90) or counter-clockwise (270) quarter turn, in square tiles so both sides of the
// transposing copy stay in the cache, and in 4 x 4 blocks transposed in registers where SSE2 exists.
QImage quarterTurn(const QImage& src, bool clockwise) {
    // The result takes the source's height as its width and the source's width as its height.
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
    // Whole bands of kTurnBand result rows are the unit handed to forRowRanges; each band is then
    // walked tile by tile.
    const int bands = (dstH + kTurnBand - 1) / kTurnBand;
    ImageWork::forRowRanges(bands, qint64(dstW) * 4 * kTurnBand, [&](int firstBand, int lastBand) {
        for (int band = firstBand; band < lastBand; ++band) {
            const int y0 = band * kTurnBand;
            const int y1 = std::min(dstH, y0 + kTurnBand);
            for (int x0 = 0; x0 < dstW; x0 += kTurnTile) {
                const int x1 = std::min(dstW, x0 + kTurnTile);
#ifdef __SSE2__
                // Skipped for the last tile of a band, which has no next tile.
                if (x1 < dstW) {
                    // The next tile's source rows, each read for (y1 - y0) pixels: many short runs
                    // far apart, which the hardware prefetcher does not see coming.
                    const int nextX1 = std::min(dstW, x1 + kTurnTile);
                    for (int x = x1; x < nextX1; ++x) {
                        // Result column x reads source row h - 1 - x from column y0 when turning
                        // clockwise, or source row x from column w - y1 counter-clockwise. One
                        // prefetch is issued per 64 bytes.
                        const uchar* line = clockwise
                                                ? bits + qsizetype(h - 1 - x) * stride + qsizetype(y0) * 4
                                                : bits + qsizetype(x) * stride + qsizetype(w - y1) * 4;
                        for (int offset = 0; offset < (y1 - y0) * 4; offset += 64)
                            _mm_prefetch(reinterpret_cast<const char*>(line + offset), _MM_HINT_T0);
                    }
                }
#endif
                int blockY1 = y0;
                int blockX1 = x0;
#ifdef __SSE2__
                // The largest 4-aligned span of the tile; rows and columns past it are left to the
                // scalar loop below.
                blockY1 = y0 + (y1 - y0) / 4 * 4;
                blockX1 = x0 + (x1 - x0) / 4 * 4;
                for (int y = y0; y < blockY1; y += 4) {
                    for (int x = x0; x < blockX1; x += 4) {
                        __m128 r[4];
                        for (int k = 0; k < 4; ++k) {
                            // Block row k is the source row behind result column x + k, four
                            // pixels wide: columns y to y + 3 clockwise, or w - 4 - y to w - 1 - y
                            // counter-clockwise.
                            const uchar* line =
                                clockwise ? bits + qsizetype(h - 1 - (x + k)) * stride + qsizetype(y) * 4
                                          : bits + qsizetype(x + k) * stride + qsizetype(w - 4 - y) * 4;
                            r[k] = _mm_loadu_ps(reinterpret_cast<const float*>(line));
                        }
                        // Bit patterns only move between lanes here; nothing is computed on them.
                        _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
                        for (int j = 0; j < 4; ++j) {
                            auto* out = reinterpret_cast<float*>(outBits + qsizetype(y + j) * outStride) + x;
                            // After the transpose, r[j] holds source column y + j when turning
                            // clockwise. Counter-clockwise the loaded columns run backwards, so
                            // result row y + j takes r[3 - j].
                            _mm_storeu_ps(out, r[clockwise ? j : 3 - j]);
                        }
                    }
                }
#endif
                // Finishes the tile: rows covered by blocks only from blockX1 on, and the leftover
                // rows in full. Without SSE2, blockY1 = y0, so every pixel goes through source().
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

// One run of the general rotation, eight pixels per step with a gather; returns where it stopped.
// The same arithmetic as the scalar loop: no fused multiply-add, conversion rounds halves to even.
struct RotationRow {
    // left is the result's left edge in rotated coordinates; cn and sn give the inverse rotation,
    // and tsn and tcn are the current row's t * sn and t * cn.
    double left, cn, sn, tsn, tcn;
    const uchar* bits;
    int stridePixels, w, h;
    QRgb fill;
};

#ifdef TREVALON_HAVE_AVX2_PATH
__attribute__((target("avx2"))) int rotateRunAvx2(const RotationRow& r, QRgb* out, int n, int end) {
    // u0 holds the rotated x of result columns n to n + 3 and u1 that of n + 4 to n + 7; both
    // advance by eight each step.
    __m256d u0 = _mm256_add_pd(_mm256_set1_pd(n + r.left), _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    __m256d u1 = _mm256_add_pd(u0, _mm256_set1_pd(4.0));
    const __m256d step = _mm256_set1_pd(8.0);
    const __m256d cn = _mm256_set1_pd(r.cn);
    const __m256d sn = _mm256_set1_pd(r.sn);
    const __m256d tsn = _mm256_set1_pd(r.tsn);
    const __m256d tcn = _mm256_set1_pd(r.tcn);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i width = _mm256_set1_epi32(r.w);
    const __m256i height = _mm256_set1_epi32(r.h);
    const __m256i stride = _mm256_set1_epi32(r.stridePixels);
    const __m256i fill = _mm256_set1_epi32(int(r.fill));
    const auto* base = reinterpret_cast<const int*>(r.bits);
    for (; n + 8 <= end; n += 8) {
        // u1's results fill the upper four lanes, so lane order matches column order.
        const __m256i xs = _mm256_set_m128i(_mm256_cvtpd_epi32(_mm256_sub_pd(_mm256_mul_pd(u1, cn), tsn)),
                                            _mm256_cvtpd_epi32(_mm256_sub_pd(_mm256_mul_pd(u0, cn), tsn)));
        const __m256i ys = _mm256_set_m128i(_mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(u1, sn), tcn)),
                                            _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(u0, sn), tcn)));
        // A lane is inside when -1 < x < w and -1 < y < h.
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(xs, minusOne), _mm256_cmpgt_epi32(width, xs)),
            _mm256_and_si256(_mm256_cmpgt_epi32(ys, minusOne), _mm256_cmpgt_epi32(height, ys)));
        // Pixel index ys * stride + xs in 32-bit lanes, which the caller's stride check keeps
        // below 2^31.
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(ys, stride), xs);
        // Masked-off lanes are not loaded and keep the background colour; scale 4 turns each pixel
        // index into a byte offset.
        const __m256i pixels = _mm256_mask_i32gather_epi32(fill, base, index, inside, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n), pixels);
        u0 = _mm256_add_pd(u0, step);
        u1 = _mm256_add_pd(u1, step);
    }
    return n;
}

#endif

} // namespace

QImage rotate(const QImage& image, const QColor& background, double degrees) {
    const QImage src = toWorking(image);
    // Null pictures and infinite or NaN angles return the working image unrotated.
    if (src.isNull() || !std::isfinite(degrees))
        return src;
    // Fractional angles, and magnitudes beyond 1e9, go straight to the general rotation, which
    // also keeps the qint64 conversion below in range.
    if (degrees != std::trunc(degrees) || std::abs(degrees) > 1e9)
        return rotateGeneral(src, background, degrees);
    const int w = src.width();
    const int h = src.height();
    // Only the whole angles listed get special handling; any other whole angle, such as -90 or
    // 450, takes the general path.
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
                // Result row y is source row h - 1 - y read backwards.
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
    // Converts to radians; the source corners are rotated about the origin and rounded to find the
    // result's bounding box.
    const double angle = degrees * M_PI / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int cornerX[4] = {0, w, w, 0};
    const int cornerY[4] = {0, 0, h, h};
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        // For example, a 100 x 50 picture at 90 degrees sends its corners to (0,0), (0,100),
        // (-50,100) and (-50,0). That gives left -50, right 0, top 0 and bottom 100, so the result
        // is 50 x 100.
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
    // A collapsed bounding box returns the working image unrotated.
    if (dstW <= 0 || dstH <= 0)
        return src;
    QImage dst(dstW, dstH, QImage::Format_RGB32);
    if (dst.isNull())
        return {};
    // The background is made opaque, whatever alpha the QColor carries.
    const QRgb fill = kOpaque | (background.rgb() & 0x00ffffffu);
    const uchar* const bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    // cos(-angle) and sin(-angle) give the inverse rotation: result point (u, t) maps back to
    // source point (u cn - t sn, u sn + t cn).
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
                // A near-zero coefficient leaves the row entirely inside or entirely outside, so b
                // alone decides.
                empty = empty || b < minV || b > maxV;
                return;
            }
            // Solves a u + b = minV and a u + b = maxV for u; a negative a swaps the two ends.
            double u1 = (minV - b) / a, u2 = (maxV - b) / a;
            if (u1 > u2)
                std::swap(u1, u2);
            lo = std::max(lo, u1);
            hi = std::min(hi, u2);
        };
        // The bounds -1 and w, and -1 and h, are a pixel wider than the picture, so the edge
        // decision is left to the per-pixel test.
        limit(cn, -t * sn, -1.0, double(w));
        limit(sn, t * cn, -1.0, double(h));
        if (empty || lo > hi) {
            // A row that never meets the source gets an empty run and is all background.
            runStart[size_t(m)] = runEnd[size_t(m)] = 0;
            continue;
        }
        // Shifts from u to a column index by subtracting left, widens by one column before and two
        // after, and clamps to 0..dstW.
        runStart[size_t(m)] = int(std::clamp(std::floor(lo) - 1.0 - left, 0.0, double(dstW)));
        runEnd[size_t(m)] = int(std::clamp(std::ceil(hi) + 2.0 - left, 0.0, double(dstW)));
    }
#ifdef TREVALON_HAVE_AVX2_PATH
    // Gather indexes are 32-bit.
    const bool useAvx2 = hasAvx2() && stride % 4 == 0 && qint64(stride / 4) * h < (qint64(1) << 31);
    // Gives the stride in pixels; it is exact only when the row length in bytes divides by 4,
    // which useAvx2 requires.
    const int stridePixels = int(stride / 4);
#endif
    uchar* const outBits = dst.bits();
    const qsizetype outStride = dst.bytesPerLine();
    // Rows are grouped into bands of kTile for the workers, and each band is walked in tiles of
    // kTile columns.
    const int bands = (dstH + kTile - 1) / kTile;
    ImageWork::forRowRanges(bands, qint64(dstW) * 4 * kTile, [&](int firstBand, int lastBand) {
        for (int band = firstBand; band < lastBand; ++band) {
            const int m0 = band * kTile;
            const int m1 = std::min(dstH, m0 + kTile);
            for (int n0 = 0; n0 < dstW; n0 += kTile) {
                const int n1 = std::min(dstW, n0 + kTile);
                for (int m = m0; m < m1; ++m) {
                    QRgb* out = reinterpret_cast<QRgb*>(outBits + qsizetype(m) * outStride);
                    // a and b are the row's run clipped to this tile; columns of the tile outside
                    // [a, b) are filled with background without any mapping.
                    const int a = std::clamp(runStart[size_t(m)], n0, n1);
                    const int b = std::clamp(runEnd[size_t(m)], a, n1);
                    std::fill(out + n0, out + a, fill);
                    std::fill(out + b, out + n1, fill);
                    const double t = m + top;
                    const double tsn = t * sn;
                    const double tcn = t * cn;
#ifdef __SSE2__
                    // Runs on every eighth row of a band, and not for the last tile of a row.
                    if (n1 < dstW && (m - m0) % 8 == 0) {
                        // Warm the cache for the next tile: its source lines lie along diagonals, which
                        // no hardware prefetcher follows. Eight neighbouring rows share most lines.
                        const double u0 = n1 + left;
                        for (int k = 0; k < kTile; ++k) {
                            const double u = u0 + k;
                            // Truncation instead of rounding is close enough for a cache hint;
                            // only addresses inside the source are prefetched.
                            const int px = int(u * cn - tsn);
                            const int py = int(u * sn + tcn);
                            if (unsigned(px) < unsigned(w) && unsigned(py) < unsigned(h))
                                _mm_prefetch(reinterpret_cast<const char*>(bits + py * stride + px * 4),
                                             _MM_HINT_T1);
                        }
                    }
#endif
                    int n = a;
#ifdef TREVALON_HAVE_AVX2_PATH
                    // AVX2 covers whole groups of eight starting at a and returns where it
                    // stopped; the scalar loop below finishes up to b.
                    if (useAvx2)
                        n = rotateRunAvx2(
                            RotationRow{double(left), cn, sn, tsn, tcn, bits, stridePixels, w, h, fill}, out,
                            n, b);
#endif
                    for (; n < b; ++n) {
                        const double u = n + left;
                        const int sx = nearestEven(u * cn - tsn);
                        const int sy = nearestEven(u * sn + tcn);
                        // The unsigned casts turn negative coordinates into huge values, so one
                        // comparison per axis rejects both sides.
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

} // namespace ImageFilters
