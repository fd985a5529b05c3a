#pragma once

#include "ui/panel.h"

class TagCloudPanel final : public Panel {
    Q_OBJECT
public:
    explicit TagCloudPanel(Workbench& workbench, QWidget* parent = nullptr);
};
