/*
 * Paints file entries and turns the list view's raw mouse and key events into the panel's signals.
 * While a press or a key is being handled, inUserInput_ is set, so currentChanged only records
 * that the entry moved. finishUserInput then emits selectionClicked and, if the entry moved,
 * currentEntryChanged, after the selection has settled. A release and a navigation key always
 * finish the input; a context menu or a drag start finishes it only when the entry moved. Keys the
 * panel handles itself leave as keyCommand and never reach the list.
 */
#include "files/filelistview.h"

#include "files/model/filelistmodel.h"

#include <QDrag>
#include <QKeyEvent>
#include <QPainter>

void FileItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    // Without icons the text starts 2 pixels in; with icons it starts after the icon square and a
    // gap. For a row height of 20 the text starts at left + 26.
    int textLeft = r.left() + 2;
    if (iconsOn_) {
        const int side = rowHeight_ - 4;
        // Centres the icon square in the row: for r.top() 100, r.bottom() 119 and row height 20,
        // the top is (100 + 119 - 20 + 4) / 2 = 101.
        const int y = (r.top() + r.bottom() - rowHeight_ + 4) / 2;
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, QRect(r.left() + 2, y, side, side));
        textLeft = r.left() + rowHeight_ + 6;
    }
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::Text));
    const QRect textRect(textLeft, r.top(), r.right() - textLeft, r.height());
    const QString name = index.data(Qt::DisplayRole).toString();
    // A newline in a name must not break the one-line entry.
    QString line = name;
    line.replace(QLatin1Char('\n'), QChar(0x21B5));
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(line, Qt::ElideRight, textRect.width()));
    // The focused entry gets a dotted frame one pixel inside its rectangle, drawn in a lighter
    // highlight colour.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight).lighter(150), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize FileItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Every row takes the delegate's fixed height whatever its font, and keeps the base class's
    // width.
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_};
}

FileListView::FileListView(FileListModel* model, QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("FileListBox1"));
    setModel(model);
    delegate_ = new FileItemDelegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setUniformItemSizes(true);
    setMouseTracking(true);
    // Batched layout lays the rows out 2000 at a time, so the event loop runs between batches of a
    // large folder.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setTextElideMode(Qt::ElideRight);
}

void FileListView::setRowHeight(int height) {
    // The delegate's height and the icon size change together; doItemsLayout makes the new height
    // apply to rows already shown.
    rowHeight_ = height;
    delegate_->setRowHeight(height);
    setIconSize(QSize(height - 4, height - 4));
    doItemsLayout();
}

QList<int> FileListView::selectedRowsInOrder() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // selectedRows gives no promised order; sorting returns the rows top to bottom, and an empty
    // list when nothing is selected.
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    // A press makes its row current before selecting it: wait for the click to finish.
    if (inUserInput_)
        currentMoved_ = true;
    else
        Q_EMIT currentEntryChanged();
}

void FileListView::finishUserInput() {
    Q_EMIT selectionClicked();
    const QModelIndex current = currentIndex();
    // The press landed on the entry that was already current but not selected, so currentChanged
    // never fired; counting it as moved still announces it.
    if (!currentWasSelected_ && current.isValid() && selectionModel()->isSelected(current))
        currentMoved_ = true;
    // Until the next press or key records it again, the current entry counts as selected, so a
    // second finish does not announce it twice.
    currentWasSelected_ = true;
    if (currentMoved_) {
        currentMoved_ = false;
        Q_EMIT currentEntryChanged();
    }
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Ctrl+Space is left to the list; only plain Space goes out as a command.
    if (key == Qt::Key_Delete || key == Qt::Key_F5 || key == Qt::Key_Backspace || key == Qt::Key_Return ||
        key == Qt::Key_Enter || (ctrl && (key == Qt::Key_A || key == Qt::Key_F)) ||
        (key == Qt::Key_Space && !ctrl)) {
        Q_EMIT keyCommand(key, mods);
        return;
    }
    currentWasSelected_ = selectionModel()->isSelected(currentIndex());
    const int count = model()->rowCount();
    const int row = currentIndex().row();
    // Up on the first row or Down on the last wraps to the other end: with 5 entries, Down on row
    // 4 moves to row 0. With Shift the list handles the key itself, so extending a selection never
    // jumps.
    const bool wrapToLast = key == Qt::Key_Up && count > 0 && row == 0 && !(mods & Qt::ShiftModifier);
    const bool wrapToFirst =
        key == Qt::Key_Down && count > 0 && row == count - 1 && !(mods & Qt::ShiftModifier);
    inUserInput_ = true;
    if (wrapToLast || wrapToFirst)
        setCurrentIndex(model()->index(wrapToLast ? count - 1 : 0, 0));
    else
        QListView::keyPressEvent(event);
    inUserInput_ = false;
    const bool navigation = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                            key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // Navigation keys always finish the input. Other keys finish it only when they moved the
    // current entry, as a typed letter that jumps to a name does.
    if (navigation || currentMoved_)
        finishUserInput();
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    // Records, before the base class moves anything, whether the current entry is selected, so
    // finishUserInput can tell a first click on it.
    currentWasSelected_ = selectionModel()->isSelected(currentIndex());
    inUserInput_ = true;
    QListView::mousePressEvent(event);
    inUserInput_ = false;
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    // hovered fires only when the pointer enters a different row. Space below the last row gives
    // -1 and keeps lastHover_, so coming back to the same row does not fire again.
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0 && row != lastHover_) {
        lastHover_ = row;
        Q_EMIT hovered(row);
    }
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    // A release always finishes the input, even when the current entry did not move, so
    // selectionClicked follows every click.
    finishUserInput();
}

bool FileListView::viewportEvent(QEvent* event) {
    // The context menu opens before the button is released: the press's selection counts first.
    if (event->type() == QEvent::ContextMenu && currentMoved_)
        finishUserInput();
    return QListView::viewportEvent(event);
}

void FileListView::startDrag(Qt::DropActions supportedActions) {
    // A pending move is announced before the drag begins, so the panel sees the dragged selection
    // first.
    if (currentMoved_)
        finishUserInput();
    // Files leave as copies for other programs; a drop on our own folder list decides copy or move itself.
    QListView::startDrag(supportedActions | Qt::CopyAction);
}
