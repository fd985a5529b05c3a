/*
 * Builds two floating panels that share one style sheet and an "X" close button. The information
 * panel shows a bold title over read-only text. The colour-correction panel holds three offset
 * sliders. Each panel forwards its button's clicks as closeClicked(), and the correction panel
 * refreshes its labels and re-emits every slider move as changed() with all three current values.
 */
#include "images/viewerpopups.h"

#include "images/model/imagefilters.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The selectors name the panels by object name, so the names set in the constructors must match
// these for the panels to get their background and border.
const QString kPopupStyle = QStringLiteral(
    "QFrame#InfoPanel, QFrame#ColorCorrectionPanel { background: rgba(20, 24, 20, 235);"
    " border: 1px solid #405040; border-radius: 4px; }"
    "QLabel { color: #d8d8d8; } QPlainTextEdit { color: #d8d8d8; background: #101410; border: none; }"
    "QToolButton { color: #d8d8d8; border: none; padding: 2px 6px; } QToolButton:hover { background: "
    "#2c342c; }");

QToolButton* closeButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    // Each close button gets its own object name, which lets the two panels' buttons be told apart
    // by name.
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("X"));
    b->setToolTip(QObject::tr("Close"));
    return b;
}

} // namespace

InfoPanel::InfoPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("InfoPanel"));
    setStyleSheet(kPopupStyle);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 4, 6);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("InfoTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("InfoText"));
    text_->setReadOnly(true);
    // The button's clicked signal is wired straight to the panel's closeClicked(); the panel does
    // not hide itself.
    auto* close = closeButton(this, "InfoCloseButton");
    connect(close, &QToolButton::clicked, this, &InfoPanel::closeClicked);
    grid->addWidget(title_, 0, 0);
    grid->addWidget(close, 0, 1);
    grid->addWidget(text_, 1, 0, 1, 2);
    resize(380, 150);
}

void InfoPanel::setInfo(const QString& title, const QStringList& lines) {
    title_->setText(title);
    // Lines are joined with newlines, so ["a", "b"] is shown as "a\nb".
    text_->setPlainText(lines.join(QLatin1Char('\n')));
}

QString InfoPanel::title() const {
    return title_->text();
}

QStringList InfoPanel::lines() const {
    // Splits on newlines, so an empty text comes back as one empty string, not an empty list, and
    // a line that held a newline comes back as two.
    return text_->toPlainText().split(QLatin1Char('\n'));
}

ColorCorrectionPanel::ColorCorrectionPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ColorCorrectionPanel"));
    setStyleSheet(kPopupStyle);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 4, 6);
    const char* labelNames[3] = {"RedLabel", "GreenLabel", "BlueLabel"};
    const char* sliderNames[3] = {"RedBar", "GreenBar", "BlueBar"};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QLatin1String(labelNames[i]));
        labels_[i]->setMinimumWidth(52);
        sliders_[i] = new QSlider(Qt::Horizontal, this);
        sliders_[i]->setObjectName(QLatin1String(sliderNames[i]));
        // Each channel is an offset from -255 to 255; 0, the start value, means no change.
        sliders_[i]->setRange(-255, 255);
        sliders_[i]->setValue(0);
        sliders_[i]->setMinimumWidth(220);
        grid->addWidget(labels_[i], i, 0);
        grid->addWidget(sliders_[i], i, 1);
        // Any of the three sliders emits changed() with all three values, so a listener never has
        // to track which one moved.
        connect(sliders_[i], &QSlider::valueChanged, this, [this] {
            updateLabels();
            Q_EMIT changed(red(), green(), blue());
        });
    }
    auto* close = closeButton(this, "ColorCorrectionCloseButton");
    connect(close, &QToolButton::clicked, this, &ColorCorrectionPanel::closeClicked);
    grid->addWidget(close, 0, 2);
    // Fills the labels once before any slider moves, since valueChanged is not emitted for the
    // initial setValue(0) above.
    updateLabels();
    adjustSize();
}

int ColorCorrectionPanel::red() const {
    return sliders_[0]->value();
}
int ColorCorrectionPanel::green() const {
    return sliders_[1]->value();
}
int ColorCorrectionPanel::blue() const {
    return sliders_[2]->value();
}

void ColorCorrectionPanel::updateLabels() {
    const char* prefixes[3] = {"R: ", "G: ", "B: "};
    for (int i = 0; i < 3; ++i)
        labels_[i]->setText(QLatin1String(prefixes[i]) + ImageFilters::offsetText(sliders_[i]->value()));
}
