#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the magnifying glass looks and where its window goes, for a pointer position in screen pixels.
namespace MagnifierGeometry {

inline constexpr QSize kPictureSize{484, 466};

// The part of the screen shown magnified: picture / magnification pixels, centred a little below and
// right of the pointer, shifted back inside the screen. Invalid when the magnification is not positive.
QRect sourceRect(QPoint pointer, int magnification, QSize screen, QSize picture = kPictureSize);

// The window sits right of the pointer, vertically centred on it.
QPoint windowPosition(QPoint pointer, int windowHeight);

// The magnification text as a positive integer, or 0 when it is not one.
int magnification(const QString& text);

} // namespace MagnifierGeometry
