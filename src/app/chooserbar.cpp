/*
 * Builds the panel chooser: a scroll area whose strip holds the position toggle, one checkable
 * button per panel in chooserOrder, and a trailing stretch, all in one box layout. A click on a
 * panel button emits panelPressed with its id, and the exclusive button group keeps one button
 * checked. setTop flips the layout's direction, the scroll bar policies and each button's size
 * limits, and applyThickness, run after each flip and each resize, fixes the bar's thickness by
 * whether its content overflows its length.
 */
#include "app/chooserbar.h"

#include "core/viewrules.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QIcon>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

ChooserBar::ChooserBar(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("Panel52"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("ChooserStrip"));
    layout_ = new QBoxLayout(QBoxLayout::TopToBottom, strip_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    toggle_ = new QToolButton(strip_);
    toggle_->setObjectName(QStringLiteral("ChooserToggle"));
    toggle_->setAutoRaise(true);
    toggle_->setFocusPolicy(Qt::NoFocus);
    toggle_->setIcon(QIcon(QStringLiteral(":/icons/toggle-position.svg")));
    toggle_->setToolTip(QStringLiteral("Move this bar"));
    connect(toggle_, &QToolButton::clicked, this, &ChooserBar::toggleClicked);
    layout_->addWidget(toggle_);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    // buttons_ is indexed by the PanelId value, which button() and setChecked rely on.
    for (PanelId id : chooserOrder()) {
        const PanelInfo& info = panelInfo(id);
        auto* button = new QToolButton(strip_);
        button->setObjectName(QLatin1String(info.buttonName));
        button->setToolTip(QLatin1String(info.hint));
        button->setIcon(QIcon(QLatin1String(info.icon)));
        button->setIconSize(QSize(36, 36));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        group_->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, id] { Q_EMIT panelPressed(id); });
        buttons_[static_cast<size_t>(id)] = button;
        layout_->addWidget(button);
    }
    layout_->addStretch(1);
    setWidget(strip_);
    // Starts docked on the right; this also sets every button's size limits and the first
    // thickness.
    setTop(false);
}

QToolButton* ChooserBar::button(PanelId id) const {
    return buttons_[static_cast<size_t>(id)];
}

void ChooserBar::setChecked(PanelId id) {
    button(id)->setChecked(true);
}

void ChooserBar::setBackground(const QColor& color) {
    // A palette, not a style sheet: re-styling the strip and its fifteen buttons is a cost at every start.
    QPalette palette = strip_->palette();
    palette.setColor(QPalette::Window, color);
    strip_->setPalette(palette);
    // Without auto-fill the strip would not paint its Window colour.
    strip_->setAutoFillBackground(true);
}

void ChooserBar::setTop(bool top) {
    top_ = top;
    layout_->setDirection(top ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    setHorizontalScrollBarPolicy(top ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(top ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (top) {
        // Along a top bar each item has a fixed width and stretches to the bar's height; the
        // height pinned by setFixedSize is freed again so only the width stays fixed.
        toggle_->setFixedSize(ViewRules::kChooserToggleSize, QWIDGETSIZE_MAX);
        toggle_->setMinimumHeight(0);
        toggle_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        for (QToolButton* b : buttons_) {
            b->setMinimumSize(ViewRules::kChooserButtonWidthTop, 0);
            b->setMaximumSize(ViewRules::kChooserButtonWidthTop, QWIDGETSIZE_MAX);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
    } else {
        toggle_->setMinimumSize(0, ViewRules::kChooserToggleSize);
        toggle_->setMaximumSize(QWIDGETSIZE_MAX, ViewRules::kChooserToggleSize);
        toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        for (QToolButton* b : buttons_) {
            b->setMinimumSize(0, ViewRules::kChooserButtonHeightRight);
            b->setMaximumSize(QWIDGETSIZE_MAX, ViewRules::kChooserButtonHeightRight);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    }
    applyThickness();
}

int ChooserBar::contentLength() const {
    const int each = top_ ? ViewRules::kChooserButtonWidthTop : ViewRules::kChooserButtonHeightRight;
    return ViewRules::kChooserToggleSize + kPanelCount * each;
}

void ChooserBar::applyThickness() {
    const int available = top_ ? width() : height();
    // When the content is longer than the bar, the scroll bar along it shows and the bar is made
    // thicker to keep room for the buttons.
    const int thickness = ViewRules::chooserBarThickness(contentLength() > available);
    if (top_) {
        // Length limits left by an earlier fixed width or height from the other docking are
        // cleared first, so only the thickness stays pinned.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(thickness);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(thickness);
    }
}

void ChooserBar::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Fixing the thickness changes only the cross axis, so a resize it triggers measures the same
    // length and settles.
    applyThickness();
}
