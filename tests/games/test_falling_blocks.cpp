/*
 * Tests the falling-blocks model without widgets, driving it one tick at a time with step() and
 * editing its field directly with setCell. Most tests make every new piece the bar, so a piece of
 * known column and shape can be dropped into prepared bottom rows. The helpers read the field back
 * as text and turn the piece's 4x4 cell mask into column numbers. With them the tests check
 * scoring, the blink steps before full rows go, the pause fee, wall limits on moves and rotation,
 * game over with the best score, and the speed table.
 */
#include "games/model/fallingblocks.h"

#include <QTest>

namespace {

// Piece type given by the generator and to mask(); the tests rely on it being the bar that spawns
// upright.
constexpr int kBar = 6;
// The upright bar spawns with its cells in this column.
constexpr int kBarColumn = 5;

// Every new piece is a bar.
FallingBlocks barsOnly() {
    // The generator ignores its argument and returns kBar, so the first piece and every one after
    // a drop is the bar.
    return FallingBlocks([](int) { return kBar; });
}

// The field's rows 14..17 as text, '#' a tile and '.' an empty cell.
QStringList bottomRows(const FallingBlocks& game) {
    QStringList rows;
    for (int row = FallingBlocks::kLastRow - 3; row <= FallingBlocks::kLastRow; ++row) {
        QString line;
        for (int column = FallingBlocks::kFirstColumn; column <= FallingBlocks::kLastColumn; ++column)
            line += game.cell(column, row) == FallingBlocks::kEmpty ? u'.' : u'#';
        rows.append(line);
    }
    return rows;
}

// String index c maps to field column c + 1, so the gap at index 4 of "####.#####" is kBarColumn.
// Only '#' cells are written, so tiles already set stay. Tile value 0 counts as filled, since the
// tests read it back as not kEmpty.
void fillBottomRows(FallingBlocks& game, const QStringList& rows) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (rows[r][c] == u'#')
                game.setCell(c + 1, FallingBlocks::kLastRow - 3 + r, 0);
        }
    }
}

// Ticks until the piece stops falling: it settled, its rows blink or the game ended.
void dropPiece(FallingBlocks& game) {
    // A falling piece advances exactly one row per step; any other change ends the loop: it
    // settled, its rows blink, or the game ended. kRows steps bound the drop.
    for (int i = 0; i < FallingBlocks::kRows; ++i) {
        const int row = game.pieceRow();
        game.step();
        if (game.pieceRow() != row + 1)
            return;
    }
    QFAIL("the piece kept falling");
}

// Bit i of the 16-bit mask sits at box column i % 4, so each set bit adds pieceColumn() plus that
// offset. An upright bar yields the same column four times, and duplicates are kept.
QList<int> pieceCellColumns(const FallingBlocks& game) {
    QList<int> columns;
    for (int i = 0; i < 16; ++i) {
        if (FallingBlocks::hasCell(game.pieceCells(), i))
            columns.append(game.pieceColumn() + i % 4);
    }
    return columns;
}

} // namespace

class TestFallingBlocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearsRowsAndScores_data();
    void clearsRowsAndScores();
    void fullRowsBlinkThreeTimesThenGo();
    void pauseFee_data();
    void pauseFee();
    void piecesStayInsideTheWell();
    void rotationThatDoesNotFitIsRefused();
    void gameOverKeepsOrRaisesTheBestScore();
    void newGameEndsPauseAndFinishedGameDoesNotTick();
    void speedTable();
};

// Every gap sits at string index 4, the bar's column, so the bar landing in the bottom four rows
// completes each gap row. Removing 1, 2, 3 or 4 rows scores 100, 240, 450 or 720. In "one row" the
// gap row goes and the bar's three other cells sink one row: empty, bar, bar, bar.
void TestFallingBlocks::clearsRowsAndScores_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("score");
    const QString empty(10, u'.');
    const QString gap = QStringLiteral("####.#####");
    const QString bar = QStringLiteral("....#.....");
    QTest::newRow("one row") << QStringList{empty, empty, empty, gap} << QStringList{empty, bar, bar, bar}
                             << 1 << 100;
    QTest::newRow("two rows") << QStringList{empty, empty, gap, gap} << QStringList{empty, empty, bar, bar}
                              << 2 << 240;
    QTest::newRow("three rows") << QStringList{empty, gap, gap, gap} << QStringList{empty, empty, empty, bar}
                                << 3 << 450;
    QTest::newRow("four rows") << QStringList{gap, gap, gap, gap} << QStringList{empty, empty, empty, empty}
                               << 4 << 720;
    // The second and fourth rows go. The row between them, now "#...#....." with a bar cell, sinks
    // one row to the bottom, and the bar's top cell sinks two.
    QTest::newRow("rows apart: what lies between moves down")
        << QStringList{empty, gap, QStringLiteral("#........."), gap}
        << QStringList{empty, empty, bar, QStringLiteral("#...#.....")} << 2 << 240;
}

