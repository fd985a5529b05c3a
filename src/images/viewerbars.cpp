/*
 * Builds the viewer's floating controls: a colour strip for the background, a bottom bar of tool
 * buttons and a zoom panel with a slider. Widgets are public members for the owner to connect; the
 * bar itself only keeps the three editing toggles from being on together, and the zoom panel turns
 * clicks on its two labels into signals. Both frames share one style sheet keyed to the object
 * names set here.
 */
#include "images/viewerbars.h"

#include "images/model/viewergeometry.h"
#include "images/viewericons.h"
#include "ui/flowlayout.h"
#include "ui/toolbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Strip size in pixels; the constructor's gradient and colorAt's clamping both depend on it.
constexpr int kStripWidth = 160;
constexpr int kStripHeight = 28;

QToolButton* makeButton(QWidget* parent, const char* objectName, const QString& hint,
                        ViewerIcons::Glyph glyph, bool toggle = false) {
    // Every button is 28 pixels; its hint doubles as the accessible name, and only toggles are
    // checkable.
    QToolButton* b = makeToolButton(parent, objectName, ViewerIcons::icon(glyph), hint, 28);
    b->setAccessibleName(hint);
    b->setCheckable(toggle);
    return b;
}

// The #ViewerBottomBar and #ZoomPanel selectors match the object names set in the constructors;
// the other rules reach every child of a frame carrying this sheet.
const QString kBarStyle = QStringLiteral(
    "QFrame#ViewerBottomBar, QFrame#ZoomPanel { background: rgba(20, 24, 20, 220); border: 1px solid #303830;"
    " border-radius: 4px; }"
    "QToolButton { padding: 3px; border-radius: 3px; }"
    "QToolButton:checked { background: #3a5a3a; }"
    "QToolButton:hover { background: #2c342c; }"
    "QLabel { color: #d8d8d8; }"
    "QComboBox { color: #d8d8d8; background: #1c201c; border: 1px solid #404840; min-width: 3em; }"
    "QSlider::groove:vertical { background: #384038; width: 6px; border-radius: 3px; }"
    "QSlider::handle:vertical { background: #c8d0c8; height: 12px; margin: 0 -5px; border-radius: 3px; }"
    "QToolButton:disabled { background: transparent; }");

} // namespace

ColorStrip::ColorStrip(QWidget* parent)
    : QWidget(parent), strip_(kStripWidth, kStripHeight, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("ColorStrip"));
    setFixedSize(kStripWidth, kStripHeight);
    setCursor(Qt::CrossCursor);
    setToolTip(tr("Background color"));
    // Hues along the strip, from white at the top through full colour to black at the bottom.
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            // Example: x 80 gives hue 0.5; lightness runs from 0.9 at y 0 to 0.1 at y 27. The last
            // 12 columns, x 148 and up, are a grey ramp from white to black instead.
            const double hue = double(x) / kStripWidth;
            const double t = double(y) / (kStripHeight - 1);
            QColor c = x >= kStripWidth - 12 ? QColor::fromHsvF(0, 0, 1.0 - t)
                                             : QColor::fromHslF(float(hue), 1.0f, float(0.9 - 0.8 * t));
            strip_.setPixel(x, y, c.rgb());
        }
    }
}

QColor ColorStrip::colorAt(QPoint point) const {
    // Clamping keeps pixel() inside the image for points on or past the edge.
    const QPoint p(std::clamp(point.x(), 0, kStripWidth - 1), std::clamp(point.y(), 0, kStripHeight - 1));
    return QColor(strip_.pixel(p));
}

void ColorStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, strip_);
}

void ColorStrip::mousePressEvent(QMouseEvent* event) {
    // The colour is sent on press; dragging afterwards picks nothing further.
    Q_EMIT colorPicked(colorAt(event->position().toPoint()));
}

