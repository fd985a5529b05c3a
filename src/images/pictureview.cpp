/*
 * Widget that shows the document's picture and turns mouse, wheel and key input into panning,
 * drawing, writing, cutting or signals. frame_, in widget pixels, is set from outside or dragged;
 * displayedRect places the picture in it, and toPicture and pictureScale map widget points and pen
 * sizes into the held image's pixels. Edits go to the document through paint and setEdited, and
 * its changed signal brings a repaint. The press, move and release handlers share pressed_,
 * anchor_ and the rubber-band state, which setTool resets.
 */
#include "images/pictureview.h"

#include "images/model/picturedocument.h"
#include "images/model/viewergeometry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

#include <cmath>

namespace {
// Width and height, in widget pixels, that a rubber band must exceed to cut.
constexpr int kMinimumCut = 20;
}

PictureView::PictureView(PictureDocument& document, QWidget* parent) : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Image1"));
    // Mouse tracking delivers moves with no button held; the handlers act only while pressed_ or a
    // band is up.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&document_, &PictureDocument::changed, this, &PictureView::pictureChanged);
}

const ViewerPicture& PictureView::picture() const {
    return document_.picture();
}

QSize PictureView::pictureSize() const {
    return document_.size();
}

void PictureView::pictureChanged() {
    // Only the size follows the picture; the frame keeps its position.
    if (autoSize_ && !document_.size().isEmpty())
        frame_.setSize(document_.size());
    update();
}

void PictureView::setFrame(const QRect& frame) {
    frame_ = frame;
    update();
}

void PictureView::moveFrame(QPoint topLeft) {
    frame_.moveTopLeft(topLeft);
    update();
}

void PictureView::setFitted(bool fitted) {
    fitted_ = fitted;
    update();
}

void PictureView::setAutoSize(bool on) {
    autoSize_ = on;
    if (on && !document_.size().isEmpty())
        frame_.setSize(document_.size());
    update();
}

void PictureView::setBackground(const QColor& color) {
    background_ = color;
    update();
}

void PictureView::setTool(Tool tool) {
    tool_ = tool;
    // A drag or band begun under the previous tool is dropped so it cannot carry on under the new
    // one.
    rubberBand_ = false;
    pressed_ = false;
    setCursor(tool == Tool::Cut ? Qt::CrossCursor : Qt::ArrowCursor);
    if (tool != Tool::None)
        document_.convertForEditing();
    update();
}

void PictureView::setPen(const QColor& color, int size) {
    penColor_ = color;
    penSize_ = size;
}

QRect PictureView::displayedRect() const {
    return ViewerGeometry::pictureRect(frame_, document_.size(), fitted_, fitted_, fitted_);
}

QPointF PictureView::toPicture(QPointF widgetPoint) const {
    const QRect shown = displayedRect();
    const QImage& image = document_.picture().image();
    if (shown.isEmpty() || image.isNull())
        return {};
    // Maps to the pixels of the held image, which for a screen copy are fewer than the picture's
    // own. Example: shown (100, 50, 400, 300), image 800x600, widget point (300, 200) gives (400,
    // 300).
    return QPointF((widgetPoint.x() - shown.left()) * image.width() / shown.width(),
                   (widgetPoint.y() - shown.top()) * image.height() / shown.height());
}

double PictureView::pictureScale() const {
    const QRect shown = displayedRect();
    if (shown.isEmpty() || document_.picture().isNull())
        return 1.0;
    // Image pixels per screen pixel, never below 0.05. Example: a 2000-pixel-wide image shown 500
    // wide gives 4, so a 10-pixel pen paints 40 image pixels and looks 10 wide.
    return std::max(0.05, double(document_.picture().image().width()) / shown.width());
}

void PictureView::putText(QPointF picturePoint, const QString& text) {
    if (document_.picture().isNull() || text.isEmpty())
        return;
    QFont font = this->font();
    font.setPixelSize(std::max(1, int(std::lround(penSize_ * 4.0 / 3.0 * pictureScale()))));
    document_.paint([&](QPainter& painter) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(penColor_);
        const QFontMetrics metrics(font);
        // drawText takes the baseline, so adding the ascent puts the text's top at the clicked
        // point.
        painter.drawText(picturePoint + QPointF(0, metrics.ascent()), text);
    });
}

void PictureView::drawLine(QPointF from, QPointF to) {
    if (document_.picture().isNull())
        return;
    const QPen pen(penColor_, std::max(1.0, penSize_ * pictureScale()), Qt::SolidLine, Qt::RoundCap,
                   Qt::RoundJoin);
    // A press without movement reaches here with from equal to to and paints a single dot.
    document_.paint([&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        if (from == to)
            painter.drawPoint(from);
        else
            painter.drawLine(from, to);
    });
}

