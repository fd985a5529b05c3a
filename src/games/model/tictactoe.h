#pragma once

#include <array>
#include <functional>

// Classic Tic Tac Toe: the user plays X, the computer answers with O by a fixed list of rules.
// Cells are numbered 0..8 row by row: A1 A2 A3 / B1 B2 B3 / C1 C2 C3.
class TicTacToe final {
public:
    static constexpr int kCellCount = 9;
    static constexpr int kX = 1;
    static constexpr int kO = -1;
    using Board = std::array<int, kCellCount>; // 0 empty, kX or kO

    enum class Result { None, XWins, OWins, Draw };

    // Answers a number in 0..bound-1; the corner rule draws from it.
    using Random = std::function<int(int bound)>;
    explicit TicTacToe(Random random = {});

    const Board& board() const { return board_; }
    int cell(int index) const { return board_[size_t(index)]; }
    Result result() const { return result_; }
    bool isOver() const { return result_ != Result::None; }
    int userWins() const { return userWins_; }
    int computerWins() const { return computerWins_; }

    // "Begin": an empty board for the next game; the counters stay.
    void begin();
    // The user's X on an empty cell, then the computer's answer unless the X ended the game.
    // False when the cell is taken or the game already has its result.
    bool playUser(int index);
    // "AI": the computer places one O where its rules say; -1 when the game is over or no rule applies.
    int playComputer();

    // The cell the computer's rules choose on this board, or -1 when none applies.
    static int computerMove(const Board& board, const Random& random);
    // The finished line or the full board, looked up in the fixed order of lines.
    static Result judge(const Board& board);

private:
    // Counts a result the first time it shows.
    void check();

    Random random_;
    Board board_{};
    Result result_ = Result::None;
    int userWins_ = 0;
    int computerWins_ = 0;
};
