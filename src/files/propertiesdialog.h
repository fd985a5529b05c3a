#pragma once

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;

// Type, size, dates and permissions of one file or folder; a folder's size is counted in the background.
class PropertiesDialog final : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(const QString& path, QWidget* parent = nullptr);
    ~PropertiesDialog() override;

    static void showFor(QWidget* parent, const QString& path);

private:
    QLabel* sizeLabel_ = nullptr;
    std::shared_ptr<std::atomic_bool> cancel_;
};
