#include "web/webbrowserpanel.h"

WebBrowserPanel::WebBrowserPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::WebBrowser, workbench, parent) {
    showPanelName();
}
