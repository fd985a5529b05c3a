/*
 * Draws random rectangles, ellipses, lines, dots and the program name onto an RGB32 image that
 * keeps everything drawn before. step does nothing until resize has been given a non-empty size,
 * because the surface starts out null. Every random choice comes from one generator seeded in the
 * constructor, so a given seed with the same calls repeats the same picture. penPosition_ links
 * the Lines and Dots choices: each line starts where the previous line or dot ended.
 */
#include "app/model/aboutanimation.h"

#include <QFont>
#include <QPainter>

AboutAnimation::AboutAnimation(quint32 seed) : random_(seed) {}

void AboutAnimation::resize(const QSize& size) {
    // An unchanged or empty size is ignored, so a collapsed widget does not throw the picture
    // away.
    if (size == surface_.size() || size.isEmpty())
        return;
    QImage next(size, QImage::Format_RGB32);
    next.fill(Qt::black);
    // The old picture is copied at the top-left corner. It is cropped when the new size is
    // smaller, and the added area stays black.
    if (!surface_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, surface_);
    }
    surface_ = next;
}

int AboutAnimation::random(int bound) {
    // bounded gives 0 .. bound - 1. The guard turns a bound of zero or less into 0, which happens
    // when the surface is smaller than the margins passed by step.
    return bound > 0 ? int(random_.bounded(quint32(bound))) : 0;
}

QColor AboutAnimation::randomColor() {
    const int red = random(256);
    const int green = random(256);
    const int blue = random(256);
    return QColor(red, green, blue);
}

void AboutAnimation::step(Choice choice) {
    if (surface_.isNull())
        return;
    const int w = surface_.width();
    const int h = surface_.height();
    QPainter p(&surface_);
    switch (choice) {
    case Choice::Shapes: {
        p.setBrush(randomColor());
        p.setPen(randomColor());
        for (int i = 0; i < 2; ++i) {
            // Sizes run from 0 to 119. With w = 500 the left edge lies in 0 .. 378, and 378 + 119
            // = 497 stays inside.
            const QRect r(random(w - 121), random(h - 121), random(120), random(120));
            if (random(2) == 0)
                p.drawRect(r);
            else
                p.drawEllipse(r);
        }
        break;
    }
    case Choice::Lines: {
        p.setPen(QPen(randomColor(), 1));
        // The end point lies in 0 .. w - 2 and 0 .. h - 2.
        const QPoint to(random(w - 1), random(h - 1));
        p.drawLine(penPosition_, to);
        penPosition_ = to;
        break;
    }
    case Choice::Dots: {
        p.setPen(QPen(randomColor(), 5, Qt::SolidLine, Qt::RoundCap));
        penPosition_ = QPoint(random(w - 1), random(h - 1));
        p.drawPoint(penPosition_);
        break;
    }
    case Choice::Names: {
        p.setPen(randomColor());
        QFont font = p.font();
        font.setPointSize(5 + random(30));
        p.setFont(font);
        // The text starts at least 130 px from the right edge, and y is the baseline.
        p.drawText(QPoint(random(w - 130), random(h - 1)), QStringLiteral("Trevalon Player"));
        break;
    }
    }
}
