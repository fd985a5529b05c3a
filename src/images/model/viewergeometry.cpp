/*
 * Pure arithmetic for the viewer's picture frame: fixed placements (centred, actual size, fit),
 * zoom-bar and wheel zoom steps, and where the picture lands inside a frame. Each function takes
 * values and returns a rectangle or text, so the caller keeps the frame and feeds one step's
 * result into the next.
 */
#include "images/model/viewergeometry.h"

#include <algorithm>

namespace ViewerGeometry {

// Example: size 100x50 in area 301x200 gives x 150 - 50 = 100 and y 100 - 25 = 75.
QRect centredFrame(QSize size, QSize area) {
    return QRect(area.width() / 2 - size.width() / 2, area.height() / 2 - size.height() / 2, size.width(),
                 size.height());
}

QRect actualSizeFrame(QSize picture, QSize area) {
    if (picture.width() < area.width() && picture.height() < area.height())
        return centredFrame(picture, area);
    return QRect(QPoint(1, 1), picture);
}

QRect fitFrame(QSize area) {
    return QRect(1, 1, area.width() - 4, area.height() - 4);
}

QRect zoomBarFrame(const QRect& frame, QSize base, int position) {
    const int w = frame.width();
    const int h = frame.height();
    if (position == 0 || w <= 1 || h <= 1)
        return frame;
    // qint64 keeps position times side from overflowing int. Example: frame 400x300 at (100, 50),
    // base 400x300, position 400: newW 800, newH 600, qw and qh 2, so the frame becomes (-100,
    // -100, 800, 600) with the same centre.
    const int newH = int(qint64(position) * base.height() / kZoomBarNeutral);
    const int newW = int(qint64(position) * base.width() / kZoomBarNeutral);
    const int qw = w / (w / 2);
    const int qh = h / (h / 2);
    return QRect(frame.left() - (newW - w) / qw, frame.top() - (newH - h) / qh, newW, newH);
}

// Example: position 50 gives "25%", the top position 1400 gives "700%".
QString zoomPercentText(int position) {
    return QString::number(position * 100 / kZoomBarNeutral) + QLatin1Char('%');
}

QRect wheelZoomFrame(const QRect& frame, QPoint pointer, int delta, QSize picture) {
    const int w = frame.width();
    const int h = frame.height();
    // The pointer must lie strictly inside, which also keeps the factors below from dividing by zero.
    const int x = pointer.x();
    const int y = pointer.y();
    if (w < 2 || h < 2 || x <= 0 || x >= w || y <= 0 || y >= h)
        return frame;
    // The anchor is the frame edge nearer the pointer; fx and fy say what fraction of the side
    // lies between it and the pointer. Example: 200x100 frame at (0, 0), pointer (50, 25),
    // negative delta: fx and fy 4, new size 220x110, left 0 - 20/4 = -5, top 0 - 10/4 = -2, so the
    // picture point under the pointer stays at x 50.
    const bool leftAnchor = x <= w / 2;
    const bool topAnchor = y <= h / 2;
    const int fx = leftAnchor ? w / x : w / (w - x);
    const int fy = topAnchor ? h / y : h / (h - y);
    const int newH = delta < 0 ? h + std::max(1, h / 10) : h - h / 10;
    const int newW = delta < 0 ? w + std::max(1, w / 10) : w - w / 10;
    if (newW <= 0 || newH <= 0 || newW > kMaxFrameSide || newH > kMaxFrameSide || picture.isEmpty())
        return frame;
    // The picture is drawn proportionally inside the frame: the narrower fit sets its scale.
    const bool pixelTooLarge =
        newW > qint64(picture.width()) * kMaxPixelSide && newH > qint64(picture.height()) * kMaxPixelSide;
    if (delta < 0 && pixelTooLarge)
        return frame;
    const QSize shown = picture.scaled(newW, newH, Qt::KeepAspectRatio);
    if (delta > 0 && (shown.width() < kMinShownSide || shown.height() < kMinShownSide))
        return frame;
    const int dw = newW - w;
    const int dh = newH - h;
    const int left = leftAnchor ? frame.left() - dw / fx : frame.left() - (dw - dw / fx);
    const int top = topAnchor ? frame.top() - dh / fy : frame.top() - (dh - dh / fy);
    return QRect(left, top, newW, newH);
}

// Example: picture 400x200, frame (10, 10, 300, 300), all flags set: size 300x150, placed at (10,
// 85). Without stretch the picture keeps its own size and may overflow the frame.
QRect pictureRect(const QRect& frame, QSize picture, bool stretch, bool proportional, bool centre) {
    if (picture.isEmpty())
        return {};
    QSize size = picture;
    if (stretch) {
        size = frame.size();
        if (proportional)
            size = picture.scaled(frame.size(), Qt::KeepAspectRatio);
    }
    if (centre)
        return QRect(frame.left() + (frame.width() - size.width()) / 2,
                     frame.top() + (frame.height() - size.height()) / 2, size.width(), size.height());
    return QRect(frame.topLeft(), size);
}

} // namespace ViewerGeometry
