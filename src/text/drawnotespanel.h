#pragma once

#include "ui/panel.h"

class DrawNotesPanel final : public Panel {
    Q_OBJECT
public:
    explicit DrawNotesPanel(Workbench& workbench, QWidget* parent = nullptr);
};
