#pragma once

#include <QList>
#include <QRgb>

#include <array>
#include <functional>

// The falling-blocks game without its pictures: a well ten cells wide and seventeen high inside a board
// with walls, pieces of four cells that fall, move and rotate, full rows that blink three times and
// disappear, the score and the best score. The game's timer asks interval() for the next wait and
// calls step() when it is over.
class FallingBlocks final {
public:
    // The board: columns 0..11 and rows 0..19; the field is columns 1..10 and rows 1..17, row 0 the
    // spawn row above it, column 0, column 11 and row 18 the walls.
    static constexpr int kColumns = 12;
    static constexpr int kRows = 20;
    static constexpr int kFirstColumn = 1;
    static constexpr int kLastColumn = 10;
    static constexpr int kLastRow = 17;
    static constexpr int kTypeCount = 7;
    static constexpr quint8 kEmpty = 0;
    static constexpr quint8 kWall = 9;
    static constexpr int kSlowest = 1;
    static constexpr int kFastest = 5;

    // Answers a number in 0..bound-1; the next piece's type is drawn from it.
    using Random = std::function<int(int bound)>;
    explicit FallingBlocks(Random random = {});

    // 0 empty, 1..7 a settled tile of type value - 1, kWall; every cell outside the board reads as wall.
    quint8 cell(int column, int row) const;
    // Puts a settled tile of `type` (or empties the cell with -1) on the field.
    void setCell(int column, int row, int type);

    // "New": an empty field, score 0, the first piece at the top.
    void newGame();
    // A move or rotation of the falling piece; false, and nothing changes, when the result would not fit.
    bool move(int dx, int dy);
    bool rotate();
    // One tick of the game: the piece falls a row or settles, or the full rows blink a step.
    void step();
    // The pause button: pausing costs points on a high score. Answers the new pause state.
    bool togglePause();
    void setSpeed(int speed);

    // Milliseconds until the next step: the speed's interval, or the blinking's own rhythm.
    int interval() const { return interval_; }
    // Whether the timer should be running: a game is on and not paused.
    bool isTicking() const { return running_ && !paused_; }
    // The arrow keys act only on a falling piece of a running, unpaused game.
    bool acceptsMoves() const { return isTicking() && blinkCounter_ == 0; }
    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    bool isBlinking() const { return blinkCounter_ > 0; }
    int speed() const { return speed_; }
    qint32 score() const { return score_; }
    qint32 bestScore() const { return bestScore_; }
    void setBestScore(qint32 score) { bestScore_ = score; }

    enum class Outcome { None, GameOver, NewRecord };
    // How the last game ended; None while it runs.
    Outcome outcome() const { return outcome_; }

    int pieceType() const { return pieceType_; }
    int pieceColumn() const { return pieceColumn_; }
    int pieceRow() const { return pieceRow_; }
    quint16 pieceCells() const { return pieceCells_; }
    int nextType() const { return nextType_; }
    quint16 nextCells() const { return mask(nextType_, 0); }
    // The rows found full, top first, while they blink.
    const QList<int>& fullRows() const { return fullRows_; }

    // A piece's four cells in a 4 x 4 box, read row by row from the top left; bit 15 is the cell (0, 0).
    static quint16 mask(int type, int rotation);
    static bool hasCell(quint16 cells, int i) { return cells & (0x8000 >> i); }
    static QRgb tileColor(int type);
    // Points for removing `rows` rows at once.
    static int lineScore(int rows);
    static int speedInterval(int speed);
    // The score after pausing: a score above 1000 loses 100, one still above 10000 another 200.
    static qint32 scoreAfterPause(qint32 score);

private:
    bool fits(quint16 cells, int column, int row) const;
    void createPiece();
    void settle();
    void findFullRows();
    void blink();
    void removeFullRows();
    int randomType() { return random_(kTypeCount); }

    Random random_;
    std::array<std::array<quint8, kRows>, kColumns> board_{};
    int pieceColumn_ = 0;
    int pieceRow_ = 0;
    int pieceType_ = 0;
    int rotation_ = 0;
    quint16 pieceCells_ = 0;
    int nextType_ = 0;
    qint32 score_ = 0;
    qint32 bestScore_ = 0;
    bool running_ = false;
    bool paused_ = false;
    Outcome outcome_ = Outcome::None;
    int speed_ = kSlowest;
    int interval_ = 0;
    QList<int> fullRows_;
    QList<std::array<quint8, kLastColumn - kFirstColumn + 1>> savedRows_;
    int blinkCounter_ = 0;
};
