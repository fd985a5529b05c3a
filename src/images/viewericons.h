#pragma once

#include <QIcon>

// The bottom bar's glyphs, drawn in code in the program's light grey.
namespace ViewerIcons {

enum class Glyph {
    Random,
    Previous,
    Next,
    Cut,
    Draw,
    Text,
    Color,
    RotateRight,
    RotateLeft,
    Fullscreen,
    SlideShow,
    Hide
};

QIcon icon(Glyph glyph);

} // namespace ViewerIcons
