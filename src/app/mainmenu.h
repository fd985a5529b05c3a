#pragma once

#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

// The main window's menu bar. It only builds the menus and hands out their actions; the main window
// connects them to its operations.
class MainMenu final : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(QMenuBar* bar);

    // Hides or shows "Style", "Magnifying Glass", "Take Screenshot", "Snipping Tool" and "Help".
    void applyWidth(int windowWidth);

    // Scale
    QAction* scaleUp = nullptr;
    QAction* scaleDown = nullptr;
    // View
    QAction* mainMenu = nullptr;
    QAction* filePanel = nullptr;
    QAction* fileRenamer = nullptr;
    QAction* pseudoConsole = nullptr;
    QAction* cpuInfo = nullptr;
    QAction* defaultView = nullptr;
    QAction* fullscreen = nullptr;
    QAction* fileManager = nullptr;
    QAction* audioPlayer = nullptr;
    QAction* touch = nullptr;
    // Style: "One".."Four" and the hidden "ChangeStyle"
    std::array<QAction*, 4> styles{};
    QAction* changeStyle = nullptr;
    // Magnifying glass
    QAction* magnifierOn = nullptr;
    QAction* magnifierOff = nullptr;
    QAction* magnifierOnly = nullptr;
    QAction* magnification = nullptr;
    // Snipping tool
    QAction* snip = nullptr;
    QAction* snipColor = nullptr;
    // Quick shortcuts: the desktop's task manager, run dialog, show-desktop; screen turned 0..270 degrees
    QMenu* shortcutsMenu = nullptr;
    QAction* taskManager = nullptr;
    QAction* runDialog = nullptr;
    QAction* minimizeAll = nullptr;
    std::array<QAction*, 4> orientation{};
    // Take screenshot: the mode of the Ctrl+Z hotkey, and the folder
    QAction* captureFullScreen = nullptr;
    QAction* captureActiveWindow = nullptr;
    QAction* screenshotFolder = nullptr;
    QAction* changeScreenshotFolder = nullptr;
    // Help
    QAction* about = nullptr;
    QAction* terms = nullptr;
    QAction* helpAndShortcuts = nullptr;
    // The top-level "++" that toggles touch mode
    QAction* touchToggle = nullptr;

private:
    QMenu* addMenu(QMenuBar* bar, const char* objectName, const QString& title);
    QAction* addAction(QMenu* menu, const char* objectName, const QString& text);

    std::array<QMenu*, 5> narrowHidden_{};
};