void PictureView::cutTo(QRect widgetRect) {
    // QRect's bottomRight is inclusive, so one pixel is added to reach the band's far edge.
    const QRectF picturePart =
        QRectF(toPicture(widgetRect.topLeft()), toPicture(widgetRect.bottomRight() + QPoint(1, 1)));
    // toAlignedRect rounds outward, and the intersection drops any part of the band outside the
    // image; nothing is cut when none is left.
    const QRect part = picturePart.toAlignedRect().intersected(document_.picture().image().rect());
    if (part.isEmpty())
        return;
    document_.setEdited(document_.picture().image().copy(part));
    if (autoSize_)
        frame_ = QRect(QPoint(3, 3), document_.size());
    else
        frame_.moveTopLeft(QPoint(3, 3));
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    const QRect shown = displayedRect();
    const QImage& image = document_.picture().image();
    if (!image.isNull() && !shown.isEmpty()) {
        // Only the visible part is drawn, so a picture zoomed far in costs no more than one screen.
        const QRect visible = shown.intersected(rect());
        if (!visible.isEmpty()) {
            const double sx = double(image.width()) / shown.width();
            const double sy = double(image.height()) / shown.height();
            // Example: an 800-wide image shown 1600 wide at left -400 gives sx 0.5, so the visible
            // part starting at widget x 0 reads the image from x 200.
            const QRectF source((visible.left() - shown.left()) * sx, (visible.top() - shown.top()) * sy,
                                visible.width() * sx, visible.height() * sy);
            // Smoothing only when reducing; enlarged pixels stay sharp squares.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0 || sy > 1.0);
            painter.drawImage(QRectF(visible), image, source);
        }
    }
    if (rubberBand_) {
        const QRect band = QRect(bandStart_, bandEnd_).normalized();
        painter.setBrush(QBrush(QColor(255, 255, 0, 110), Qt::DiagCrossPattern));
        painter.setPen(QPen(Qt::blue, 3));
        painter.drawRect(band);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        if (tool_ == Tool::Draw) {
            // A stroke starts with a dot at the press point; each move extends it from
            // lastPicturePoint_.
            lastPicturePoint_ = toPicture(at);
            drawLine(lastPicturePoint_, lastPicturePoint_);
        } else if (tool_ == Tool::Text) {
            // Text clears pressed_ so a later move does not pan.
            pressed_ = false;
            Q_EMIT textWanted(toPicture(at));
        } else {
            // With no tool or the cut tool a left drag pans; anchor_ is the press offset from the
            // frame's corner, which mouseMoveEvent keeps constant.
            anchor_ = at - frame_.topLeft();
            setCursor(Qt::ClosedHandCursor);
        }
    } else if (event->button() == Qt::RightButton && tool_ == Tool::Cut) {
        bandStart_ = bandEnd_ = at;
        rubberBand_ = true;
        update();
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_) {
        if (tool_ == Tool::Draw) {
            const QPointF to = toPicture(at);
            drawLine(lastPicturePoint_, to);
            lastPicturePoint_ = to;
        } else if (tool_ != Tool::Text) {
            moveFrame(at - anchor_);
        }
    }
    if (rubberBand_) {
        bandEnd_ = at;
        update();
    }
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = false;
    setCursor(tool_ == Tool::Cut ? Qt::CrossCursor : Qt::ArrowCursor);
    if (event->button() == Qt::RightButton && rubberBand_) {
        bandEnd_ = event->position().toPoint();
        rubberBand_ = false;
        update();
        // Only a rectangle dragged down and to the right, larger than 20 pixels each way, cuts.
        const int dx = bandEnd_.x() - bandStart_.x();
        const int dy = bandEnd_.y() - bandStart_.y();
        // Example: a band from (100, 100) to (90, 200) has dx -10 and does not cut, though it was
        // drawn.
        if (dx > kMinimumCut && dy > kMinimumCut && tool_ == Tool::Cut)
            cutTo(QRect(bandStart_, QSize(dx, dy)));
    }
}

// Double-clicks are reported only while no editing tool is active.
void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && tool_ == Tool::None)
        Q_EMIT doubleClicked();
}

void PictureView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely horizontal scroll has no y delta and is ignored.
    if (delta == 0)
        return;
    // The view only reports the turn and leaves its frame as it is.
    Q_EMIT wheelTurned(event->position().toPoint(), delta);
    event->accept();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
        // These keys are accepted so they go no further; all others go to the base class.
        Q_EMIT stepKey(event->key());
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PictureView::enterEvent(QEnterEvent* event) {
    // Arrow keys and Space over the picture step through the folder; someone typing keeps the focus.
    const QWidget* focus = QApplication::focusWidget();
    if (!qobject_cast<const QLineEdit*>(focus) && !qobject_cast<const QTextEdit*>(focus) &&
        !qobject_cast<const QPlainTextEdit*>(focus) && !qobject_cast<const QAbstractSpinBox*>(focus))
        setFocus(Qt::MouseFocusReason);
    QWidget::enterEvent(event);
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button draws the cut band, so no menu is offered then.
    if (tool_ == Tool::Cut)
        return;
    Q_EMIT contextMenuWanted(event->globalPos());
}
