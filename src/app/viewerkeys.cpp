/*
 * Holds two application-wide event filters. ViewerKeys acts when the pointer is strictly inside
 * the viewer's picture and the focus is elsewhere, but not on the file list or a text or spin box.
 * It turns Left/Up into the previous image, Right/Down into the next and Space into a random one.
 * DrawingWheel consumes wheel events over the drawing surface and scrolls by the raw vertical
 * delta.
 */
#include "app/viewerkeys.h"

#include "images/imageviewerpanel.h"
#include "images/pictureview.h"
#include "text/drawnotespanel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

ViewerKeys::ViewerKeys(ImageViewerPanel& viewer, QWidget& fileList, QObject* parent)
    : QObject(parent), viewer_(viewer), fileList_(fileList) {}

bool ViewerKeys::pointerOnPicture() const {
    const QWidget* picture = viewer_.view();
    if (!viewer_.isVisible() || !picture->isVisible())
        return false;
    // Strictly inside, as the rule has it: the border itself does not count.
    const QPoint p = picture->mapFromGlobal(QCursor::pos());
    return p.x() > 0 && p.x() < picture->width() && p.y() > 0 && p.y() < picture->height();
}

bool ViewerKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key event is offered to every widget up the parent chain; only the first delivery counts.
    const QWidget* focus = QApplication::focusWidget();
    if (watched != focus)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down &&
        key != Qt::Key_Space)
        return false;
    if (focus == viewer_.view() || focus == &fileList_ || qobject_cast<const QLineEdit*>(focus) ||
        qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
        qobject_cast<const QAbstractSpinBox*>(focus) || !pointerOnPicture())
        return false;
    if (key == Qt::Key_Space)
        viewer_.randomImage();
    else if (key == Qt::Key_Left || key == Qt::Key_Up)
        viewer_.previousImage();
    else
        viewer_.nextImage();
    // Returning false lets the focused control receive the key as well.
    return false;
}

DrawingWheel::DrawingWheel(DrawNotesPanel& panel, QObject* parent) : QObject(parent), panel_(panel) {}

bool DrawingWheel::eventFilter(QObject* watched, QEvent* event) {
    // Checked in this order so surface() is used only once the panel is built.
    if (event->type() != QEvent::Wheel || !panel_.isBuilt() || watched != panel_.surface() ||
        !panel_.isVisible())
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    const QPoint p = wheel->position().toPoint();
    const QWidget* surface = panel_.surface();
    // A zero vertical delta, as from a purely horizontal wheel, passes through, as do positions on
    // or outside the border; for example, y 0 on the top edge is rejected.
    if (delta == 0 || p.x() <= 0 || p.x() >= surface->width() || p.y() <= 0 || p.y() >= surface->height())
        return false;
    panel_.scrollByWheel(delta);
    return true;
}
