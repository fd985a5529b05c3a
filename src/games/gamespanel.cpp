#include "games/gamespanel.h"

GamesPanel::GamesPanel(Workbench& workbench, QWidget* parent) : Panel(PanelId::Games, workbench, parent) {
    showPanelName();
}
