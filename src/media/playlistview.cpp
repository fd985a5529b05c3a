/*
 * Turns drag and drop, Del and double-clicks on the playlist into signals and changes no rows
 * itself. A drag inside the list is reported as moveRequested and finished as a copy, so the view
 * removes nothing. Local URLs dropped from elsewhere are split into files and folders, and only a
 * double-click on a selected row activates it.
 */
#include "media/playlistview.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

PlaylistView::PlaylistView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PlaylistView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags from this list or drags carrying URLs are taken; anything else is ignored.
    if (event->source() == this || event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlaylistView::dragMoveEvent(QDragMoveEvent* event) {
    // The base call updates the drop indicator and auto-scroll and may ignore the event, so
    // accepting afterwards keeps these drops allowed.
    QListView::dragMoveEvent(event);
    if (event->source() == this || event->mimeData()->hasUrls())
        event->accept();
}

void PlaylistView::dropEvent(QDropEvent* event) {
    if (event->source() == this) {
        const QModelIndex current = currentIndex();
        // Only the current row is reported as the source, and only when it is selected.
        if (current.isValid() && selectionModel()->isSelected(current)) {
            const QModelIndex target = indexAt(event->position().toPoint());
            Q_EMIT moveRequested(current.row(), target.isValid() ? target.row() : -1);
        }
        // Copy, so the view does not remove the dragged rows itself afterwards.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // The base dropEvent is not called, so these steps end the view's drag state and clear the
        // indicator themselves.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        return;
    }
    QStringList files;
    QStringList folders;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Remote URLs are skipped; when none are local, the drop is accepted but nothing is
        // emitted.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        (QFileInfo(path).isDir() ? folders : files).append(path);
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!files.isEmpty() || !folders.isEmpty())
        Q_EMIT filesDropped(files, folders);
}

void PlaylistView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    QListView::keyPressEvent(event);
}

void PlaylistView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Nothing under the pointer, or nothing selected: a double-click does nothing.
    if (index.isValid() && selectionModel()->isSelected(index))
        Q_EMIT entryActivated(index.row());
    else
        QListView::mouseDoubleClickEvent(event);
}
