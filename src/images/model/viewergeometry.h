#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The arithmetic of the picture frame: where it sits and how big it is for each zoom step. The frame is
// given in viewer-area pixels; all divisions truncate toward zero.
namespace ViewerGeometry {

inline constexpr int kZoomBarMax = 1400;
inline constexpr int kZoomBarNeutral = 200;
// The wheel stops enlarging at the first of these limits. Past a few thousand screen pixels per picture
// pixel Qt's scaled drawing misplaces the picture by whole pixels; past 2^24 the frame's integer
// arithmetic nears its end.
inline constexpr int kMaxPixelSide = 256;
inline constexpr int kMaxFrameSide = 1 << 24;
// The wheel stops shrinking where the picture would be shown less than this many pixels wide or high,
// so it never shrinks to a speck that the pointer can no longer find.
inline constexpr int kMinShownSide = 16;

// "Actual size": centred when the picture is smaller than the area in both directions, else at (1, 1).
QRect actualSizeFrame(QSize picture, QSize area);
// A frame of `size` centred in the area (halves rounded toward zero).
QRect centredFrame(QSize size, QSize area);
// "Fit to window": the area less 2 pixels on every side.
QRect fitFrame(QSize area);
// The frame after the zoom bar moved to `position`, scaling `base` and keeping the frame's centre.
// An unchanged frame when the position is 0, the frame is empty or too thin to keep its centre.
QRect zoomBarFrame(const QRect& frame, QSize base, int position);
// "100%" for the neutral position.
QString zoomPercentText(int position);
// One wheel notch: 10 percent larger (at least a pixel, so every notch can be undone) for a negative
// delta, smaller otherwise, keeping the picture point under `pointer` (frame coordinates) roughly in
// place. A frame that would show a pixel of `picture` larger than kMaxPixelSide, grow past
// kMaxFrameSide, or show the picture smaller than kMinShownSide, stays as it is.
QRect wheelZoomFrame(const QRect& frame, QPoint pointer, int delta, QSize picture);
// Where the picture lands inside the frame for the three drawing flags.
QRect pictureRect(const QRect& frame, QSize picture, bool stretch, bool proportional, bool centre);

} // namespace ViewerGeometry
