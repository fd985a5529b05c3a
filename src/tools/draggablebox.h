#pragma once

#include <QFrame>

// A box of controls the user moves around its parent by dragging its free area with the left button;
// presses on its controls reach the controls.
class DraggableBox final : public QFrame {
    Q_OBJECT
public:
    explicit DraggableBox(QWidget* parent = nullptr);

    bool isDragging() const { return dragging_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint pressPosition_; // in the box's own coordinates
};
