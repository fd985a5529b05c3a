#pragma once

#include "games/model/reactiontest.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QTimer;
class ReactionField;

// The "Reaction test" tab: the field, the difficulty, "Start" and "Reset", the score and the speed sum
// with its level. Its timer (`Timer8`) runs only while a game is on and the tab is on screen.
class ReactionTestPage final : public QWidget {
    Q_OBJECT
public:
    // One tick per frame of a common display.
    static constexpr int kTickMs = 16;

    explicit ReactionTestPage(QWidget* parent = nullptr);

    const ReactionTest& game() const { return game_; }
    ReactionField* field() const { return field_; }

    void start();
    void reset();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildSide();
    void tick();
    void followGame();
    void refresh();

    ReactionTest game_;
    ReactionField* field_ = nullptr;
    QButtonGroup* difficulty_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* speedSum_ = nullptr;
    QTimer* timer_ = nullptr;
    // Between a show and a hide event, also the spontaneous ones of a minimized window.
    bool onScreen_ = false;
};
