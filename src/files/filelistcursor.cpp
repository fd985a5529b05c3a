/*
 * Serves the cursor interface from the file list: the entry count and paths come from the model,
 * and the current row comes from and is set through the view.
 */
#include "files/filelistcursor.h"

#include "files/filelistview.h"
#include "files/model/filelistmodel.h"

#include <QItemSelectionModel>

int FileListCursor::count() const {
    return model_->rowCount();
}

int FileListCursor::current() const {
    const QModelIndex index = view_->currentIndex();
    // No current entry gives -1.
    return index.isValid() ? index.row() : -1;
}

QString FileListCursor::path(int row) const {
    return model_->path(row);
}

void FileListCursor::setCurrent(int row) {
    const QModelIndex index = model_->index(row, 0);
    // A row outside the model leaves the list as it was.
    if (!index.isValid())
        return;
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(index);
}
