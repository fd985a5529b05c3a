#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The picture operations of the viewer's menu. Each returns the result in the working layout (32-bit
// RGB, alpha unused). Routines that keep the size work in place when handed an unshared picture
// (pass it with std::move); a shared one is left alone.
namespace ImageFilters {

// The working layout every filter produces.
QImage toWorking(QImage image);
// True for pictures that arrived as plain 24-bit colour (no palette, no alpha channel).
bool isTrueColor24(const QImage& image);

QImage negative(QImage image);
// g = nearest(0.3 R + 0.6 G + 0.1 B), halves to the even neighbour.
QImage grayscale(QImage image);
int grayOf(int red, int green, int blue);

// The left-right mirror accepts plain 24-bit colour only; anything else fails with this message.
inline constexpr char16_t kReverseRefusal[] = u"Can Flip/Reverse only 24-bit bitmap";
// Empty when refused; `error` then holds the refusal.
QImage reverse(QImage image, QString* error = nullptr);

// Positive angles turn clockwise on screen. Whole multiples of 90 are exact pixel copies; anything
// else is the nearest-pixel rotation over `background`.
QImage rotate(const QImage& image, const QColor& background, double degrees);
QImage rotateGeneral(const QImage& image, const QColor& background, double degrees);

// 3 x 3 box blur; the outermost pixel on each side is dropped. Pictures under 3 x 3 come back as they are.
QImage blur(const QImage& image);

// The size "Smooth" scales to for a viewer area of `area`, or an invalid size when it fits already.
QSize smoothTarget(QSize picture, QSize area);
// Area-averaging downscale to `target`.
QImage smooth(const QImage& image, QSize target);

// Each channel of `reference` moved by its offset and limited to 0..255; written into `into` when that
// is an unshared picture of the same size (the picture shown), else into a new one.
QImage colorCorrected(const QImage& reference, int red, int green, int blue, QImage into = QImage());
// The slider label: "+20" above zero, "0" and "-35" plainly.
QString offsetText(int value);

} // namespace ImageFilters
