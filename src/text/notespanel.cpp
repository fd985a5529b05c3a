#include "text/notespanel.h"

NotesPanel::NotesPanel(Workbench& workbench, QWidget* parent) : Panel(PanelId::Notes, workbench, parent) {
    showPanelName();
}
