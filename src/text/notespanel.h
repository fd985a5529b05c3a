#pragma once

#include "ui/panel.h"

class NotesPanel final : public Panel {
    Q_OBJECT
public:
    explicit NotesPanel(Workbench& workbench, QWidget* parent = nullptr);
};
