#include "images/imageviewerpanel.h"

ImageViewerPanel::ImageViewerPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::ImageViewer, workbench, parent) {
    showPanelName();
}
