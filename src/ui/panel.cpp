#include "ui/panel.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <utility>

Panel::Panel(PanelId id, Workbench& workbench, QWidget* parent)
    : QWidget(parent), id_(id), workbench_(workbench) {
    setObjectName(QLatin1String(panelInfo(id).objectName));
}

void Panel::ensureBuilt() {
    if (built_)
        return;
    built_ = true;
    builtBehind_ = !isVisible();
    build();
}

void Panel::showEvent(QShowEvent* event) {
    ensureBuilt();
    if (std::exchange(builtBehind_, false))
        layOutAfresh();
    QWidget::showEvent(event);
}

void Panel::layOutAfresh() {
    // A hidden widget's layout is never activated, so while the panel was built behind another one a
    // nested layout could keep the size hint it had before its widgets were sized, and the panel was
    // laid out with it when shown. Every hint is asked afresh, and the panel is laid out at once, before
    // it is drawn.
    const QList<QLayout*> layouts = findChildren<QLayout*>();
    for (QLayout* l : layouts)
        l->invalidate();
    for (QWidget* w : findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* l : layouts)
        l->activate();
}

void Panel::orderTabsByReading() {
    // Positions are final only once the layouts have run.
    for (QLayout* l : findChildren<QLayout*>())
        l->activate();
    QList<QWidget*> controls;
    for (QWidget* c : findChildren<QWidget*>()) {
        if (c->isVisible() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy())
            controls.append(c);
    }
    const auto topLeft = [this](const QWidget* c) { return c->mapTo(this, QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = topLeft(a);
        const QPoint pb = topLeft(b);
        // Controls overlapping by more than half the lower one's height share a row.
        if (qAbs(pa.y() - pb.y()) > qMin(a->height(), b->height()) / 2)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void Panel::showPanelName() {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QLatin1String(panelInfo(id_).hint), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #808080;"));
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    layout->addWidget(label);
}
