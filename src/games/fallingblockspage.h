#pragma once

#include "games/model/fallingblocks.h"

#include <QWidget>

class FallingBlocksBoard;
class FallingBlocksPreview;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// The "THE GAME" tab: the falling-blocks well with its preview, score, best score, pause, speed and
// rules, and a row of touch buttons. Its timer (`Timer6`) runs only while the tab is on screen.
class FallingBlocksPage final : public QWidget {
    Q_OBJECT
public:
    explicit FallingBlocksPage(QWidget* parent = nullptr);

    const FallingBlocks& game() const { return game_; }
    FallingBlocksBoard* board() const { return board_; }
    void setBestScore(qint32 score);

    // "New", "Pause (P)" and the speed slider.
    void newGame();
    void togglePause();
    void setSpeed(int speed);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildSide();
    QWidget* buildTouchPad();
    void move(int dx, int dy);
    void rotate();
    void tick();
    // Starts or stops the timer as the game and the tab's visibility need.
    void followGame();
    void refresh();
    void announceEnd();

    FallingBlocks game_;
    FallingBlocksBoard* board_ = nullptr;
    FallingBlocksPreview* preview_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* bestScore_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QSlider* speed_ = nullptr;
    QTimer* timer_ = nullptr;
    // Between a show and a hide event, also the spontaneous ones of a minimized window.
    bool onScreen_ = false;
};
