/*
 * Plays Tic Tac Toe on nine ints where X is +1 and O is −1, so a line's sum gives its state: ±3 is
 * a win, and ±2 with an empty third cell is one move from a win. playUser() places the X, judges
 * the board and, unless that ended the game, lets the computer answer. computerMove() goes through
 * fixed rules and uses the random function only to pick a corner. check() feeds every judged
 * result into the two win counters.
 */
#include "games/model/tictactoe.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Cell indexes in reading order, matching the header's numbering.
enum : int { A1, A2, A3, B1, B2, B3, C1, C2, C3 };

// Rows, then columns, then the two diagonals: the first complete one decides.
constexpr std::array<std::array<int, 3>, 8> kLines{{
    {A1, A2, A3},
    {B1, B2, B3},
    {C1, C2, C3},
    {A1, B1, C1},
    {A2, B2, C2},
    {A3, B3, C3},
    {A1, B2, C3},
    {C1, B2, A3},
}};

// The other two cells of every line through a cell.
struct Pair {
    int first;
    int second;
};
// count says how many entries of pairs are filled: 4 for the centre, 3 for a corner, 2 for an
// edge.
struct CellLines {
    int count;
    std::array<Pair, 4> pairs;
};
// Entry i lists the lines through cell i; for example, A1's three are its row, its column and the
// diagonal to C3.
constexpr std::array<CellLines, TicTacToe::kCellCount> kPairs{{
    {3, {{{A2, A3}, {B1, C1}, {B2, C3}}}},
    {2, {{{A1, A3}, {B2, C2}}}},
    {3, {{{A1, A2}, {B3, C3}, {C1, B2}}}},
    {2, {{{A1, C1}, {B2, B3}}}},
    {4, {{{A1, C3}, {A3, C1}, {A2, C2}, {B1, B3}}}},
    {2, {{{A3, C3}, {B1, B2}}}},
    {3, {{{A1, B1}, {B2, A3}, {C2, C3}}}},
    {2, {{{A2, B2}, {C1, C3}}}},
    {3, {{{A1, B2}, {A3, B3}, {C1, C2}}}},
}};

constexpr std::array<int, 4> kCorners{A1, A3, C1, C3};
constexpr std::array<int, 4> kEdges{A2, B1, B3, C2};

// The first empty cell, in reading order, that completes a line whose other two cells sum to `sum`.
int completingCell(const TicTacToe::Board& b, int sum) {
    // Cells hold only −1, 0 or +1, so a pair sums to −2 only when both cells are O and to 2 only
    // when both are X.
    for (int cell = 0; cell < TicTacToe::kCellCount; ++cell) {
        if (b[size_t(cell)] != 0)
            continue;
        const CellLines& lines = kPairs[size_t(cell)];
        for (int i = 0; i < lines.count; ++i) {
            const Pair& p = lines.pairs[size_t(i)];
            if (b[size_t(p.first)] + b[size_t(p.second)] == sum)
                return cell;
        }
    }
    // −1 when no empty cell completes such a line.
    return -1;
}

bool edgesEmpty(const TicTacToe::Board& b) {
    return std::all_of(kEdges.begin(), kEdges.end(), [&](int c) { return b[size_t(c)] == 0; });
}

} // namespace

TicTacToe::TicTacToe(Random random) : random_(std::move(random)) {
    if (!random_)
        random_ = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
}

void TicTacToe::begin() {
    board_.fill(0);
    result_ = Result::None;
}

bool TicTacToe::playUser(int index) {
    if (index < 0 || index >= kCellCount || board_[size_t(index)] != 0 || isOver())
        return false;
    board_[size_t(index)] = kX;
    check();
    // When the X won or filled the board, the computer does not answer.
    if (!isOver())
        playComputer();
    return true;
}

int TicTacToe::playComputer() {
    if (isOver())
        return -1;
    const int cell = computerMove(board_, random_);
    if (cell < 0)
        return -1;
    board_[size_t(cell)] = kO;
    check();
    return cell;
}

int TicTacToe::computerMove(const Board& b, const Random& random) {
    // Winning comes before blocking: if O can win at one cell while X threatens another, O takes
    // the win.
    if (const int win = completingCell(b, 2 * kO); win >= 0)
        return win;
    if (const int block = completingCell(b, 2 * kX); block >= 0)
        return block;
    const bool oCentre = b[B2] == kO;
    // O holds the centre, X holds two opposite corners and every edge is empty. An O on A2 then
    // threatens the column A2, B2, C2, so X's next move is forced to C2.
    if (oCentre && edgesEmpty(b) && ((b[A1] == kX && b[C3] == kX) || (b[C1] == kX && b[A3] == kX)))
        return A2;
    if (b[B2] == 0)
        return B2;
    // The loop redraws until it hits an empty corner; the check just above makes sure one exists.
    if (std::any_of(kCorners.begin(), kCorners.end(), [&](int c) { return b[size_t(c)] == 0; })) {
        for (;;) {
            const int corner = kCorners[size_t(random(int(kCorners.size())))];
            if (b[size_t(corner)] == 0)
                return corner;
        }
    }
    // The first empty edge in the order A2, B1, B3, C2.
    for (const int edge : kEdges) {
        if (b[size_t(edge)] == 0)
            return edge;
    }
    // Reached only on a full board.
    return -1;
}

TicTacToe::Result TicTacToe::judge(const Board& b) {
    // Lines are checked in kLines order, and within each line X before O, so the first complete
    // line listed decides.
    for (const auto& line : kLines) {
        const int sum = b[size_t(line[0])] + b[size_t(line[1])] + b[size_t(line[2])];
        if (sum == 3 * kX)
            return Result::XWins;
        if (sum == 3 * kO)
            return Result::OWins;
    }
    // A full board that also has a complete line has already returned a win above.
    const bool full = std::all_of(b.begin(), b.end(), [](int v) { return v != 0; });
    return full ? Result::Draw : Result::None;
}

void TicTacToe::check() {
    result_ = judge(board_);
    // A draw counts for both players.
    if (result_ == Result::XWins || result_ == Result::Draw)
        ++userWins_;
    if (result_ == Result::OWins || result_ == Result::Draw)
        ++computerWins_;
}
