#pragma once

#include "games/model/tictactoe.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QLabel;

// The "Tic Tac Toe" tab: nine cells played by click, tap or Space (arrow keys walk the cells), "Begin"
// for a new game, "AI" for the computer's move, and the counters of won games.
class TicTacToePage final : public QWidget {
    Q_OBJECT
public:
    explicit TicTacToePage(QWidget* parent = nullptr);

    const TicTacToe& game() const { return game_; }
    QAbstractButton* cellButton(int index) const { return cells_[size_t(index)]; }

    void begin();
    void playCell(int index);
    void playComputer();

private:
    void showBoard();
    // The message box of a game that just ended, and the counters.
    void announce();

    TicTacToe game_;
    std::array<QAbstractButton*, TicTacToe::kCellCount> cells_{};
    QButtonGroup* cellGroup_ = nullptr;
    QLabel* userWins_ = nullptr;
    QLabel* computerWins_ = nullptr;
};
