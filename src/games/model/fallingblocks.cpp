/*
 * Holds the falling-blocks game. Cells are indexed [column][row], with a wall on both sides, a
 * floor row, and a spawn row 0 above the field that has no side walls. The piece is a 4x4 mask
 * with a position and a rotation. step is the clock: it drops the piece one row, or settles it and
 * looks for full rows, which blink for six steps before they are removed and the next piece
 * spawns. interval_ tells the caller how long to wait before the next step. move and rotate change
 * the piece only when the result fits, and newGame clears the field and spawns the first piece.
 */
#include "games/model/fallingblocks.h"

#include <QRandomGenerator>

namespace {

// Four rotations per piece type, each a 4x4 mask read through hasCell, with cell i at column i %
// 4, row i / 4.
constexpr std::array<std::array<quint16, 4>, FallingBlocks::kTypeCount> kMasks{{
    {0xCC00, 0xCC00, 0xCC00, 0xCC00}, // square
    {0xC440, 0xE800, 0x88C0, 0x2E00}, // hook
    {0xC880, 0x8E00, 0x44C0, 0xE200}, // the other hook
    {0x8C40, 0x6C00, 0x8C40, 0x6C00}, // zigzag
    {0x4C80, 0xC600, 0x4C80, 0xC600}, // the other zigzag
    {0x4E00, 0x4C40, 0x0E40, 0x4640}, // T
    {0x4444, 0xF000, 0x4444, 0xF000}, // bar of four
}};

// One colour per piece type, in the same order as kMasks.
constexpr std::array<QRgb, FallingBlocks::kTypeCount> kColors{0xFFED1C24, 0xFFFFC20E, 0xFFFFF200, 0xFF22B14C,
                                                              0xFF00B7EF, 0xFF4D6DF3, 0xFF9C5A3C};

// Milliseconds between steps for each speed, indexed by speed - 1 in speedInterval.
constexpr std::array<int, FallingBlocks::kFastest> kSpeedIntervals{350, 250, 180, 120, 50};
// The factor at index n - 1 applies when n rows are cleared together, as in lineScore.
constexpr std::array<int, 4> kLineFactors{100, 120, 150, 180};

constexpr int kSpawnColumn = 4;
// Where a finished game leaves the row of its last piece, so that the next piece is not taken for one
// that never left the spawn row.
constexpr int kGameOverRow = 5;
// At most four full rows are collected per settle, one for each factor in kLineFactors.
constexpr int kMaxFullRows = 4;
constexpr int kBlinkSteps = 6;
constexpr int kFirstBlinkMs = 20;
constexpr int kBlinkEvenMs = 100;
constexpr int kBlinkOddMs = 150;
// Pausing costs 100 above 1000 points and another 200 above 10000; see scoreAfterPause.
constexpr qint32 kPauseFee = 100;
constexpr qint32 kPauseFeeFrom = 1000;
constexpr qint32 kHighPauseFee = 200;
constexpr qint32 kHighPauseFeeFrom = 10000;

} // namespace

FallingBlocks::FallingBlocks(Random random) : random_(std::move(random)) {
    // With no random source given, the global Qt generator supplies numbers in [0, bound).
    if (!random_)
        random_ = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    // Side walls run from row 1 down to the floor row kLastRow + 1, which is wall across its whole
    // width. Row 0 gets no side walls.
    for (int row = 1; row <= kLastRow + 1; ++row) {
        board_[0][size_t(row)] = kWall;
        board_[kColumns - 1][size_t(row)] = kWall;
    }
    for (auto& column : board_)
        column[kLastRow + 1] = kWall;
    // A fresh model already has the interval for its starting speed.
    interval_ = speedInterval(speed_);
}

quint8 FallingBlocks::cell(int column, int row) const {
    // Anything outside the array reads as wall, so callers may probe past the edges.
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return kWall;
    return board_[size_t(column)][size_t(row)];
}

void FallingBlocks::setCell(int column, int row, int type) {
    // Writes only field and spawn-row cells, stored as type + 1. Walls and out-of-range positions
    // are left alone.
    if (column >= kFirstColumn && column <= kLastColumn && row >= 0 && row <= kLastRow)
        board_[size_t(column)][size_t(row)] = quint8(type + 1);
}

