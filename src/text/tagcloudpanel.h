#pragma once

#include "app/panel.h"

class TagCloudPanel final : public Panel {
    Q_OBJECT
public:
    explicit TagCloudPanel(Workbench& workbench, QWidget* parent = nullptr);
};