ViewerBottomBar::ViewerBottomBar(QWidget* parent) : QFrame(parent) {
    using ViewerIcons::Glyph;
    setObjectName(QStringLiteral("ViewerBottomBar"));
    setStyleSheet(kBarStyle);
    // Where the window is too narrow for one row the buttons wrap into a second, never over each other.
    auto* row = new FlowLayout(this, 2);
    row->setContentsMargins(4, 2, 4, 2);
    strip = new ColorStrip(this);
    random = makeButton(this, "RandomImageButton", tr("Random image"), Glyph::Random);
    previous = makeButton(this, "PreviousImageButton", tr("Previous image"), Glyph::Previous);
    next = makeButton(this, "NextImageButton", tr("Next image"), Glyph::Next);
    cut = makeButton(this, "CutButton", tr("Cut from image"), Glyph::Cut, true);
    draw = makeButton(this, "DrawButton", tr("Draw on image"), Glyph::Draw, true);
    text = makeButton(this, "TextButton", tr("Put text on image"), Glyph::Text, true);
    penSize = new QComboBox(this);
    penSize->setObjectName(QStringLiteral("PenSizeBox"));
    penSize->setToolTip(tr("Pen/Text size"));
    // Editable, so a size missing from the list can be typed; the text is not checked here.
    penSize->setEditable(true);
    for (int size : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25})
        penSize->addItem(QString::number(size));
    penSize->setCurrentText(QStringLiteral("10"));
    penColor = makeButton(this, "PenColorButton", tr("Pen/Text color"), Glyph::Color);
    rotateRight = makeButton(this, "RotateRightButton", tr("Rotate 90"), Glyph::RotateRight);
    rotateLeft = makeButton(this, "RotateLeftButton", tr("Rotate 270"), Glyph::RotateLeft);
    fullscreen = makeButton(this, "FullscreenButton", tr("Fullscreen"), Glyph::Fullscreen);
    slideShow = makeButton(this, "SlideShowButton", tr("Slide Show"), Glyph::SlideShow, true);
    hide = makeButton(this, "HideBarButton", tr("Hide"), Glyph::Hide);
    // The hide button keeps a smaller icon than the rest of the row.
    hide->setIconSize(QSize(16, 16));
    row->addWidget(strip);
    for (QWidget* w :
         std::initializer_list<QWidget*>{random, previous, next, cut, draw, text, penSize, penColor,
                                         rotateRight, rotateLeft, fullscreen, slideShow, hide})
        row->addWidget(w);
    // The three editing toggles are exclusive, yet all three may be up.
    for (QToolButton* t : {cut, draw, text}) {
        // Turning one toggle on clears the others; turning one off changes nothing, so all may be
        // off, which an exclusive button group would not allow.
        connect(t, &QToolButton::toggled, this, [this, t](bool on) {
            if (!on)
                return;
            for (QToolButton* other : {cut, draw, text}) {
                if (other != t)
                    other->setChecked(false);
            }
        });
    }
    adjustSize();
}

void ViewerBottomBar::releaseEditing() {
    // Unchecking a toggle emits toggled(false), which the exclusivity lambda ignores.
    for (QToolButton* t : {cut, draw, text})
        t->setChecked(false);
}

ZoomPanel::ZoomPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ZoomPanel"));
    setStyleSheet(kBarStyle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 3, 6, 3);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    hundred_ = new QLabel(QStringLiteral("100"), this);
    hundred_->setObjectName(QStringLiteral("ActualSizeLabel"));
    hundred_->setToolTip(tr("Actual size"));
    hundred_->setCursor(Qt::PointingHandCursor);
    close_ = new QLabel(QStringLiteral("X"), this);
    close_->setObjectName(QStringLiteral("HideZoomLabel"));
    close_->setCursor(Qt::PointingHandCursor);
    top->addWidget(hundred_);
    top->addStretch();
    top->addWidget(close_);
    bar = new QSlider(Qt::Vertical, this);
    bar->setObjectName(QStringLiteral("ZoomBar"));
    bar->setToolTip(tr("Zoom"));
    // The slider value is a zoom position: 200 is 100 percent and 1400 is 700 percent, as
    // zoomPercentText computes.
    bar->setRange(0, ViewerGeometry::kZoomBarMax);
    bar->setValue(ViewerGeometry::kZoomBarNeutral);
    bar->setInvertedAppearance(false);
    bar->setMinimumHeight(140);
    percent = new QLabel(ViewerGeometry::zoomPercentText(ViewerGeometry::kZoomBarNeutral), this);
    percent->setObjectName(QStringLiteral("ZoomLabel"));
    percent->setAlignment(Qt::AlignCenter);
    column->addLayout(top);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addWidget(percent);
    // The labels take clicks through this panel's eventFilter instead of being buttons.
    hundred_->installEventFilter(this);
    close_->installEventFilter(this);
    // The fixed width keeps the panel narrow whatever the label texts.
    setFixedWidth(64);
    adjustSize();
}

bool ZoomPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == hundred_)
            Q_EMIT actualSizeClicked();
        else if (watched == close_)
            Q_EMIT closeClicked();
    }
    // The click fires on release, and the event is still passed to the base filter rather than
    // being consumed here.
    return QFrame::eventFilter(watched, event);
}
