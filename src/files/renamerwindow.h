#pragma once

#include "files/model/renamepattern.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStringListModel;

// The File renamer: renames a batch of files by one pattern. A batch that would overwrite a file,
// give two files one name, swap names or move a file out of its folder is refused before any file is
// touched; renames that fail are reported by name. Created once at start and only shown and hidden.
class RenamerWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RenamerWindow(QWidget* parent = nullptr);

    // Clears the list and takes these files (their real bytes on disk), in this order.
    void fill(const QList<QByteArray>& paths);
    const QList<QByteArray>& files() const { return paths_; }
    RenamePattern pattern() const;
    // "Rename": the batch rename, with its refusal or its closing message.
    void renameFiles();

Q_SIGNALS:
    // Files were renamed: the file panel re-reads.
    void renamed();
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    void refreshExample();

    QList<QByteArray> paths_;
    bool placed_ = false;
    QLineEdit* prefix_ = nullptr;
    QComboBox* firstCounter_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QComboBox* secondCounter_ = nullptr;
    QLineEdit* suffix_ = nullptr;
    QLineEdit* extension_ = nullptr;
    QSpinBox* firstStart_ = nullptr;
    QSpinBox* firstStep_ = nullptr;
    QSpinBox* secondStart_ = nullptr;
    QSpinBox* secondStep_ = nullptr;
    QLabel* example_ = nullptr;
    QCheckBox* keepExtension_ = nullptr;
    QCheckBox* keepFileName_ = nullptr;
    QButtonGroup* caseGroup_ = nullptr;
    QPushButton* renameButton_ = nullptr;
    QStringListModel* listModel_ = nullptr;
    QListView* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