quint16 FallingBlocks::mask(int type, int rotation) {
    // rotate counts rotation_ up without limit, so % 4 picks the mask. For example, rotation 5
    // uses mask 1.
    return kMasks[size_t(type)][size_t(rotation % 4)];
}

QRgb FallingBlocks::tileColor(int type) {
    return kColors[size_t(type)];
}

int FallingBlocks::lineScore(int rows) {
    // For example, 2 rows score 2 × 120 = 240 and 4 rows score 4 × 180 = 720. Zero rows, or more
    // than four, score 0.
    return rows >= 1 && rows <= kMaxFullRows ? rows * kLineFactors[size_t(rows - 1)] : 0;
}

int FallingBlocks::speedInterval(int speed) {
    // The speed is clamped first, so out-of-range values use the nearest end. A speed of 3, when
    // in range, gives index 2 and 180 ms.
    return kSpeedIntervals[size_t(qBound(kSlowest, speed, kFastest) - 1)];
}

bool FallingBlocks::fits(quint16 cells, int column, int row) const {
    // Only the field and the spawn row above it hold a piece: the spawn row has no side walls, and a
    // piece there must not slide out of the well.
    for (int i = 0; i < 16; ++i) {
        if (!hasCell(cells, i))
            continue;
        const int x = column + i % 4;
        const int y = row + i / 4;
        // The bounds are tested before the array is read, so the board lookup never goes outside
        // the field or the spawn row.
        if (x < kFirstColumn || x > kLastColumn || y < 0 || y > kLastRow ||
            board_[size_t(x)][size_t(y)] != kEmpty)
            return false;
    }
    return true;
}

void FallingBlocks::newGame() {
    // Only the field and the spawn row are cleared; the walls set in the constructor stay.
    for (int column = kFirstColumn; column <= kLastColumn; ++column) {
        for (int row = 0; row <= kLastRow; ++row)
            board_[size_t(column)][size_t(row)] = kEmpty;
    }
    score_ = 0;
    running_ = true;
    paused_ = false;
    outcome_ = Outcome::None;
    blinkCounter_ = 0;
    fullRows_.clear();
    savedRows_.clear();
    interval_ = speedInterval(speed_);
    nextType_ = randomType();
    // Any row other than 0 keeps createPiece from treating this as a full well.
    pieceRow_ = 1;
    createPiece();
}

void FallingBlocks::createPiece() {
    // pieceRow_ still holds the row where the previous piece settled. The best score rises only
    // when it is strictly beaten, so a tie ends as GameOver.
    if (pieceRow_ == 0) {
        // The last piece settled without leaving the spawn row: the well is full.
        running_ = false;
        pieceRow_ = kGameOverRow;
        if (bestScore_ >= score_) {
            outcome_ = Outcome::GameOver;
        } else {
            bestScore_ = score_;
            outcome_ = Outcome::NewRecord;
        }
        return;
    }
    pieceType_ = nextType_;
    // The next type is drawn here, one piece ahead, for the preview.
    nextType_ = randomType();
    rotation_ = 0;
    pieceColumn_ = kSpawnColumn;
    pieceRow_ = 0;
    pieceCells_ = mask(pieceType_, 0);
}

bool FallingBlocks::move(int dx, int dy) {
    // The target position is tested against the board, and on failure the piece stays put. A
    // failed move down is what step treats as landing.
    if (!fits(pieceCells_, pieceColumn_ + dx, pieceRow_ + dy))
        return false;
    pieceColumn_ += dx;
    pieceRow_ += dy;
    return true;
}

bool FallingBlocks::rotate() {
    // No shifting: a rotation that does not fit where the piece is does not happen.
    const quint16 rotated = mask(pieceType_, rotation_ + 1);
    if (!fits(rotated, pieceColumn_, pieceRow_))
        return false;
    ++rotation_;
    pieceCells_ = rotated;
    return true;
}

void FallingBlocks::step() {
    // Nothing happens unless the game ticks. While rows blink, the whole step goes to the blink.
    if (!isTicking())
        return;
    if (blinkCounter_ > 0) {
        blink();
        return;
    }
    if (move(0, 1))
        return;
    // The piece settles at whatever row it reached. At row 0, the createPiece that follows,
    // directly or after a blink, ends the game.
    settle();
    findFullRows();
}

