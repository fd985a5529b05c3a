#pragma once

#include "ui/panel.h"

class CalculatorPanel final : public Panel {
    Q_OBJECT
public:
    explicit CalculatorPanel(Workbench& workbench, QWidget* parent = nullptr);
};
