#pragma once

#include "ui/panel.h"

class TextEditorPanel final : public Panel {
    Q_OBJECT
public:
    explicit TextEditorPanel(Workbench& workbench, QWidget* parent = nullptr);
};
