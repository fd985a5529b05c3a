#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <functional>

// The reaction test: the player keeps a black square inside a white field while four blocks bounce
// around it. Touching a block or the field's edge ends the game; the score grows every tick by an
// amount set by the difficulty and the blocks' speeds.
class ReactionTest final {
public:
    enum class Difficulty { Easy, Normal, Hard, JetPilots };
    static constexpr QSize kField{495, 498};
    static constexpr int kBlockCount = 4;

    struct Block {
        QRect rect;
        int verticalSpeed = 0;
        int horizontalSpeed = 0;
        bool down = false;  // else up
        bool right = false; // else left
    };

    // Answers a number in 0..bound-1; the speeds are drawn from it.
    using Random = std::function<int(int bound)>;
    explicit ReactionTest(Random random = {});

    // "Reset": every piece at its starting place.
    void reset();
    // The right click on the square: new speeds, and the timer runs. The score is kept.
    void start(Difficulty difficulty);
    // One tick: the blocks move and bounce, the score grows; answers true when this tick ended the game.
    bool step();
    // Dragging: the square follows the pointer, but goes no further than onto the field's edge.
    void movePlayer(QPoint delta);

    bool isRunning() const { return running_; }
    const QRect& player() const { return player_; }
    const Block& block(int index) const { return blocks_[size_t(index)]; }
    int speedSum() const { return speedSum_; }
    int level() const { return level_; }
    qint64 score() const { return score_; }
    // The score the last game ended with.
    qint64 finalScore() const { return finalScore_; }
    // "Difficulty:" shows S + "/" + level.
    QString difficultyText() const;

    static int levelFor(int speedSum);
    static qint64 scorePerTick(Difficulty difficulty, int speedSum, int level);

private:
    bool touches() const;

    Random random_;
    QRect player_;
    std::array<Block, kBlockCount> blocks_;
    Difficulty difficulty_ = Difficulty::Normal;
    bool running_ = false;
    int speedSum_ = 0;
    int level_ = 0;
    qint64 score_ = 0;
    qint64 finalScore_ = 0;
};
