#pragma once

#include "app/panel.h"

class MediaPlayerPanel final : public Panel {
    Q_OBJECT
public:
    explicit MediaPlayerPanel(Workbench& workbench, QWidget* parent = nullptr);
};
