#pragma once

#include "ui/panel.h"

class WebBrowserPanel final : public Panel {
    Q_OBJECT
public:
    explicit WebBrowserPanel(Workbench& workbench, QWidget* parent = nullptr);
};
