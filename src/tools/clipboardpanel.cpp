#include "tools/clipboardpanel.h"

ClipboardPanel::ClipboardPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::Clipboard, workbench, parent) {
    showPanelName();
}
