#include "ui/captionbutton.h"

#include <QStyle>

QSize CaptionButton::sizeHint() const {
    const QSize styled = QPushButton::sizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
    int width = fontMetrics().size(Qt::TextShowMnemonic, text()).width() + 2 * (frame + margin);
    if (!icon().isNull())
        width += iconSize().width() + 4;
    return {qMin(width, styled.width()), styled.height()};
}
