/*
 * Provides the media panel's own widgets. makeMediaButton builds tool buttons with an optional
 * icon from the resources. GaugeBar paints a fill in proportion to value over maximum, with
 * optional "%p" text, and on a left press emits the clamped x and the width; callers turn these
 * into a seek or a volume. LevelMeters paints two stacked bars. SidewaysScrollArea reports the
 * height of its content row, plus the scroll bar's height while the content is wider than the
 * area, and asks for a new layout when either changes.
 */
#include "media/mediawidgets.h"

#include "media/model/levelmeter.h"
#include "ui/toolbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

QToolButton* makeMediaButton(QWidget* parent, const QString& text, const QString& hint,
                             const char* objectName, const char* icon) {
    // With no icon name the button keeps an empty icon and shows its text. With a name, the button
    // shows the icon alone.
    const QIcon glyph =
        icon ? QIcon(QStringLiteral(":/media/icons/%1.svg").arg(QLatin1String(icon))) : QIcon();
    QToolButton* b = makeToolButton(parent, objectName, glyph, hint, 20);
    b->setText(text);
    if (icon)
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setMinimumSize(34, 30);
    return b;
}

GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent), barColor_(0x3d7ab8) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(10);
}

// Negative values are clamped to 0. A repaint happens only when the value changes; `value_` is not
// re-clamped here.
void GaugeBar::setMaximum(qint64 maximum) {
    maximum = qMax<qint64>(0, maximum);
    if (maximum == maximum_)
        return;
    maximum_ = maximum;
    update();
}

void GaugeBar::setValue(qint64 value) {
    // Clamped against the maximum set at the time of the call.
    value = qBound<qint64>(0, value, maximum_);
    if (value == value_)
        return;
    value_ = value;
    update();
}

void GaugeBar::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    update();
}

void GaugeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x1a1d1a));
    if (maximum_ > 0) {
        // The width is computed in 64 bits. For example, width 200 with value 30 of 120 fills 50
        // pixels. With a maximum of 0, no fill is drawn and "%p" becomes 0.
        const int w = int(qint64(width()) * value_ / maximum_);
        p.fillRect(QRect(0, 0, w, height()), barColor_);
    }
    if (!text_.isEmpty()) {
        QString text = text_;
        // For example, "%p %" with value 45 of 100 draws "45 %".
        text.replace(QStringLiteral("%p"), QString::number(maximum_ > 0 ? value_ * 100 / maximum_ : 0));
        p.setPen(QColor(0xe0e0e0));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
}

void GaugeBar::mousePressEvent(QMouseEvent* event) {
    // x is bounded to 0..width, and the width > 0 check keeps receivers that divide by the width
    // from getting 0.
    if (event->button() == Qt::LeftButton && width() > 0)
        Q_EMIT pressedAt(qBound(0, int(event->position().x()), width()), width());
    QWidget::mousePressEvent(event);
}

LevelMeters::LevelMeters(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(8);
}

// The values are not clamped here. paintEvent bounds each one to 0..LevelMeter::kMaximum.
void LevelMeters::setLevels(int left, int right) {
    if (left == left_ && right == right_)
        return;
    left_ = left;
    right_ = right;
    update();
}

void LevelMeters::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x0a0c0a));
    // For example, with height 9, `half` is 4: the left bar fills rows 0 to 2 and the right bar
    // fills rows 4 to 7. The h - 1 leaves a one-row gap below each bar.
    const int half = height() / 2;
    const auto bar = [&](int value, int y, int h) {
        const int w = int(qint64(width()) * qBound(0, value, LevelMeter::kMaximum) / LevelMeter::kMaximum);
        p.fillRect(QRect(0, y, w, h - 1), QColor(0x4caf50));
    };
    bar(left_, 0, half);
    bar(right_, half, height() - half);
}

SidewaysScrollArea::SidewaysScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With a fixed vertical policy, the layout gives the area exactly the height from sizeHint.
    // The vertical bar is always off, so the area only scrolls sideways.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    setWidget(content);
    content->installEventFilter(this);
}

bool SidewaysScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The row's layout changed (the album art took another size): the area's height follows it.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

// The bar is needed when the content's minimum width is greater than the area's current width.
bool SidewaysScrollArea::needsBar() const {
    return widget() && widget()->minimumSizeHint().width() > width();
}

QSize SidewaysScrollArea::sizeHint() const {
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize content = widget()->sizeHint();
    return {content.width(),
            content.height() + (needsBar() ? horizontalScrollBar()->sizeHint().height() : 0)};
}

// A minimum width of 0 lets the layout make the area narrower than its content, which then
// scrolls. The height stays the full hinted height.
QSize SidewaysScrollArea::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void SidewaysScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // `barShown_` remembers the last state, so the geometry is updated only when the bar appears
    // or disappears, which changes the hinted height.
    if (needsBar() != barShown_) {
        barShown_ = needsBar();
        updateGeometry();
    }
}
