/*
 * Draws the bottom bar's glyphs with QPainter in a 32-unit square and wraps them in icons. icon()
 * paints each glyph twice into transparent 64x64 pixmaps scaled by 2: once at full opacity for the
 * Normal mode and once at 0.3 for Disabled. paint() sets one light-grey pen with round caps and
 * joins, then draws the shapes for the glyph. arrowHead() fills a triangle in the current pen
 * colour, so the heads match the strokes around them.
 */
#include "images/viewericons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace ViewerIcons {

namespace {

// Fills the triangle tip, back1, back2 with the pen's colour rather than the brush, so it works
// while the brush is Qt::NoBrush.
void arrowHead(QPainter& p, QPointF tip, QPointF back1, QPointF back2) {
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back1);
    head.lineTo(back2);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

void paint(QPainter& p, Glyph glyph) {
    const QColor ink(0xd8, 0xd8, 0xd8);
    // A 2.2-unit pen in the 32-unit space becomes 4.4 pixels on the 64-pixel pixmap.
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Random:
        p.drawRoundedRect(QRectF(6, 6, 20, 20), 4, 4);
        // From here on, ellipses are filled, so the five dots are solid while the rounded square
        // above stays an outline.
        p.setBrush(ink);
        for (const QPointF c :
             {QPointF(11, 11), QPointF(21, 11), QPointF(16, 16), QPointF(11, 21), QPointF(21, 21)})
            p.drawEllipse(c, 1.6, 1.6);
        break;
    case Glyph::Previous:
        arrowHead(p, QPointF(6, 16), QPointF(20, 6), QPointF(20, 26));
        p.drawLine(QPointF(24, 7), QPointF(24, 25));
        break;
    case Glyph::Next:
        arrowHead(p, QPointF(26, 16), QPointF(12, 6), QPointF(12, 26));
        p.drawLine(QPointF(8, 7), QPointF(8, 25));
        break;
    case Glyph::Cut:
        p.drawEllipse(QPointF(10, 23), 4, 4);
        p.drawEllipse(QPointF(22, 23), 4, 4);
        p.drawLine(QPointF(12, 20), QPointF(23, 5));
        p.drawLine(QPointF(20, 20), QPointF(9, 5));
        break;
    case Glyph::Draw:
        p.drawLine(QPointF(8, 24), QPointF(24, 8));
        p.drawLine(QPointF(20, 6), QPointF(26, 12));
        p.drawLine(QPointF(6, 26), QPointF(9, 25));
        break;
    case Glyph::Text: {
        QFont f = p.font();
        f.setPixelSize(24);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case Glyph::Color: {
        const QColor colors[4] = {QColor(0xe0, 0x40, 0x40), QColor(0x40, 0xc0, 0x40),
                                  QColor(0x40, 0x70, 0xe0), QColor(0xf0, 0xd0, 0x30)};
        // i % 2 picks the column and i / 2 the row, so i = 3 gives the square at (16, 16): a 2x2
        // grid of 10-unit squares.
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(6 + (i % 2) * 10, 6 + (i / 2) * 10, 10, 10), colors[i]);
        p.drawRect(QRectF(6, 6, 20, 20));
        break;
    }
    case Glyph::RotateRight:
    case Glyph::RotateLeft: {
        // The arrow head sits where the turn ends: top right for a clockwise turn.
        const bool right = glyph == Glyph::RotateLeft;
        // Qt measures arc angles in sixteenths of a degree: one branch starts at 120° and sweeps
        // 270° clockwise (negative), the other starts at 60° and sweeps 270° counter-clockwise,
        // leaving a 90° gap at the top for the head.
        p.drawArc(QRectF(7, 7, 18, 18), right ? 120 * 16 : 60 * 16, right ? -270 * 16 : 270 * 16);
        if (right)
            arrowHead(p, QPointF(21, 4), QPointF(13, 6), QPointF(19, 12));
        else
            arrowHead(p, QPointF(11, 4), QPointF(19, 6), QPointF(13, 12));
        break;
    }
    case Glyph::Fullscreen:
        // Each triple is one corner bracket: two end points with the corner point between them.
        for (const auto& corner : {std::array<QPointF, 3>{QPointF(6, 12), QPointF(6, 6), QPointF(12, 6)},
                                   std::array<QPointF, 3>{QPointF(20, 6), QPointF(26, 6), QPointF(26, 12)},
                                   std::array<QPointF, 3>{QPointF(26, 20), QPointF(26, 26), QPointF(20, 26)},
                                   std::array<QPointF, 3>{QPointF(12, 26), QPointF(6, 26), QPointF(6, 20)}})
            p.drawPolyline(corner.data(), 3);
        break;
    case Glyph::SlideShow:
        p.drawRect(QRectF(5, 7, 22, 18));
        arrowHead(p, QPointF(21, 16), QPointF(13, 11), QPointF(13, 21));
        break;
    case Glyph::Hide:
        p.drawPolyline(std::array<QPointF, 3>{QPointF(9, 12), QPointF(16, 20), QPointF(23, 12)}.data(), 3);
        break;
    }
}

} // namespace

QIcon icon(Glyph glyph) {
    // Drawn at twice the size shown, so it stays sharp on scaled screens; faint when unavailable.
    const auto draw = [glyph](double opacity) {
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity);
        // Scaling by 2 maps the glyphs' 32-unit coordinates onto the whole 64-pixel pixmap.
        p.scale(2, 2);
        paint(p, glyph);
        return pixmap;
    };
    QIcon result;
    result.addPixmap(draw(1.0), QIcon::Normal);
    result.addPixmap(draw(0.3), QIcon::Disabled);
    return result;
}

} // namespace ViewerIcons
