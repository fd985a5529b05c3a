#pragma once

#include <QListView>
#include <QStyledItemDelegate>

class FileListModel;

// Draws an entry: the icon as a square of side (row height - 4) at x = left + 2, the name after it.
class FileItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FileItemDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void setRowHeight(int height) { rowHeight_ = height; }
    void setIconsOn(bool on) { iconsOn_ = on; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int rowHeight_ = 20;
    bool iconsOn_ = true;
};

// The file list: several entries selectable, a drag source, the hover line and the list's keys.
class FileListView final : public QListView {
    Q_OBJECT
public:
    explicit FileListView(FileListModel* model, QWidget* parent = nullptr);

    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    FileItemDelegate* delegate() const { return delegate_; }
    QList<int> selectedRowsInOrder() const;

Q_SIGNALS:
    void hovered(int row);
    // Del, F5, Ctrl+F, Ctrl+A, Backspace and Space.
    void keyCommand(int key, Qt::KeyboardModifiers modifiers);
    // The mouse or a key changed the selection.
    void selectionClicked();
    // The current entry moved. After a click or a key it comes right after selectionClicked, so the
    // entry a press makes current is already selected.
    void currentEntryChanged();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void finishUserInput();

    FileItemDelegate* delegate_ = nullptr;
    int rowHeight_ = 20;
    int lastHover_ = -1;
    bool inUserInput_ = false;
    bool currentMoved_ = false;
    // Whether the current entry was selected when the press came: a click that selects the entry that
    // was already current (the first one, after the list took the focus) makes it the current file too.
    bool currentWasSelected_ = false;
};
