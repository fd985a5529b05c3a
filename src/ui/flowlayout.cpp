/*
 * Lays items out in rows that wrap at the available width, keeping them in insertion order in
 * items_. A single routine, arrange, both measures and places them, so heightForWidth (zero-height
 * rect, nothing moved) and setGeometry (items placed) agree on the height. minimumSize is the
 * largest single item's minimum, since a row may hold one item alone, while sizeHint puts every
 * item on one row.
 */
#include "ui/flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setSpacing(spacing);
}

FlowLayout::~FlowLayout() {
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    invalidate();
    return items_.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Spacing goes only between visible items: hints 30 and 40 wide with spacing 2 give 72.
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    int y = area.top();
    qsizetype rowStart = 0;
    while (rowStart < items_.size()) {
        // Fill one row: at least one item, then as many as fit.
        int width = 0;
        int height = 0;
        qsizetype rowEnd = rowStart;
        for (; rowEnd < items_.size(); ++rowEnd) {
            const QLayoutItem* item = items_.at(rowEnd);
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            const int wider = width + (width > 0 ? gap : 0) + hint.width();
            // The first visible item of a row is always taken, however wide, so rowEnd always
            // moves past rowStart and the outer loop ends.
            if (width > 0 && wider > area.width())
                break;
            width = wider;
            height = qMax(height, hint.height());
        }
        if (apply) {
            int x = area.left();
            for (qsizetype i = rowStart; i < rowEnd; ++i) {
                QLayoutItem* item = items_.at(i);
                if (item->isEmpty())
                    continue;
                const QSize hint = item->sizeHint();
                // A lone item wider than the area is clipped to its width.
                const int w = qMin(hint.width(), area.width());
                // Centred in the row: an item 16 high in a row 24 high starts 4 down.
                item->setGeometry(QRect(x, y + (height - hint.height()) / 2, w, hint.height()));
                x += w + gap;
            }
        }
        // A row with no visible item adds no height.
        if (width > 0)
            y += height + gap;
        rowStart = rowEnd;
    }
    const QMargins m = contentsMargins();
    // The gap after the last row is dropped: two rows 20 high with gap 2 give 42 plus the margins;
    // no rows give the margins alone.
    return y - area.top() - (y > area.top() ? gap : 0) + m.top() + m.bottom();
}
