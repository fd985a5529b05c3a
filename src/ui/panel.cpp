#include "ui/panel.h"

#include <QLabel>
#include <QVBoxLayout>

Panel::Panel(PanelId id, Workbench& workbench, QWidget* parent)
    : QWidget(parent), id_(id), workbench_(workbench) {
    setObjectName(QLatin1String(panelInfo(id).objectName));
}

void Panel::showPanelName() {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QLatin1String(panelInfo(id_).hint), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #808080;"));
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    layout->addWidget(label);
}
