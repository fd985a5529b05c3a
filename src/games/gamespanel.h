#pragma once

#include "ui/panel.h"

class FallingBlocksPage;
class QTabWidget;
class ReactionTestPage;
class TicTacToePage;

// Three small games on the tabs of one centred tab control. A game's timer runs only while its tab is
// on screen: switching tabs or panels, or minimizing the window, suspends it.
class GamesPanel final : public Panel {
    Q_OBJECT
public:
    explicit GamesPanel(Workbench& workbench, QWidget* parent = nullptr);

    // `BestScore` of the falling-blocks game.
    void applySettings(const MainSettings& settings) override;
    void storeSettings(MainSettings& settings) const override;

    QTabWidget* tabs();
    TicTacToePage* ticTacToe();
    FallingBlocksPage* fallingBlocks();
    ReactionTestPage* reactionTest();

protected:
    void build() override;

private:
    QTabWidget* tabs_ = nullptr;
    TicTacToePage* ticTacToe_ = nullptr;
    FallingBlocksPage* fallingBlocks_ = nullptr;
    ReactionTestPage* reactionTest_ = nullptr;
    int bestScore_ = 0;
};
