/*
 * Shows a TicTacToe game as nine CellButtons in a non-exclusive button group whose ids are the
 * model's cell indexes. A click goes to playCell, where the model places the X and, unless the
 * game ended, the computer's O. Begin clears the board, and AI asks the computer for one move.
 * After each accepted move, showBoard() copies every cell's mark from the model, and announce()
 * writes both win counters and reports a result once the game has one.
 */
#include "games/tictactoepage.h"

#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Side of a cell in pixels; the mark is inset 24 on each side.
constexpr int kCellSize = 105;
// Names in the model's cell order, used for object and accessible names.
constexpr std::array<const char*, TicTacToe::kCellCount> kCellNames{"A1", "A2", "A3", "B1", "B2",
                                                                    "B3", "C1", "C2", "C3"};

// One square of the board: blank, X or O, drawn centred.
class CellButton final : public QAbstractButton {
public:
    explicit CellButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(kCellSize, kCellSize);
        setFocusPolicy(Qt::StrongFocus);
    }
    void setMark(int mark) {
        mark_ = mark;
        // The button has no text, so its mark is given in words.
        setAccessibleDescription(mark == TicTacToe::kX   ? QStringLiteral("X")
                                 : mark == TicTacToe::kO ? QStringLiteral("O")
                                                         : QStringLiteral("empty"));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(250, 250, 250));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 4));
            p.drawRect(rect().adjusted(4, 4, -4, -4));
        }
        // 105 − 2·24 = 57 pixels square, shared by the X's two diagonals and the O's circle.
        const QRectF mark = QRectF(rect()).adjusted(24, 24, -24, -24);
        if (mark_ == TicTacToe::kX) {
            p.setPen(QPen(QColor(0xED, 0x1C, 0x24), 10, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(mark.topLeft(), mark.bottomRight());
            p.drawLine(mark.topRight(), mark.bottomLeft());
        } else if (mark_ == TicTacToe::kO) {
            p.setPen(QPen(QColor(0x00, 0x6E, 0xC8), 10));
            p.drawEllipse(mark);
        }
    }

private:
    int mark_ = 0;
};

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TicTacToePage::TicTacToePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TicTacToePage"));
    auto* title = namedLabel(this, "Label26", QStringLiteral("Classic Tic Tac Toe game"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    cellGroup_ = new QButtonGroup(this);
    // Not exclusive: the group only lets the arrow keys walk from cell to cell.
    cellGroup_->setExclusive(false);
    for (int i = 0; i < TicTacToe::kCellCount; ++i) {
        auto* cell = new CellButton(this);
        cell->setObjectName(QStringLiteral("Cell") + QLatin1String(kCellNames[size_t(i)]));
        cell->setAccessibleName(QLatin1String(kCellNames[size_t(i)]));
        cells_[size_t(i)] = cell;
        // The id is the cell index, which idClicked passes to playCell.
        cellGroup_->addButton(cell, i);
        // For example, index 5 lands in row 1, column 2: B3.
        grid->addWidget(cell, i / 3, i % 3);
    }
    // Clicks on taken cells or after the end also reach playCell; playUser rejects them.
    connect(cellGroup_, &QButtonGroup::idClicked, this, &TicTacToePage::playCell);

    auto* beginButton = new QPushButton(QStringLiteral("Begin"), this);
    beginButton->setObjectName(QStringLiteral("SpeedButton71"));
    auto* aiButton = new QPushButton(QStringLiteral("AI"), this);
    aiButton->setObjectName(QStringLiteral("AIButton"));
    aiButton->setToolTip(QStringLiteral("The computer's move"));
    for (QPushButton* b : {beginButton, aiButton})
        b->setMinimumSize(100, 44);
    connect(beginButton, &QPushButton::clicked, this, &TicTacToePage::begin);
    // AI lets the computer move at any time, also first on an empty board, where its rules pick
    // the centre.
    connect(aiButton, &QPushButton::clicked, this, &TicTacToePage::playComputer);

    userWins_ = namedLabel(this, "UserWins", QStringLiteral("0"));
    computerWins_ = namedLabel(this, "ComputerWins", QStringLiteral("0"));
    auto* scores = new QGridLayout;
    scores->addWidget(namedLabel(this, "Label22", QStringLiteral("You")), 0, 0);
    scores->addWidget(userWins_, 0, 1);
    scores->addWidget(namedLabel(this, "Label23", QStringLiteral("Computer")), 1, 0);
    scores->addWidget(computerWins_, 1, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(beginButton);
    side->addWidget(aiButton);
    side->addSpacing(16);
    side->addLayout(scores);
    side->addStretch();

    auto* row = new QHBoxLayout;
    row->addLayout(grid);
    row->addSpacing(16);
    row->addLayout(side);
    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addLayout(row);
    column->addStretch();
}

void TicTacToePage::begin() {
    // Clears the board but not the counters, so the labels keep their numbers.
    game_.begin();
    showBoard();
}

void TicTacToePage::playCell(int index) {
    // A rejected move leaves the page as it was.
    if (!game_.playUser(index))
        return;
    // The board now holds the X and, unless the X ended the game, the computer's O.
    showBoard();
    announce();
}

void TicTacToePage::playComputer() {
    // −1 when the game is over or no rule applies; nothing is redrawn then.
    if (game_.playComputer() < 0)
        return;
    showBoard();
    announce();
}

void TicTacToePage::showBoard() {
    for (int i = 0; i < TicTacToe::kCellCount; ++i)
        static_cast<CellButton*>(cells_[size_t(i)])->setMark(game_.cell(i));
}

void TicTacToePage::announce() {
    // Written after every move; the counters change only on the move that ends a game.
    userWins_->setText(QString::number(game_.userWins()));
    computerWins_->setText(QString::number(game_.computerWins()));
    // A result is reported once per game, since playUser and playComputer refuse moves after it.
    switch (game_.result()) {
    case TicTacToe::Result::XWins:
        Dialogs::information(this, QStringLiteral("X wins!"));
        break;
    case TicTacToe::Result::OWins:
        Dialogs::information(this, QStringLiteral("O wins!"));
        break;
    case TicTacToe::Result::Draw:
        Dialogs::information(this, QStringLiteral("Draw!"));
        break;
    case TicTacToe::Result::None:
        break;
    }
}
