/*
 * Builds an auto-raised, icon-only tool button with a square icon; its tooltip is the hint
 * HintNames also uses as accessible name.
 */
#include "ui/toolbutton.h"

#include <QToolButton>

QToolButton* makeToolButton(QWidget* parent, const char* objectName, const QIcon& icon, const QString& hint,
                            int iconSize) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(icon);
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}
