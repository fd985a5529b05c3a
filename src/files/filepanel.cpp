#include "files/filepanel.h"

#include "app/model/colorvalue.h"
#include "app/model/mainsettings.h"

#include <QLabel>
#include <QVBoxLayout>

FilePanel::FilePanel(Workbench& workbench, QWidget* parent) : QWidget(parent), workbench_(workbench) {
    setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Files"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void FilePanel::applySettings(const MainSettings&) {}

void FilePanel::storeSettings(MainSettings&) const {}

void FilePanel::deferredStart() {}

void FilePanel::setTouchMode(bool) {}

void FilePanel::applyStyle(quint32 background, quint32 text) {
    setStyleSheet(QStringLiteral("QWidget { background: %1; color: %2; }")
                      .arg(ColorValue::toQColor(background).name(), ColorValue::toQColor(text).name()));
}
