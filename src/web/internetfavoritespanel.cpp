#include "web/internetfavoritespanel.h"

InternetFavoritesPanel::InternetFavoritesPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::InternetFavorites, workbench, parent) {
    showPanelName();
}
