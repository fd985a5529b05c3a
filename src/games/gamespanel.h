#pragma once

#include "ui/panel.h"

class GamesPanel final : public Panel {
    Q_OBJECT
public:
    explicit GamesPanel(Workbench& workbench, QWidget* parent = nullptr);
};
