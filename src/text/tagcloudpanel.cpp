#include "text/tagcloudpanel.h"

TagCloudPanel::TagCloudPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::TagCloud, workbench, parent) {
    showPanelName();
}
