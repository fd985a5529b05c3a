#pragma once

// A drop as the window system hands it over: enter, move and drop on the middle of `target`. Qt passes
// an entry the target ignores on to its parents, as it does for a real drag.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

inline void dragAndDrop(QWidget* target, const QMimeData* data) {
    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}
