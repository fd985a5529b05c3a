/*
 * Checks the ReactionTest model through its public calls, with a random source fixed at its lowest
 * or highest answer so that every speed, position and score is known in advance. Table rows pin
 * down the level and per-tick score for given speed sums, and the speeds and shown text each
 * difficulty starts with. The other tests step a started game tick by tick, move the player
 * square, and read back block rectangles and directions, whether the game runs, the score and the
 * final score.
 */
#include "games/model/reactiontest.h"

#include <QTest>

using Difficulty = ReactionTest::Difficulty;

namespace {

// Builds a random source that ignores chance: each call returns bound − 1 when highest is set and
// 0 otherwise, so start picks the fastest or the slowest speed of the difficulty.
ReactionTest::Random constant(bool highest) {
    return [highest](int bound) { return highest ? bound - 1 : 0; };
}

// The player square's start is (150, 360).
void putPlayerAt(ReactionTest& game, QPoint topLeft) {
    // movePlayer takes an offset, so the target minus the current corner turns it into an absolute
    // move; the check fails if the model clamped the move, so only positions inside the drag range
    // can be put here.
    game.movePlayer(topLeft - game.player().topLeft());
    QCOMPARE(game.player().topLeft(), topLeft);
}

} // namespace

class TestReactionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void levelAndScorePerTick_data();
    void levelAndScorePerTick();
    void speedsFollowTheDifficulty_data();
    void speedsFollowTheDifficulty();
    void blocksBounceOffTheEdges();
    void touchingEndsTheGame_data();
    void touchingEndsTheGame();
    void restartKeepsTheScoreAndResetPlacesThePieces();
};

// The rows place the level steps between 25 and 26, 40 and 41, and 60 and 61. For Normal, Hard and
// JetPilots they expect speed sum times level, as in 26 × 2 = 52 and 61 × 4 = 244, while both Easy
// rows expect 2.
void TestReactionTest::levelAndScorePerTick_data() {
    QTest::addColumn<Difficulty>("difficulty");
    QTest::addColumn<int>("speedSum");
    QTest::addColumn<int>("level");
    QTest::addColumn<qint64>("perTick");
    QTest::newRow("easy 20") << Difficulty::Easy << 20 << 1 << qint64(2);
    QTest::newRow("easy 29 rounds down") << Difficulty::Easy << 29 << 2 << qint64(2);
    QTest::newRow("normal 30") << Difficulty::Normal << 30 << 2 << qint64(60);
    QTest::newRow("25 is level 1") << Difficulty::Hard << 25 << 1 << qint64(25);
    QTest::newRow("26 is level 2") << Difficulty::Hard << 26 << 2 << qint64(52);
    QTest::newRow("40 is level 2") << Difficulty::Hard << 40 << 2 << qint64(80);
    QTest::newRow("41 is level 3") << Difficulty::Hard << 41 << 3 << qint64(123);
    QTest::newRow("60 is level 3") << Difficulty::JetPilots << 60 << 3 << qint64(180);
    QTest::newRow("61 is level 4") << Difficulty::JetPilots << 61 << 4 << qint64(244);
}

void TestReactionTest::levelAndScorePerTick() {
    QFETCH(Difficulty, difficulty);
    QFETCH(int, speedSum);
    QFETCH(int, level);
    QFETCH(qint64, perTick);
    QCOMPARE(ReactionTest::levelFor(speedSum), level);
    QCOMPARE(ReactionTest::scorePerTick(difficulty, speedSum, level), perTick);
}

// With every block at speed s the sum is 8 × s, and the text shows that sum over its level: Easy's
// fastest, 4, gives 32 at level 2, so "32/2"; JetPilots' fastest, 13, gives 104, still shown at
// level 4.
void TestReactionTest::speedsFollowTheDifficulty_data() {
    QTest::addColumn<Difficulty>("difficulty");
    QTest::addColumn<bool>("highest");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("easy, slowest") << Difficulty::Easy << false << 1 << "8/1";
    QTest::newRow("easy, fastest") << Difficulty::Easy << true << 4 << "32/2";
    QTest::newRow("normal, slowest") << Difficulty::Normal << false << 3 << "24/1";
    QTest::newRow("normal, fastest") << Difficulty::Normal << true << 6 << "48/3";
    QTest::newRow("hard, slowest") << Difficulty::Hard << false << 4 << "32/2";
    QTest::newRow("hard, fastest") << Difficulty::Hard << true << 9 << "72/4";
    QTest::newRow("jet pilots, slowest") << Difficulty::JetPilots << false << 6 << "48/3";
    QTest::newRow("jet pilots, fastest") << Difficulty::JetPilots << true << 13 << "104/4";
}

void TestReactionTest::speedsFollowTheDifficulty() {
    QFETCH(Difficulty, difficulty);
    QFETCH(bool, highest);
    QFETCH(int, speed);
    QFETCH(QString, shown);
    ReactionTest game(constant(highest));
    game.start(difficulty);
    for (int i = 0; i < ReactionTest::kBlockCount; ++i) {
        QCOMPARE(game.block(i).verticalSpeed, speed);
        QCOMPARE(game.block(i).horizontalSpeed, speed);
    }
    QCOMPARE(game.speedSum(), 8 * speed);
    QCOMPARE(game.difficultyText(), shown);
}

