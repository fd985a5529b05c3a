#pragma once

#include <QPushButton>

// A push button as wide as its caption needs, without the style's floor of 80 pixels, so that a bar of
// short captions fits the window instead of pushing its last buttons out of sight.
class CaptionButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};
