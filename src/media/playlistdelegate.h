#pragma once

#include <QStyledItemDelegate>

// Draws a playlist entry: its band colour, a check box, and the now-playing entry as a heading
// (no check box, warm text colour) while its check mark survives underneath.
class PlaylistDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setRowHeight(int height) { rowHeight_ = height; }
    int rowHeight() const { return rowHeight_; }
    // The clickable check box of a row drawn in `rect`.
    QRect checkBoxRect(const QRect& rect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int rowHeight_ = 21;
};
