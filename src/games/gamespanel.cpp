#include "games/gamespanel.h"

#include "games/tictactoepage.h"

#include <QGridLayout>
#include <QTabWidget>

GamesPanel::GamesPanel(Workbench& workbench, QWidget* parent) : Panel(PanelId::Games, workbench, parent) {}

void GamesPanel::build() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("GamesTabs"));
    ticTacToe_ = new TicTacToePage(tabs_);
    tabs_->addTab(ticTacToe_, QStringLiteral("Tic Tac Toe"));

    // Centred, at the size its games need.
    auto* grid = new QGridLayout(this);
    grid->addWidget(tabs_, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

QTabWidget* GamesPanel::tabs() {
    ensureBuilt();
    return tabs_;
}

TicTacToePage* GamesPanel::ticTacToe() {
    ensureBuilt();
    return ticTacToe_;
}
