#pragma once

#include <QImage>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Wider loops for processors that have them, chosen at run time.
#define TREVALON_HAVE_AVX2_PATH 1
#endif

// Pixel helpers shared by the filter sources.
namespace ImageFilters::detail {

inline constexpr QRgb kOpaque = 0xff000000u;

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

#ifdef TREVALON_HAVE_AVX2_PATH
inline bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace ImageFilters::detail
