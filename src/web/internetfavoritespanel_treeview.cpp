#include "web/internetfavoritespanel_treeview.h"

#include "web/model/favoritestree.h"

#include <QDropEvent>

namespace {

// Moving needs a node to move and another group to take it.
constexpr int kMinNodesToDrag = 3;

} // namespace

FavoritesTreeView::FavoritesTreeView(QWidget* parent) : QTreeView(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

bool FavoritesTreeView::acceptsDrag(const QDropEvent* event) const {
    const auto* tree = qobject_cast<const FavoritesTree*>(model());
    return event->source() == this && tree && tree->nodeCount() >= kMinNodesToDrag;
}

void FavoritesTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FavoritesTreeView::dragMoveEvent(QDragMoveEvent* event) {
    QTreeView::dragMoveEvent(event);
    if (acceptsDrag(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FavoritesTreeView::dropEvent(QDropEvent* event) {
    if (!acceptsDrag(event))
        return event->ignore();
    // Reported as a copy: a move would make the view remove the dragged rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setState(NoState);
    viewport()->update();
    Q_EMIT droppedOn(indexAt(event->position().toPoint()));
}