void TestFallingBlocks::clearsRowsAndScores() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, removed);
    QFETCH(int, score);
    FallingBlocks game = barsOnly();
    game.newGame();
    fillBottomRows(game, before);
    game.setCell(1, 2, 0);
    // The spawned bar must stand upright in kBarColumn, or it would not land in the gaps.
    QCOMPARE(pieceCellColumns(game), (QList<int>{kBarColumn, kBarColumn, kBarColumn, kBarColumn}));
    dropPiece(game);
    QVERIFY(game.isBlinking());
    // The score is added once the rows start to blink; the blink steps add nothing.
    QCOMPARE(game.score(), score);
    while (game.isBlinking())
        game.step();
    QCOMPARE(bottomRows(game), after);
    QCOMPARE(game.score(), score);
    // The tile near the top moved down with the rows above the removed ones; row 1 is empty.
    QVERIFY(game.cell(1, 2 + removed) != FallingBlocks::kEmpty);
    for (int column = FallingBlocks::kFirstColumn; column <= FallingBlocks::kLastColumn; ++column)
        QCOMPARE(game.cell(column, 1), FallingBlocks::kEmpty);
    QVERIFY(game.acceptsMoves());
    QCOMPARE(game.pieceRow(), 0);
}

void TestFallingBlocks::fullRowsBlinkThreeTimesThenGo() {
    FallingBlocks game = barsOnly();
    game.setSpeed(3);
    game.newGame();
    const QString empty(10, u'.');
    fillBottomRows(game, {empty, empty, empty, QStringLiteral("####.#####")});
    dropPiece(game);
    QCOMPARE(game.fullRows(), QList<int>{FallingBlocks::kLastRow});
    // Speed 3 steps at 180 (see speedTable). Right after the landing the interval is 20, and moves
    // are refused until the rows are gone.
    QCOMPARE(game.interval(), 20);
    QVERIFY(!game.acceptsMoves());
    QList<int> intervals;
    QString shown;
    while (game.isBlinking()) {
        game.step();
        intervals.append(game.interval());
        shown += game.cell(1, FallingBlocks::kLastRow) == FallingBlocks::kEmpty ? u'.' : u'#';
    }
    // Five blink steps alternate 100 and 150. The sixth removes the row and restores the speed-3
    // interval of 180.
    QCOMPARE(intervals, (QList<int>{100, 150, 100, 150, 100, 180}));
    // Empty, full, empty, full, empty; the last step removes the row, so the cell is empty again.
    QCOMPARE(shown, QStringLiteral(".#.#.."));
}

// 1000 keeps its value, 1050 loses 100, 10100 falls to 10000 and 10150 loses 300.
void TestFallingBlocks::pauseFee_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("after");
    QTest::newRow("nothing") << 0 << 0;
    QTest::newRow("1000 costs nothing") << 1000 << 1000;
    QTest::newRow("1050") << 1050 << 950;
    QTest::newRow("10100 drops to 10000") << 10100 << 10000;
    QTest::newRow("10150") << 10150 << 9850;
}

void TestFallingBlocks::pauseFee() {
    QFETCH(int, score);
    QFETCH(int, after);
    QCOMPARE(FallingBlocks::scoreAfterPause(score), after);
}

// Each type is tried with 0 to 3 starting rotations. The piece is pushed left until refused, then
// right, and its outer cells must reach exactly the first and last columns. The counter runs over
// both directions, hence the 2 * kColumns bound against a piece that moves without end. The drop-3
// pass starts where the first left it, once more rotated.
void TestFallingBlocks::piecesStayInsideTheWell() {
    for (int type = 0; type < FallingBlocks::kTypeCount; ++type) {
        for (int rotations = 0; rotations < 4; ++rotations) {
            FallingBlocks game([type](int) { return type; });
            game.newGame();
            for (int r = 0; r < rotations; ++r)
                game.rotate();
            // Still in the spawn row, where no side walls stand, and again lower down.
            for (const int drop : {0, 3}) {
                for (int i = 0; i < drop; ++i)
                    QVERIFY(game.move(0, 1));
                int moves = 0;
                while (game.move(-1, 0))
                    ++moves;
                QVERIFY(moves < FallingBlocks::kColumns);
                const QList<int> leftmost = pieceCellColumns(game);
                QCOMPARE(*std::min_element(leftmost.begin(), leftmost.end()), FallingBlocks::kFirstColumn);
                while (game.move(1, 0))
                    ++moves;
                QVERIFY(moves < 2 * FallingBlocks::kColumns);
                const QList<int> rightmost = pieceCellColumns(game);
                QCOMPARE(*std::max_element(rightmost.begin(), rightmost.end()), FallingBlocks::kLastColumn);
                // This rotation may be refused at the wall; either way every cell must stay within
                // the columns.
                game.rotate();
                for (const int column : pieceCellColumns(game))
                    QVERIFY(column >= FallingBlocks::kFirstColumn && column <= FallingBlocks::kLastColumn);
            }
        }
    }
}

