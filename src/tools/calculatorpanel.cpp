#include "tools/calculatorpanel.h"

CalculatorPanel::CalculatorPanel(Workbench& workbench, QWidget* parent)
    : Panel(PanelId::Calculator, workbench, parent) {
    showPanelName();
}
