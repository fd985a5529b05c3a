#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

// The flat, icon-only button every panel's bars are made of; `objectName` is the designer name.
QToolButton* makeToolButton(QWidget* parent, const char* objectName, const QIcon& icon, const QString& hint,
                            int iconSize);
