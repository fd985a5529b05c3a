#pragma once

#include <QWidget>

class FallingBlocks;
class QPainter;

// The well of the falling-blocks game, drawn from the model, and the game's key receiver: the arrow
// keys move and rotate, P pauses. A tap beside the piece moves it that way, a tap on it rotates it
// and a tap below it moves it down a row.
class FallingBlocksBoard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTile = 26;

    FallingBlocksBoard(const FallingBlocks& game, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {312, 486}; }
    // The middle of a field cell, in the board's pixels.
    static QPoint cellCentre(int column, int row);

Q_SIGNALS:
    void moveRequested(int dx, int dy);
    void rotateRequested();
    void pauseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const FallingBlocks& game_;
};

// The next piece, under "Next:".
class FallingBlocksPreview final : public QWidget {
    Q_OBJECT
public:
    FallingBlocksPreview(const FallingBlocks& game, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FallingBlocks& game_;
};

// One tile of a piece type: a filled square of the type's colour on black.
void paintTile(QPainter& painter, int x, int y, int type);
