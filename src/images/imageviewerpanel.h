#pragma once

#include "app/panel.h"

class ImageViewerPanel final : public Panel {
    Q_OBJECT
public:
    explicit ImageViewerPanel(Workbench& workbench, QWidget* parent = nullptr);
};
