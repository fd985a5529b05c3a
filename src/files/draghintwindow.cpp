/*
 * A frameless, always-on-top tooltip label that shows drag feedback without taking focus when it
 * appears.
 */
#include "files/draghintwindow.h"

DragHintWindow::DragHintWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DragHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMargin(4);
    setStyleSheet(
        QStringLiteral("QLabel { background: #202420; color: #e0e0e0; border: 1px solid #606060; }"));
}

// Only the first showing places the window; later calls keep its position and change only the text
// and width.
void DragHintWindow::showText(const QString& text, const QPoint& topLeft) {
    const bool wasHidden = isHidden();
    setText(text);
    adjustSize();
    resize(sizeHint().width() + 25, sizeHint().height());
    if (wasHidden) {
        move(topLeft);
        show();
    }
}
