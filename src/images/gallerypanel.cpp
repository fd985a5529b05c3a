#include "images/gallerypanel.h"

GalleryPanel::GalleryPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::Gallery, workbench, parent) {
    showPanelName();
}
