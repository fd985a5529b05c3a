#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// The snipping tool's surface: a frameless window over the whole screen showing a still copy of it.
// Dragging with the right mouse button marks a rectangle (only toward the lower right); releasing the
// button cuts that rectangle out of the copy. Escape gives up.
class SnipOverlay final : public QWidget {
    Q_OBJECT
public:
    SnipOverlay(const QPixmap& screen, const QColor& marker);

    // The marked rectangle in the copy's pixels; empty unless dragged right and down.
    QRect marked() const;

Q_SIGNALS:
    void snipped(const QImage& picture);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(bool cut);

    QPixmap screen_;
    QColor marker_;
    bool dragging_ = false;
    bool finished_ = false;
    QPoint start_;
    QPoint end_;
};