void TestReactionTest::blocksBounceOffTheEdges() {
    ReactionTest game(constant(false));
    game.start(Difficulty::Easy);
    // Block 1 starts at (290, 85) going up and left, one pixel a tick each way.
    for (int tick = 0; tick < 85; ++tick)
        QVERIFY(!game.step());
    // 85 ticks at one pixel take block 1 to 290 − 85 = 205 and 85 − 85 = 0; reaching the top turns
    // it downward while it keeps going left, so the next tick moves it to (204, 1).
    QCOMPARE(game.block(0).rect.topLeft(), QPoint(205, 0));
    QVERIFY(game.block(0).down);
    QVERIFY(!game.block(0).right);
    QVERIFY(!game.step());
    QCOMPARE(game.block(0).rect.topLeft(), QPoint(204, 1));
    // Block 4 at (60, 150) met the left edge on the way.
    QVERIFY(game.block(3).right);
    // From x = 60 block 4 reaches the left edge on tick 60 and turns right, while y = 150 − 85 =
    // 65 is still below the top, so it keeps going up.
    QVERIFY(!game.block(3).down);
    QVERIFY(game.isRunning());
}

// The player square is 34 × 36, as the reset check below shows, and block 4 covers x 57 to 97 and
// y 147 to 187; sharing one pixel with it, or touching the field's edge, ends the game.
void TestReactionTest::touchingEndsTheGame_data() {
    // After one tick of speed 3, block 4 (41 x 41) sits at (57, 147).
    QTest::addColumn<QPoint>("player");
    QTest::addColumn<bool>("ends");
    QTest::newRow("right beside block 4") << QPoint(98, 147) << false;
    QTest::newRow("one pixel into block 4") << QPoint(97, 147) << true;
    QTest::newRow("right below block 4") << QPoint(57, 188) << false;
    QTest::newRow("one pixel into block 4 from below") << QPoint(57, 187) << true;
    QTest::newRow("top edge") << QPoint(300, 0) << true;
    QTest::newRow("one pixel inside the top edge") << QPoint(300, 1) << false;
    // 495 − 34 is the furthest right the square may sit; one pixel more, which a drag can still
    // reach, counts as touching the right edge, and the bottom edge works the same way with 498 −
    // 36.
    QTest::newRow("right edge") << QPoint(495 - 34, 400) << false;
    QTest::newRow("dragged onto the right edge") << QPoint(495 - 34 + 1, 400) << true;
    QTest::newRow("dragged onto the bottom edge") << QPoint(300, 498 - 36 + 1) << true;
}

void TestReactionTest::touchingEndsTheGame() {
    QFETCH(QPoint, player);
    QFETCH(bool, ends);
    ReactionTest game(constant(false));
    game.start(Difficulty::Normal);
    putPlayerAt(game, player);
    QCOMPARE(game.step(), ends);
    QCOMPARE(game.isRunning(), !ends);
    if (ends) {
        // The ending tick still scores: Normal at its slowest has speed sum 24 at level 1, so 24 ×
        // 1 points reach the final score before the score and the shown text clear.
        QCOMPARE(game.finalScore(), 24 * 1);
        QCOMPARE(game.score(), 0);
        QCOMPARE(game.difficultyText(), QStringLiteral("0/0"));
        // Nothing moves after the end.
        const QRect block = game.block(0).rect;
        QVERIFY(!game.step());
        QCOMPARE(game.block(0).rect, block);
    }
}

// Hard with the highest draws gives speed 9, sum 72 and level 4, so each tick scores 288; starting
// again keeps that score, and the second game's first tick brings it to 576.
void TestReactionTest::restartKeepsTheScoreAndResetPlacesThePieces() {
    ReactionTest game(constant(true));
    game.start(Difficulty::Hard);
    QVERIFY(!game.step());
    QCOMPARE(game.score(), 72 * 4);
    game.start(Difficulty::Hard);
    QVERIFY(!game.step());
    QCOMPARE(game.score(), 2 * 72 * 4);

    // A drag goes no further than onto the edge line.
    game.movePlayer(QPoint(2000, 2000));
    // The clamp stops one pixel past the allowed area, at the same positions the table above shows
    // ending the game.
    QCOMPARE(game.player().topLeft(), QPoint(495 - 34 + 1, 498 - 36 + 1));
    game.movePlayer(QPoint(-2000, -2000));
    QCOMPARE(game.player().topLeft(), QPoint(0, 0));
    QVERIFY(game.step());
    game.reset();
    QCOMPARE(game.player(), QRect(150, 360, 34, 36));
    QCOMPARE(game.block(0).rect, QRect(290, 85, 121, 27));
    QCOMPARE(game.block(3).rect, QRect(60, 150, 41, 41));
    // Because reset put the square back at (150, 360), a fresh start's first tick touches nothing.
    game.start(Difficulty::Easy);
    QVERIFY(!game.step());
}

QTEST_GUILESS_MAIN(TestReactionTest)
#include "test_reaction_test.moc"
