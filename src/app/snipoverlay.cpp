/*
 * Shows a still screen copy in a frameless window kept on top. A right-button drag from press to
 * release sets start_ and end_. finish runs once, closing the window (deleted on close) and
 * emitting snipped with the cut image or cancelled.
 */
#include "app/snipoverlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

SnipOverlay::SnipOverlay(const QPixmap& screen, const QColor& marker)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), screen_(screen),
      marker_(marker) {
    setObjectName(QStringLiteral("SnipOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Widget points are scaled by the copy's device pixel ratio. With ratio 2, a drag from (10,10) to
// (60,40) gives a rectangle at (20,20) sized 100 by 60.
QRect SnipOverlay::marked() const {
    if (end_.x() <= start_.x() || end_.y() <= start_.y())
        return {};
    const double ratio = screen_.devicePixelRatio();
    return QRect(QPoint(int(start_.x() * ratio), int(start_.y() * ratio)),
                 QSize(int((end_.x() - start_.x()) * ratio), int((end_.y() - start_.y()) * ratio)));
}

void SnipOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole copy is drawn on every paint, since WA_OpaquePaintEvent leaves the background
    // unerased.
    painter.drawPixmap(rect(), screen_);
    if (!dragging_ || end_.x() <= start_.x() || end_.y() <= start_.y())
        return;
    painter.setPen(QPen(Qt::blue, 3, Qt::SolidLine));
    painter.setBrush(QBrush(marker_, Qt::DiagCrossPattern));
    painter.drawRect(QRect(start_, end_));
}

void SnipOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton || dragging_)
        return;
    start_ = end_ = event->position().toPoint();
    dragging_ = true;
}

void SnipOverlay::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pointer = event->position().toPoint();
    // Points left of or above the start are ignored, so end_ keeps its last valid position and the
    // rectangle never flips.
    if (!dragging_ || pointer.x() <= start_.x() || pointer.y() <= start_.y())
        return;
    end_ = pointer;
    update();
}

void SnipOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton || !dragging_)
        return;
    const QPoint pointer = event->position().toPoint();
    if (pointer.x() > start_.x() && pointer.y() > start_.y())
        end_ = pointer;
    dragging_ = false;
    finish(true);
}

void SnipOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        finish(false);
}

void SnipOverlay::finish(bool cut) {
    // Both Escape and a release can reach here; the flag lets only the first one emit.
    if (finished_)
        return;
    finished_ = true;
    const QRect rect = cut ? marked() : QRect();
    close();
    if (rect.isEmpty())
        Q_EMIT cancelled();
    else
        Q_EMIT snipped(screen_.copy(rect).toImage());
}
