#pragma once

#include "ui/panel.h"

class InternetFavoritesPanel final : public Panel {
    Q_OBJECT
public:
    explicit InternetFavoritesPanel(Workbench& workbench, QWidget* parent = nullptr);
};
