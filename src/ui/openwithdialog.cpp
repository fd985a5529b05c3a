/*
 * Shows a self-deleting, non-modal dialog listing the applications DesktopApps::forFile finds for
 * the path, one row per entry of apps_ in the same order, which launchChosen relies on to map the
 * current row back to an application. The Open button and activating a row both launch, and the
 * dialog closes only when the launch succeeds.
 */
#include "ui/openwithdialog.h"

#include "ui/dialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

OpenWithDialog::OpenWithDialog(const QString& path, QWidget* parent) : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("OpenWithDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Open with"));
    resize(380, 420);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Open \"%1\" with:").arg(QFileInfo(path).fileName()), this));
    list_ = new QListWidget(this);
    list_->setIconSize(QSize(24, 24));
    apps_ = DesktopApps::forFile(path);
    for (const DesktopApps::App& app : apps_)
        new QListWidgetItem(QIcon::fromTheme(app.icon), app.name, list_);
    if (apps_.isEmpty())
        new QListWidgetItem(QStringLiteral("No program on this system opens files of this type."), list_);
    list_->setCurrentRow(0);
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Open)->setEnabled(!apps_.isEmpty());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &OpenWithDialog::launchChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, &OpenWithDialog::launchChosen);
}

void OpenWithDialog::launchChosen() {
    const int row = list_->currentRow();
    if (row < 0 || row >= apps_.size())
        return;
    QString error;
    if (!DesktopApps::launch(apps_.at(row), {path_}, &error)) {
        // On failure the dialog stays open so another application can be picked.
        Dialogs::error(this, error);
        return;
    }
    accept();
}

void OpenWithDialog::showFor(QWidget* parent, const QString& path) {
    (new OpenWithDialog(path, parent))->show();
}
