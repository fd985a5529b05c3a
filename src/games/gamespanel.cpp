/*
 * Hosts the three game pages on one tab control. The pages are made in build, and each accessor
 * here calls ensureBuilt before returning its member. The falling-blocks best score passes through
 * bestScore_ in both directions: a value applied before the build reaches the page when it is
 * created, and once the page exists, stored settings take the game's own best.
 */
#include "games/gamespanel.h"

#include "core/mainsettings.h"
#include "games/fallingblockspage.h"
#include "games/reactiontestpage.h"
#include "games/tictactoepage.h"

#include <QGridLayout>
#include <QTabWidget>

GamesPanel::GamesPanel(Workbench& workbench, QWidget* parent) : Panel(PanelId::Games, workbench, parent) {}

void GamesPanel::build() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("GamesTabs"));
    ticTacToe_ = new TicTacToePage(tabs_);
    fallingBlocks_ = new FallingBlocksPage(tabs_);
    // A best score applied from settings before the build is handed to the page here.
    fallingBlocks_->setBestScore(bestScore_);
    reactionTest_ = new ReactionTestPage(tabs_);
    tabs_->addTab(ticTacToe_, QStringLiteral("Tic Tac Toe"));
    tabs_->addTab(fallingBlocks_, QStringLiteral("THE GAME"));
    tabs_->addTab(reactionTest_, QStringLiteral("Reaction test"));

    // Centred, at the size its games need.
    auto* grid = new QGridLayout(this);
    grid->addWidget(tabs_, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void GamesPanel::applySettings(const MainSettings& settings) {
    bestScore_ = settings.bestScore;
    // Before the build there is no page yet, so bestScore_ keeps the value until build passes it
    // on.
    if (fallingBlocks_)
        fallingBlocks_->setBestScore(bestScore_);
    reactionTest_ = new ReactionTestPage(tabs_);
}

void GamesPanel::storeSettings(MainSettings& settings) const {
    // The game raises its best score on a new record, so once the page exists it holds a newer
    // value than bestScore_.
    settings.bestScore = fallingBlocks_ ? fallingBlocks_->game().bestScore() : bestScore_;
}

QTabWidget* GamesPanel::tabs() {
    ensureBuilt();
    return tabs_;
}

TicTacToePage* GamesPanel::ticTacToe() {
    ensureBuilt();
    return ticTacToe_;
}

FallingBlocksPage* GamesPanel::fallingBlocks() {
    ensureBuilt();
    return fallingBlocks_;
}

ReactionTestPage* GamesPanel::reactionTest() {
    ensureBuilt();
    return reactionTest_;
}
