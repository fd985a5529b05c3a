/*
 * Stateless geometry for the magnifier: the screen area to enlarge, the window position and the
 * parsed magnification. Every function is pure.
 */
#include "app/model/magnifiergeometry.h"

#include <QString>

#include <cmath>

namespace MagnifierGeometry {

QRect sourceRect(QPoint pointer, int magnification, QSize screen, QSize picture) {
    if (magnification <= 0)
        return {};
    // With the default 484x466 picture, centreX = x - 121 + 130 = x + 9 and centreY = y - 116 +
    // 130 = y + 14.
    const int centreX = pointer.x() - picture.width() / 4 + 130;
    const int centreY = pointer.y() - picture.height() / 4 + 130;
    // Halves round to even, so 466 / 4 = 116.5 gives 116.
    const int halfWidth = int(std::nearbyint(double(picture.width()) / (2.0 * magnification)));
    const int halfHeight = int(std::nearbyint(double(picture.height()) / (2.0 * magnification)));
    // Width and height are twice a rounded half, so both are even: magnification 2 gives 242x232.
    QRect rect(centreX - halfWidth, centreY - halfHeight, 2 * halfWidth, 2 * halfHeight);
    // The left and top edges are clamped first and the right and bottom edges last. When the
    // rectangle is larger than the screen, the last move wins and leaves its left or top edge
    // below 0.
    if (rect.left() < 0)
        rect.moveLeft(0);
    if (rect.top() < 0)
        rect.moveTop(0);
    if (rect.x() + rect.width() > screen.width())
        rect.moveLeft(screen.width() - rect.width());
    if (rect.y() + rect.height() > screen.height())
        rect.moveTop(screen.height() - rect.height());
    return rect;
}

QPoint windowPosition(QPoint pointer, int windowHeight) {
    // The window's left edge is 135 px right of the pointer.
    return {pointer.x() + 135, pointer.y() - windowHeight / 2};
}

int magnification(const QString& text) {
    bool ok = false;
    // Surrounding spaces are ignored, so " 4 " gives 4; "2x", "0" and "-3" give 0.
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

} // namespace MagnifierGeometry