void TestFallingBlocks::rotationThatDoesNotFitIsRefused() {
    FallingBlocks game = barsOnly();
    game.newGame();
    QVERIFY(game.move(0, 1));
    while (game.move(-1, 0)) {
    }
    // Upright against the left wall: lying down would reach into the wall.
    QCOMPARE(pieceCellColumns(game), (QList<int>{1, 1, 1, 1}));
    const quint16 cells = game.pieceCells();
    QVERIFY(!game.rotate());
    QCOMPARE(game.pieceCells(), cells);
    // The bar's cells sit at offset 1 in its 4x4 box, so cells in column 1 mean box column 0. The
    // refused rotation changed neither cells nor column.
    QCOMPARE(game.pieceColumn(), 0);
    // One column further in it fits, and the next rotation stands it up again.
    QVERIFY(game.move(1, 0));
    QVERIFY(game.rotate());
    // The bar has two shapes: rotation 1 lies down, and the next rotation gives mask 0 again.
    QCOMPARE(game.pieceCells(), FallingBlocks::mask(kBar, 1));
    QVERIFY(game.rotate());
    QCOMPARE(game.pieceCells(), FallingBlocks::mask(kBar, 0));
}

// The best score starts at 500. Four gap rows and the bar clear four rows for 720, which beats it.
void TestFallingBlocks::gameOverKeepsOrRaisesTheBestScore() {
    FallingBlocks game = barsOnly();
    game.setBestScore(500);
    game.newGame();
    fillBottomRows(game, QStringList(4, QStringLiteral("####.#####")));
    dropPiece(game);
    while (game.isBlinking())
        game.step();
    QCOMPARE(game.score(), 720);
    // A column that reaches up to row 4: the next bar cannot leave the spawn row.
    for (int row = 4; row <= FallingBlocks::kLastRow; ++row)
        game.setCell(kBarColumn, row, 0);
    game.step();
    QVERIFY(!game.isRunning());
    QVERIFY(!game.isTicking());
    QCOMPARE(game.outcome(), FallingBlocks::Outcome::NewRecord);
    QCOMPARE(game.bestScore(), 720);

    // An equal score is no record.
    game.newGame();
    // newGame resets the outcome to None; the second run scores exactly 720 again, which does not
    // beat the stored 720.
    QCOMPARE(game.outcome(), FallingBlocks::Outcome::None);
    fillBottomRows(game, QStringList(4, QStringLiteral("####.#####")));
    dropPiece(game);
    while (game.isBlinking())
        game.step();
    for (int row = 4; row <= FallingBlocks::kLastRow; ++row)
        game.setCell(kBarColumn, row, 0);
    game.step();
    QCOMPARE(game.outcome(), FallingBlocks::Outcome::GameOver);
    QCOMPARE(game.bestScore(), 720);
}

void TestFallingBlocks::newGameEndsPauseAndFinishedGameDoesNotTick() {
    FallingBlocks game = barsOnly();
    game.newGame();
    // togglePause returns true when it pauses, and step then leaves the piece where it is.
    QVERIFY(game.togglePause());
    QVERIFY(!game.acceptsMoves());
    const int row = game.pieceRow();
    game.step();
    QCOMPARE(game.pieceRow(), row);
    game.newGame();
    QVERIFY(!game.isPaused());
    QVERIFY(game.isTicking());

    // Pause and resume after the end do not bring the last piece back to life.
    for (int r = 4; r <= FallingBlocks::kLastRow; ++r)
        game.setCell(kBarColumn, r, 0);
    game.step();
    QVERIFY(!game.isRunning());
    // Two toggles after game over must not restart ticking or allow moves.
    game.togglePause();
    game.togglePause();
    QVERIFY(!game.isTicking());
    QVERIFY(!game.acceptsMoves());
}

void TestFallingBlocks::speedTable() {
    FallingBlocks game;
    const QList<int> intervals{350, 250, 180, 120, 50};
    // The list is indexed by speed - 1, so speed 1 expects 350 and speed 5 expects 50.
    for (int speed = FallingBlocks::kSlowest; speed <= FallingBlocks::kFastest; ++speed) {
        game.setSpeed(speed);
        QCOMPARE(game.interval(), intervals[speed - 1]);
    }
}

QTEST_GUILESS_MAIN(TestFallingBlocks)
#include "test_falling_blocks.moc"
