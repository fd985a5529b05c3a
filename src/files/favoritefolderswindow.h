#pragma once

#include "files/model/favoritefolders.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The favorite-folders window: seven folders, each a clickable path with a "+" that picks a new one.
// A small borderless window on top of the others, created once at start and only shown and hidden; a
// click on a folder opens it in the window that called this one, which stays open.
class FavoriteFoldersWindow final : public QWidget {
    Q_OBJECT
public:
    // Who opened the window: a click on a folder goes back to it. None before the first opening.
    enum class Caller { None, FilePanel, SearchWindow };

    FavoriteFoldersWindow(const QString& programFolder, QWidget* parent = nullptr);

    // Shows the window for `caller` at `topLeft`; "+" starts its folder chooser in the folder that
    // `callerFolder` gives at that moment.
    void openFor(Caller caller, const QPoint& topLeft, std::function<QString()> callerFolder);
    Caller caller() const { return caller_; }
    const FavoriteFolders& favorites() const { return favorites_; }
    QLabel* label(int slot) const { return labels_.at(slot - 1); }
    QToolButton* addButton(int slot) const { return addButtons_.at(slot - 1); }

    // "+": the folder chooser, then the slot is saved and shown (a refusal is shown in a box).
    void chooseFolder(int slot);

Q_SIGNALS:
    // A folder was clicked while `caller` had opened the window.
    void folderClicked(Caller caller, const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showSlots();
    void fitWidth();
    void clearSlot(int slot);

    FavoriteFolders favorites_;
    Caller caller_ = Caller::None;
    std::function<QString()> callerFolder_;
    QList<QLabel*> labels_;
    QList<QToolButton*> addButtons_;
    QToolButton* closeButton_ = nullptr;
    bool dragging_ = false;
    QPoint dragStart_;
};