void FallingBlocks::settle() {
    for (int i = 0; i < 16; ++i) {
        if (hasCell(pieceCells_, i))
            board_[size_t(pieceColumn_ + i % 4)][size_t(pieceRow_ + i / 4)] = quint8(pieceType_ + 1);
    }
}

void FallingBlocks::findFullRows() {
    fullRows_.clear();
    savedRows_.clear();
    // Rows are scanned top to bottom from row 1, so fullRows_ is ascending, which removeFullRows
    // relies on. The spawn row is never counted.
    for (int row = 1; row <= kLastRow && fullRows_.size() < kMaxFullRows; ++row) {
        bool full = true;
        for (int column = kFirstColumn; column <= kLastColumn && full; ++column)
            full = board_[size_t(column)][size_t(row)] != kEmpty;
        if (full)
            fullRows_.append(row);
    }
    if (fullRows_.isEmpty()) {
        createPiece();
        return;
    }
    // The field columns of each full row are copied so that blink can show the row again.
    for (const int row : std::as_const(fullRows_)) {
        auto& saved = savedRows_.emplace_back();
        for (int column = kFirstColumn; column <= kLastColumn; ++column)
            saved[size_t(column - kFirstColumn)] = board_[size_t(column)][size_t(row)];
    }
    blinkCounter_ = kBlinkSteps;
    interval_ = kFirstBlinkMs;
    // The score is added at once, before the rows disappear. For example, three rows add 3 × 150 =
    // 450.
    score_ += lineScore(int(fullRows_.size()));
}

void FallingBlocks::blink() {
    // Empty, full, empty, full, empty, full: then the rows go.
    const bool odd = blinkCounter_ % 2 != 0;
    // Counter 6 empties the rows and waits 100 ms, and counter 5 restores them for 150 ms. After
    // counter 1 restores them, the count reaches 0 and they are removed.
    interval_ = odd ? kBlinkOddMs : kBlinkEvenMs;
    for (qsizetype i = 0; i < fullRows_.size(); ++i) {
        for (int column = kFirstColumn; column <= kLastColumn; ++column)
            board_[size_t(column)][size_t(fullRows_[i])] =
                odd ? savedRows_[i][size_t(column - kFirstColumn)] : kEmpty;
    }
    if (--blinkCounter_ > 0)
        return;
    removeFullRows();
    // The speed interval comes back after the blink; setSpeed left the interval alone while the
    // rows blinked.
    interval_ = speedInterval(speed_);
    createPiece();
}

void FallingBlocks::removeFullRows() {
    // Top first, so the rows found below are still where they were found.
    for (const int full : std::as_const(fullRows_)) {
        // Every row above the full one moves down by one, and row 1 is then emptied. The spawn row
        // is never copied down. For example, with row 10 full, rows 1 to 9 move to 2 to 10.
        for (int row = full; row >= 2; --row) {
            for (int column = kFirstColumn; column <= kLastColumn; ++column)
                board_[size_t(column)][size_t(row)] = board_[size_t(column)][size_t(row - 1)];
        }
        for (int column = kFirstColumn; column <= kLastColumn; ++column)
            board_[size_t(column)][1] = kEmpty;
    }
    fullRows_.clear();
    savedRows_.clear();
}

bool FallingBlocks::togglePause() {
    paused_ = !paused_;
    // The fee is charged only on entering pause, not on resuming.
    if (paused_)
        score_ = scoreAfterPause(score_);
    return paused_;
}

qint32 FallingBlocks::scoreAfterPause(qint32 score) {
    // For example, 1500 becomes 1400, and 12000 becomes 11900 and then 11700. 1000 stays as it is,
    // because the test is strictly greater.
    if (score > kPauseFeeFrom)
        score -= kPauseFee;
    if (score > kHighPauseFeeFrom)
        score -= kHighPauseFee;
    return score;
}

void FallingBlocks::setSpeed(int speed) {
    speed_ = qBound(kSlowest, speed, kFastest);
    // During a blink, the blink keeps its own timing, and blink restores the speed interval when
    // it ends.
    if (blinkCounter_ == 0)
        interval_ = speedInterval(speed_);
}
