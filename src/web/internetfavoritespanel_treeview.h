#pragma once

#include <QTreeView>

// The favorites tree: a drop moves the selected node to the group of the node under the pointer,
// which the panel does through droppedOn(); the view itself never moves or removes rows.
class FavoritesTreeView final : public QTreeView {
    Q_OBJECT
public:
    explicit FavoritesTreeView(QWidget* parent = nullptr);

Q_SIGNALS:
    void droppedOn(const QModelIndex& target);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrag(const QDropEvent* event) const;
};
