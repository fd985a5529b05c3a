#pragma once

#include "app/model/systeminfo.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class MagnifierWindow;
class MainMenu;
class QWidget;
class SnipOverlay;

// The tools that act on the desktop rather than on a panel: the magnifying glass, the snipping tool,
// "CPU info", "Pseudo console" and the quick shortcuts. Owns their menus' actions and their windows.
class DesktopTools final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> defaultView;                      // "Default view" of the main window
        std::function<PseudoConsolePaths()> pseudoConsolePaths; // the current files of the panels
    };

    // Connects the tools' menu items: "Magnifying glass", "Snipping tool", "Quick shortcuts", and
    // "Pseudo console" and "CPU info" of the View menu.
    DesktopTools(QWidget* mainWindow, MainMenu& menu, Hooks hooks);
    ~DesktopTools() override;

    MagnifierWindow* magnifier() const { return magnifier_; }
    const QColor& snipColor() const { return snipColor_; }

    void magnifierOn();
    void magnifierOff();
    void magnifierOnly();
    void setMagnification();
    // Arms the snipping tool: the main window steps aside, the screen is copied and the user marks a
    // rectangle with the right mouse button.
    void snip();
    void chooseSnipColor();
    void showCpuInfo();
    void showPseudoConsole();

Q_SIGNALS:
    // A snipped rectangle of the screen, for the image viewer.
    void snipped(const QImage& picture);
    // The CPU information box is about to show (tests wait on it).
    void cpuInfoReady(const QString& text);

private:
    // Quick shortcuts the desktop does not offer are disabled, with a tooltip that says why. Asked when
    // the menu opens, not at start-up: it looks up programs and asks the session bus.
    void updateShortcutItems();
    void startSnipOverlay();

    QWidget* mainWindow_;
    MainMenu& menu_;
    Hooks hooks_;
    MagnifierWindow* magnifier_;
    QPointer<SnipOverlay> snipOverlay_;
    QColor snipColor_{Qt::yellow};
    bool cpuInfoRunning_ = false;
};
