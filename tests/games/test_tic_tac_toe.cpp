/*
 * Checks the TicTacToe model: which cell the computer picks on drawn boards, how judge reads a
 * board, and how a played game counts wins and draws and refuses moves once it is over. Boards are
 * written as nine-letter pictures and the random source is a scripted list, so corner choices are
 * known in advance.
 */
#include "games/model/tictactoe.h"

#include <QTest>

namespace {

// "XO. ..." row by row: X, O or '.' for an empty cell; spaces are ignored.
TicTacToe::Board board(const QString& picture) {
    // Cells fill in reading order, A1 to C3; any character other than X, O or a space leaves its
    // cell at 0, the empty value.
    TicTacToe::Board b{};
    int i = 0;
    for (const QChar c : picture) {
        if (c == u' ')
            continue;
        b[size_t(i++)] = c == u'X' ? TicTacToe::kX : c == u'O' ? TicTacToe::kO : 0;
    }
    return b;
}

// The letter is the row and the digit the column: "B2" gives 1 × 3 + 1 = 4 and "C1" gives 6; an
// empty name gives −1, which the full-board row expects from computerMove.
int cellIndex(const QString& name) {
    if (name.isEmpty())
        return -1;
    return (name[0].unicode() - 'A') * 3 + (name[1].unicode() - '1');
}

// Answers the numbers in turn, so the corner rule's draws are known.
TicTacToe::Random sequence(QList<int> numbers) {
    // Each call answers the next listed number, and 0 once the list is used up, so sequence({})
    // always draws 0; the assertion catches a scripted number outside the range the model asked
    // for.
    return [numbers, next = qsizetype(0)](int bound) mutable {
        const int n = numbers.value(next++, 0);
        Q_ASSERT(n < bound);
        return n;
    };
}

} // namespace

class TestTicTacToe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void computerAnswers_data();
    void computerAnswers();
    void judgesLinesInOrder_data();
    void judgesLinesInOrder();
    void drawnGameCountsForBothAndEndsTheGame();
    void computerWinCountsOnce();
};

// The rows expect a win for O before a block of X, and the first qualifying cell in reading order.
// In the corner row A1 and C3 are taken, and the row expects draws 0 and 3 to be drawn again and 1
// to give A3.
void TestTicTacToe::computerAnswers_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty board: centre") << "... ... ..." << QList<int>{} << "B2";
    QTest::newRow("corner opening: centre") << "X.. ... ..." << QList<int>{} << "B2";
    QTest::newRow("opposite corners A1 C3: edge A2") << "X.. .O. ..X" << QList<int>{} << "A2";
    QTest::newRow("opposite corners C1 A3: edge A2") << "..X .O. X.." << QList<int>{} << "A2";
    QTest::newRow("blocks two X in a row") << "XX. .O. ..." << QList<int>{} << "A3";
    QTest::newRow("winning comes before blocking") << "XX. OO. ..." << QList<int>{} << "B3";
    QTest::newRow("blocks the diagonal B2 A3 at C1") << "O.X .X. ..." << QList<int>{} << "C1";
    // O could finish column A at B1 or row C at C2, and X threatens B1 as well; B1 comes first in
    // reading order.
    QTest::newRow("first winning cell in reading order") << "OX. .XX O.O" << QList<int>{} << "B1";
    QTest::newRow("corner drawn again until an empty one comes")
        << "O.. .X. ..X" << QList<int>{0, 3, 1} << "A3";
    QTest::newRow("only edges left: first empty edge") << "XOX .X. OXO" << QList<int>{} << "B1";
    QTest::newRow("full board: no move") << "XOX XOO OXX" << QList<int>{} << "";
}

void TestTicTacToe::computerAnswers() {
    QFETCH(QString, picture);
    QFETCH(QList<int>, draws);
    QFETCH(QString, answer);
    QCOMPARE(TicTacToe::computerMove(board(picture), sequence(draws)), cellIndex(answer));
}

void TestTicTacToe::judgesLinesInOrder_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<TicTacToe::Result>("result");
    QTest::newRow("open") << "XO. ... ..." << TicTacToe::Result::None;
    QTest::newRow("row") << "OO. XXX ..." << TicTacToe::Result::XWins;
    QTest::newRow("column") << "OX. OX. O.X" << TicTacToe::Result::OWins;
    QTest::newRow("anti-diagonal") << "XXO .O. OX." << TicTacToe::Result::OWins;
    QTest::newRow("full board with a line is a win") << "XXX OOX OXO" << TicTacToe::Result::XWins;
    QTest::newRow("full board without a line") << "XOX XOO OXX" << TicTacToe::Result::Draw;
}

void TestTicTacToe::judgesLinesInOrder() {
    QFETCH(QString, picture);
    QFETCH(TicTacToe::Result, result);
    QCOMPARE(TicTacToe::judge(board(picture)), result);
}

// With every draw 0 the computer's replies are fixed, so the board before the last move is known
// exactly; B1 then fills it without a line.
void TestTicTacToe::drawnGameCountsForBothAndEndsTheGame() {
    TicTacToe game(sequence({}));
    // The computer answers B2, A2, C1, B3.
    for (const char* cell : {"A1", "C3", "C2", "A3"}) {
        QVERIFY(game.playUser(cellIndex(QLatin1String(cell))));
        QCOMPARE(game.result(), TicTacToe::Result::None);
    }
    QCOMPARE(game.board(), board("XOX .OO OXX"));
    QVERIFY(game.playUser(cellIndex("B1")));
    QCOMPARE(game.result(), TicTacToe::Result::Draw);
    // A draw adds one to each side's count.
    QCOMPARE(game.userWins(), 1);
    QCOMPARE(game.computerWins(), 1);

    // The finished board takes no more moves, so the result is never counted twice.
    QCOMPARE(game.playComputer(), -1);
    // begin clears the board but keeps the counts. A1 is refused because it is taken, and B2
    // because the computer has already answered A1 with the centre.
    game.begin();
    QCOMPARE(game.board(), board("... ... ..."));
    QVERIFY(!game.isOver());
    QVERIFY(game.playUser(cellIndex("A1")));
    QVERIFY(!game.playUser(cellIndex("A1")));
    QVERIFY(!game.playUser(cellIndex("B2")));
    QCOMPARE(game.userWins(), 1);
}

// Draws 0 make the second computer move the corner A1; after X plays A2 the computer completes A1,
// B2, C3 on its own turn, and the user's later move is refused, so the win is counted once.
void TestTicTacToe::computerWinCountsOnce() {
    TicTacToe game(sequence({0, 0, 0}));
    // "AI" twice on an empty board: O on B2, then a corner; X then lets O finish the diagonal.
    QCOMPARE(game.playComputer(), cellIndex("B2"));
    QCOMPARE(game.playComputer(), cellIndex("A1"));
    QVERIFY(game.playUser(cellIndex("A2")));
    QCOMPARE(game.cell(cellIndex("C3")), TicTacToe::kO);
    QCOMPARE(game.result(), TicTacToe::Result::OWins);
    QCOMPARE(game.computerWins(), 1);
    QCOMPARE(game.userWins(), 0);
    QVERIFY(!game.playUser(cellIndex("B1")));
    QCOMPARE(game.computerWins(), 1);
}

QTEST_GUILESS_MAIN(TestTicTacToe)
#include "test_tic_tac_toe.moc"
