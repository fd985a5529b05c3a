/*
 * Paints the falling-blocks well and the next-piece preview from a FallingBlocks model they only
 * read, and turns keys and mouse taps into move, rotate and pause signals for the owner to apply.
 * Neither widget changes the game, so after a change the owner has to call update for it to show.
 * Field column c, row r is drawn as a kTile square at pixel (c * kTile, r * kTile), with row 0 as
 * the spawn row above the grid.
 */
#include "games/fallingblocksboard.h"

#include "games/model/fallingblocks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTile = FallingBlocksBoard::kTile;
const QColor kBackground(12, 14, 12);
const QColor kGridLine(26, 30, 26);
const QColor kWallColor(70, 74, 70);

} // namespace

// Defined outside the anonymous namespace so that the declaration in the header links to it. The
// 2-pixel black rim keeps neighbouring tiles apart. type is a piece type, which is the stored cell
// value minus one.
void paintTile(QPainter& painter, int x, int y, int type) {
    painter.fillRect(x, y, kTile, kTile, Qt::black);
    painter.fillRect(x + 2, y + 2, kTile - 4, kTile - 4, QColor::fromRgb(FallingBlocks::tileColor(type)));
}

FallingBlocksBoard::FallingBlocksBoard(const FallingBlocks& game, QWidget* parent)
    : QWidget(parent), game_(game) {
    setObjectName(QStringLiteral("GameBoard"));
    setAccessibleName(QStringLiteral("Game board"));
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// With kTile 26, column 3 and row 2 give (3 * 26 + 13, 2 * 26 + 13) = (91, 65).
QPoint FallingBlocksBoard::cellCentre(int column, int row) {
    return {column * kTile + kTile / 2, row * kTile + kTile / 2};
}

void FallingBlocksBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kGridLine);
    // Grid lines start at row 1, so the spawn row has none. The loops run one past the last column
    // and row to close the outer edge.
    for (int column = FallingBlocks::kFirstColumn; column <= FallingBlocks::kLastColumn + 1; ++column)
        p.drawLine(column * kTile, kTile, column * kTile, (FallingBlocks::kLastRow + 1) * kTile);
    for (int row = 1; row <= FallingBlocks::kLastRow + 1; ++row)
        p.drawLine(kTile, row * kTile, (FallingBlocks::kLastColumn + 1) * kTile, row * kTile);
    // Walls are read from the model from row 1 down, because the spawn row has no walls.
    for (int column = 0; column < FallingBlocks::kColumns; ++column) {
        for (int row = 1; row < FallingBlocks::kRows; ++row) {
            if (game_.cell(column, row) == FallingBlocks::kWall)
                p.fillRect(column * kTile, row * kTile, kTile, kTile, kWallColor);
        }
    }
    for (int column = FallingBlocks::kFirstColumn; column <= FallingBlocks::kLastColumn; ++column) {
        for (int row = 1; row <= FallingBlocks::kLastRow; ++row) {
            const quint8 v = game_.cell(column, row);
            if (v != FallingBlocks::kEmpty)
                paintTile(p, column * kTile, row * kTile, v - 1);
        }
    }
    // While full rows blink, the piece has already settled into the board cells, so it is not
    // drawn a second time.
    if (!game_.isRunning() || game_.isBlinking())
        return;
    // Mask cell i is drawn at column pieceColumn + i % 4, row pieceRow + i / 4. For example, i = 6
    // lands two columns right of and one row below the piece origin.
    for (int i = 0; i < 16; ++i) {
        if (FallingBlocks::hasCell(game_.pieceCells(), i))
            paintTile(p, (game_.pieceColumn() + i % 4) * kTile, (game_.pieceRow() + i / 4) * kTile,
                      game_.pieceType());
    }
}

void FallingBlocksBoard::keyPressEvent(QKeyEvent* event) {
    // P is matched on the typed text in either case, before the arrow keys are checked. Other keys
    // go to QWidget so they can propagate.
    if (event->text().compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) {
        Q_EMIT pauseRequested();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        Q_EMIT moveRequested(-1, 0);
        break;
    case Qt::Key_Right:
        Q_EMIT moveRequested(1, 0);
        break;
    case Qt::Key_Down:
        Q_EMIT moveRequested(0, 1);
        break;
    case Qt::Key_Up:
        Q_EMIT rotateRequested();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FallingBlocksBoard::mousePressEvent(QMouseEvent* event) {
    // Focus is taken before any check, so later keys reach the board even when this tap is
    // ignored.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !game_.acceptsMoves())
        return;
    // left starts past every column, and right and bottom before any, so the first piece cell sets
    // all three.
    int left = FallingBlocks::kColumns;
    int right = -1;
    int bottom = -1;
    for (int i = 0; i < 16; ++i) {
        if (!FallingBlocks::hasCell(game_.pieceCells(), i))
            continue;
        left = qMin(left, game_.pieceColumn() + i % 4);
        right = qMax(right, game_.pieceColumn() + i % 4);
        bottom = qMax(bottom, game_.pieceRow() + i / 4);
    }
    // Dividing by kTile turns the pixel into a field cell, because the board's origin is cell (0,
    // 0). With kTile 26, a tap at (60, 200) is column 2, row 7, so a piece spanning columns 4 to 5
    // moves left. A tap within the piece's columns and at or above its bottom row rotates it.
    const QPoint p = event->position().toPoint();
    const int column = p.x() / kTile;
    const int row = p.y() / kTile;
    if (column < left)
        Q_EMIT moveRequested(-1, 0);
    else if (column > right)
        Q_EMIT moveRequested(1, 0);
    else if (row > bottom)
        Q_EMIT moveRequested(0, 1);
    else
        Q_EMIT rotateRequested();
}

FallingBlocksPreview::FallingBlocksPreview(const FallingBlocks& game, QWidget* parent)
    : QWidget(parent), game_(game) {
    setObjectName(QStringLiteral("NextPiece"));
    setFixedSize(100, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Nothing is shown before the first game. The next piece fills the top-left 4x4 tiles at the
// board's tile size.
void FallingBlocksPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!game_.isRunning())
        return;
    for (int i = 0; i < 16; ++i) {
        if (FallingBlocks::hasCell(game_.nextCells(), i))
            paintTile(p, (i % 4) * kTile, (i / 4) * kTile, game_.nextType());
    }
}
