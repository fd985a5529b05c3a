#pragma once

#include "platform/desktopapps.h"

#include <QDialog>

class QListWidget;

// "Open with...": the applications that handle the file's type; the chosen one starts with the file.
class OpenWithDialog final : public QDialog {
    Q_OBJECT
public:
    OpenWithDialog(const QString& path, QWidget* parent = nullptr);

    static void showFor(QWidget* parent, const QString& path);

private:
    void launchChosen();

    QString path_;
    QList<DesktopApps::App> apps_;
    QListWidget* list_ = nullptr;
};
