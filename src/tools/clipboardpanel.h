#pragma once

#include "ui/panel.h"

class ClipboardPanel final : public Panel {
    Q_OBJECT
public:
    explicit ClipboardPanel(Workbench& workbench, QWidget* parent = nullptr);
};
