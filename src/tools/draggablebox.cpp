#include "tools/draggablebox.h"

#include <QMouseEvent>

DraggableBox::DraggableBox(QWidget* parent) : QFrame(parent) {}

void DraggableBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    pressPosition_ = event->position().toPoint();
    setCursor(Qt::PointingHandCursor);
    event->accept();
}

void DraggableBox::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    move(pos() + event->position().toPoint() - pressPosition_);
    event->accept();
}

void DraggableBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    unsetCursor();
    event->accept();
}
