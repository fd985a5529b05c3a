#pragma once

#include "core/panels.h"

#include <QString>

class QObject;
class QTimer;
class QWidget;

// What the main window offers every panel: the status line, panel switching, the program folder,
// tray balloons and the UI tick. Panels reach each other only through the main window's wiring.
class Workbench {
public:
    virtual ~Workbench() = default;

    // The folder that holds the executable; everything the program keeps lives there.
    virtual QString programFolder() const = 0;

    virtual void setStatusLine(const QString& text) = 0;
    virtual QString statusLine() const = 0;

    virtual void choosePanel(PanelId id) = 0;

    // A tray balloon with the information icon, or a desktop notification where there is no tray.
    virtual void showBalloon(const QString& title, const QString& text) = 0;

    // `Timer1`: ticks at display rate on the UI thread, but only while some client needs it, so an idle
    // program never wakes up. A client says so with needTicks(this, true) and stops with false.
    virtual QTimer* uiTick() = 0;
    virtual void needTicks(QObject* client, bool needed) = 0;

    virtual QWidget* window() = 0;
};
