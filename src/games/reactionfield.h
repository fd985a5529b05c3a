#pragma once

#include <QPoint>
#include <QWidget>

class ReactionTest;

// The white field of the reaction test. The left button drags the black square (so does a finger),
// the right button on it starts the game; the arrow keys move the square and Enter starts.
class ReactionField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeyStep = 8;

    ReactionField(ReactionTest& game, QWidget* parent = nullptr);

    QSize sizeHint() const override;

Q_SIGNALS:
    void startRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void movePlayer(QPoint delta);

    ReactionTest& game_;
    bool dragging_ = false;
    QPoint lastPointer_;
};
