#pragma once

#include <QImage>

// Pictures of the desktop for screenshots.
namespace ScreenCapture {

// The primary screen at its resolution; null when the desktop refuses.
QImage fullScreen();
// The window that has the focus, its frame included; null when there is none.
QImage activeWindow();

} // namespace ScreenCapture
