#include "text/drawnotespanel.h"

DrawNotesPanel::DrawNotesPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::DrawNotes, workbench, parent) {
    showPanelName();
}
