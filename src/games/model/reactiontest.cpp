/*
 * Runs the reaction test's model. start() draws two speeds for each block from the chosen
 * difficulty's range and fixes their sum and its level. Then every step() moves the blocks,
 * bounces them off the field's edges and adds points, and it ends the game once the player's
 * square leaves the field or touches a block. movePlayer() only moves the square, so a hit is
 * found on the next step. reset() puts every rectangle back at its start but keeps the blocks'
 * directions and speeds and the score.
 */
#include "games/model/reactiontest.h"

#include <QRandomGenerator>
#include <QString>

namespace {

// Starting places in field pixels, one rectangle per block in block order.
const QRect kPlayerStart(150, 360, 34, 36);
const std::array<QRect, ReactionTest::kBlockCount> kBlockStarts{
    QRect(290, 85, 121, 27),
    QRect(360, 300, 41, 73),
    QRect(190, 210, 65, 65),
    QRect(60, 150, 41, 41),
};

// Speed ranges indexed by the Difficulty order Easy, Normal, Hard, JetPilots. Easy's {1, 4} gives
// 1 + random(4), so 1..4, and Jet pilots' {6, 8} gives 6..13.
struct SpeedRange {
    int lowest;
    int count;
};
// Per difficulty: lowest + random(count).
constexpr std::array<SpeedRange, 4> kSpeeds{{{1, 4}, {3, 4}, {4, 6}, {6, 8}}};

// Rectangles overlap when their centres are closer than half their summed sizes, in both directions;
// the halves are exact, so everything is doubled.
bool overlap(const QRect& a, const QRect& b) {
    // For example, the square at its start (left 150, 34 wide) against block 2 (left 190, 65
    // wide): 2·150+34 = 334 and 2·190+65 = 445, so dx = 111, which is not below 34+65 = 99, and
    // they do not overlap. The test is strict, so rectangles that only touch do not overlap
    // either.
    const int dx = qAbs((2 * a.left() + a.width()) - (2 * b.left() + b.width()));
    const int dy = qAbs((2 * a.top() + a.height()) - (2 * b.top() + b.height()));
    return dx < a.width() + b.width() && dy < a.height() + b.height();
}

// The top-left corner must stay in 1..field size minus the rectangle's size. For the 36-high
// square, a top of 0 or above 462 is outside.
bool outsideField(const QRect& r) {
    return r.top() < 1 || r.top() > ReactionTest::kField.height() - r.height() || r.left() < 1 ||
           r.left() > ReactionTest::kField.width() - r.width();
}

} // namespace

ReactionTest::ReactionTest(Random random) : random_(std::move(random)) {
    // With no random function given, one is made that answers 0..bound-1 from Qt's global
    // generator.
    if (!random_)
        random_ = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    reset();
}

void ReactionTest::reset() {
    player_ = kPlayerStart;
    for (int i = 0; i < kBlockCount; ++i)
        blocks_[size_t(i)].rect = kBlockStarts[size_t(i)];
}

void ReactionTest::start(Difficulty difficulty) {
    difficulty_ = difficulty;
    const SpeedRange range = kSpeeds[size_t(difficulty)];
    speedSum_ = 0;
    for (Block& b : blocks_) {
        // Each block gets its own pair of speeds. Normal's {3, 4} gives 3..6 each, so the sum of
        // all eight lies in 24..48.
        b.verticalSpeed = range.lowest + random_(range.count);
        b.horizontalSpeed = range.lowest + random_(range.count);
        speedSum_ += b.verticalSpeed + b.horizontalSpeed;
    }
    level_ = levelFor(speedSum_);
    running_ = true;
}

bool ReactionTest::step() {
    if (!running_)
        return false;
    for (Block& b : blocks_) {
        // The block moves first and its direction flips afterwards, so it may sit one move past an
        // edge for a tick; the flipped direction brings it back on the next tick.
        b.rect.translate(0, b.down ? b.verticalSpeed : -b.verticalSpeed);
        b.rect.translate(b.right ? b.horizontalSpeed : -b.horizontalSpeed, 0);
        if (b.rect.top() < 1)
            b.down = true;
        if (b.rect.top() > kField.height() - b.rect.height())
            b.down = false;
        if (b.rect.left() < 1)
            b.right = true;
        if (b.rect.left() > kField.width() - b.rect.width())
            b.right = false;
    }
    // Points are added before the hit test, so the tick that ends the game still counts in
    // finalScore_.
    score_ += scorePerTick(difficulty_, speedSum_, level_);
    if (!touches())
        return false;
    running_ = false;
    finalScore_ = score_;
    // Cleared so the next start() counts from zero and difficultyText() reads "0/0"; finalScore_
    // keeps the result.
    score_ = 0;
    speedSum_ = 0;
    level_ = 0;
    return true;
}

bool ReactionTest::touches() const {
    // Leaving the field ends the game before any block is tested.
    if (outsideField(player_))
        return true;
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [this](const Block& b) { return overlap(player_, b.rect); });
}

void ReactionTest::movePlayer(QPoint delta) {
    // One pixel past the field on either side: on the edge line, where the next tick ends the game.
    const int left = qBound(0, player_.left() + delta.x(), kField.width() - player_.width() + 1);
    const int top = qBound(0, player_.top() + delta.y(), kField.height() - player_.height() + 1);
    player_.moveTo(left, top);
}

QString ReactionTest::difficultyText() const {
    // For example, a speed sum of 45 at level 3 reads "45/3".
    return QString::number(speedSum_) + u'/' + QString::number(level_);
}

// Levels on the sum of the eight speeds: up to 25 is level 1, 26..40 level 2, 41..60 level 3,
// anything above level 4.
int ReactionTest::levelFor(int speedSum) {
    if (speedSum <= 25)
        return 1;
    if (speedSum <= 40)
        return 2;
    if (speedSum <= 60)
        return 3;
    return 4;
}

qint64 ReactionTest::scorePerTick(Difficulty difficulty, int speedSum, int level) {
    // Easy ignores the level and gives a tenth of the sum, rounded down: a sum of 25 earns 2 per
    // tick, and a sum under 10 earns nothing. The other difficulties give sum × level, e.g. 45 × 3
    // = 135, computed in qint64 like the score it is added to.
    return difficulty == Difficulty::Easy ? speedSum / 10 : qint64(speedSum) * level;
}
