#pragma once

#include "ui/panel.h"

class GalleryPanel final : public Panel {
    Q_OBJECT
public:
    explicit GalleryPanel(Workbench& workbench, QWidget* parent = nullptr);
};
