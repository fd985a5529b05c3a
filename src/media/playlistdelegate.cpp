/*
 * Paints each playlist row itself and toggles the check box it draws. paint and editorEvent share
 * checkBoxRect, so the drawn box and the clickable area match, and both leave out the box on the
 * now-playing row. A selected row uses the selection colour; otherwise the model's BandRole colour
 * applies when present, else the dark default. The check state lives in the model's CheckStateRole
 * and changes only through setData.
 */
#include "media/playlistdelegate.h"

#include "media/model/playlistmodel.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kBackground(0x0a0c0a);
const QColor kSelected(0x2d4f73);
const QColor kNowPlayingText(0xffcc80);
} // namespace

QRect PlaylistDelegate::checkBoxRect(const QRect& rect) const {
    // The box is at most 13 pixels and shrinks for short rows: height 21 gives side 13 at a top
    // offset of (21 - 13) / 2 = 4, while height 10 gives side 6.
    const int side = qMin(13, rect.height() - 4);
    return QRect(rect.left() + 3, rect.top() + (rect.height() - side) / 2, side, side);
}

void PlaylistDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool nowPlaying = index.data(PlaylistModel::NowPlayingRole).toBool();
    QColor background = kBackground;
    if (selected) {
        background = kSelected;
    } else {
        const QVariant band = index.data(PlaylistModel::BandRole);
        if (band.isValid())
            background = band.value<QColor>();
    }
    painter->fillRect(r, background);

    int textLeft = r.left() + 2;
    if (!nowPlaying) {
        const QRect box = checkBoxRect(r);
        painter->setPen(QColor(0x808680));
        painter->setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the outline within the box, since a one-pixel pen draws the
        // rectangle one pixel wider and taller.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            QPen pen(QColor(0x9ccc65), 2);
            painter->setPen(pen);
            // The tick runs from the middle of the left edge down to 40% of the width at the
            // bottom, then up to the top right, inset 2.5 pixels.
            const QRectF b = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
            painter->drawPolyline(
                QPolygonF({QPointF(b.left(), b.center().y()), QPointF(b.left() + b.width() * 0.4, b.bottom()),
                           QPointF(b.right(), b.top())}));
            // Switched off again so the fills and text drawn after the tick are not antialiased.
            painter->setRenderHint(QPainter::Antialiasing, false);
        }
        textLeft = box.right() + 6;
    }
    QFont font = option.font;
    font.setBold(nowPlaying);
    painter->setFont(font);
    painter->setPen(nowPlaying ? kNowPlayingText : option.palette.color(QPalette::Text));
    // Text starts right after the box, or 2 pixels in on the now-playing row, and is elided in the
    // middle so both ends of a long name stay visible.
    const QRect textRect(textLeft, r.top(), r.right() - textLeft, r.height());
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(text, Qt::ElideMiddle, textRect.width()));
}

QSize PlaylistDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {200, rowHeight_};
}

bool PlaylistDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The now-playing row draws no box, so clicks on it are left to the view.
    if (event->type() != QEvent::MouseButtonRelease || index.data(PlaylistModel::NowPlayingRole).toBool())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !checkBoxRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Returning the model's answer tells the view whether the click was used.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
