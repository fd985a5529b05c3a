#include "app/panelarea.h"

#include <QEvent>
#include <QScrollBar>
#include <QStackedWidget>

PanelArea::PanelArea(QStackedWidget* stack, QWidget* parent) : QScrollArea(parent), stack_(stack) {
    setObjectName(QStringLiteral("PanelArea"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(stack);
    // The file panel may take all but a sliver ("File manager" view).
    setMinimumWidth(20);
    stack->installEventFilter(this);
    connect(stack, &QStackedWidget::currentChanged, this, &PanelArea::followChosenPanel);
}

void PanelArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    followChosenPanel();
}

bool PanelArea::eventFilter(QObject* watched, QEvent* event) {
    // A panel that builds its controls, or whose controls change, asks its parent for a new layout.
    if (watched == stack_ && event->type() == QEvent::LayoutRequest)
        followChosenPanel();
    return QScrollArea::eventFilter(watched, event);
}

void PanelArea::followChosenPanel() {
    // The stack's own minimum would be the widest of all fourteen panels; only the chosen one counts.
    const QWidget* panel = stack_->currentWidget();
    const QSize room = maximumViewportSize();
    const int width = panel ? widthFor(*panel, room) : room.width();
    const int bar = width > room.width() ? horizontalScrollBar()->sizeHint().height() : 0;
    stack_->resize(width, qMax(1, room.height() - bar));
}

int PanelArea::widthFor(const QWidget& panel, const QSize& room) const {
    const int least = qMax(room.width(), qMax(panel.minimumWidth(), panel.minimumSizeHint().width()));
    if (!panel.hasHeightForWidth())
        return least;
    // Controls that wrap into more rows than the height holds: widen the panel until they fit, when
    // its natural width is enough; a window too low for that cuts the panel at the bottom.
    const int height = room.height() - horizontalScrollBar()->sizeHint().height();
    const int leastHeight = panel.heightForWidth(least);
    if (leastHeight <= (least > room.width() ? height : room.height()))
        return least;
    int fits = qMax(least, panel.sizeHint().width());
    if (panel.heightForWidth(fits) > height)
        return least;
    int tooNarrow = least;
    while (fits - tooNarrow > 1) {
        const int middle = (fits + tooNarrow) / 2;
        (panel.heightForWidth(middle) <= height ? fits : tooNarrow) = middle;
    }
    return fits;
}
