#include "text/texteditorpanel.h"

TextEditorPanel::TextEditorPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::TextEditor, workbench, parent) {
    showPanelName();
}
