/*
 * Builds a fixed 18-pixel row: a frameless read-only line edit taking all spare width, and at its
 * right a flat button that only emits keyboardToggled.
 */
#include "app/statusbar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel23"));
    setFixedHeight(18);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    line_ = new QLineEdit(this);
    line_->setObjectName(QStringLiteral("Edit2"));
    line_->setAccessibleName(QStringLiteral("Status line"));
    line_->setReadOnly(true);
    line_->setFrame(false);
    keyboardButton_ = new QToolButton(this);
    keyboardButton_->setObjectName(QStringLiteral("SpeedButton58"));
    keyboardButton_->setText(QStringLiteral("Virtual Keyboard"));
    keyboardButton_->setToolTip(QStringLiteral("Virtual keyboard"));
    keyboardButton_->setAutoRaise(true);
    // Clicking the button therefore leaves the focus on whatever control had it.
    keyboardButton_->setFocusPolicy(Qt::NoFocus);
    connect(keyboardButton_, &QToolButton::clicked, this, &StatusBar::keyboardToggled);
    layout->addWidget(line_, 1);
    layout->addWidget(keyboardButton_);
}

void StatusBar::setText(const QString& text) {
    line_->setText(text);
    // Scrolls back to the start, so a long message shows its beginning rather than its end.
    line_->setCursorPosition(0);
}

QString StatusBar::text() const {
    return line_->text();
}
