/*
 * Paints the reaction test from the model it shares with its page, and turns the mouse and
 * keyboard into moves of the player's square. Every move goes through ReactionTest::movePlayer,
 * which clamps it, and is followed by a repaint. Starting is only signalled through
 * startRequested, for the page to act on.
 */
#include "games/reactionfield.h"

#include "games/model/reactiontest.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Colour i paints block i.
const std::array<QColor, ReactionTest::kBlockCount> kBlockColors{Qt::red, Qt::yellow, Qt::blue, Qt::magenta};

} // namespace

ReactionField::ReactionField(ReactionTest& game, QWidget* parent) : QWidget(parent), game_(game) {
    setObjectName(QStringLiteral("ReactionField"));
    setAccessibleName(QStringLiteral("Reaction test field"));
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle white, so the background need not be cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ReactionField::sizeHint() const {
    return ReactionTest::kField;
}

void ReactionField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A lowered inner bevel.
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(240, 240, 240));
    p.drawLine(1, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 1, width() - 1, height() - 1);
    for (int i = 0; i < ReactionTest::kBlockCount; ++i)
        p.fillRect(game_.block(i).rect, kBlockColors[size_t(i)]);
    p.fillRect(game_.player(), Qt::black);
    // A ring just outside the square shows that the arrow keys will move it.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(game_.player().adjusted(-3, -3, 2, 2));
    }
}

void ReactionField::mousePressEvent(QMouseEvent* event) {
    // Focus is taken even when the press misses the square, so the arrow keys work after any click
    // on the field.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    if (!game_.player().contains(pos))
        return;
    if (event->button() == Qt::RightButton) {
        Q_EMIT startRequested();
    } else if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        lastPointer_ = pos;
        setCursor(Qt::PointingHandCursor);
    }
}

void ReactionField::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    const QPoint pos = event->position().toPoint();
    // The square moves by the pointer's step since the last event, not to the pointer's position.
    // Once the model clamps it at an edge, the pointer runs ahead and the square no longer stays
    // under the same spot.
    movePlayer(pos - lastPointer_);
    lastPointer_ = pos;
}

void ReactionField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    unsetCursor();
}

void ReactionField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        movePlayer({-kKeyStep, 0});
        break;
    case Qt::Key_Right:
        movePlayer({kKeyStep, 0});
        break;
    case Qt::Key_Up:
        movePlayer({0, -kKeyStep});
        break;
    case Qt::Key_Down:
        movePlayer({0, kKeyStep});
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT startRequested();
        break;
    default:
        // Other keys go to QWidget's default handling.
        QWidget::keyPressEvent(event);
    }
}

void ReactionField::movePlayer(QPoint delta) {
    game_.movePlayer(delta);
    update();
}
