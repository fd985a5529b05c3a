/*
 * Builds the main window's menu bar in display order. Every menu, its menu action and every action
 * gets an objectName through the two helpers. The public action pointers are filled here for the
 * main window to connect. Two exclusive groups keep a single choice, one for the styles and one
 * for the capture modes. The language entries are added disabled and not stored. narrowHidden_
 * records the five menus that applyWidth hides or shows by window width.
 */
#include "app/mainmenu.h"

#include "core/viewrules.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

// Parenting to the menu bar destroys this object, and the action groups it owns, together with the
// bar.
MainMenu::MainMenu(QMenuBar* bar) : QObject(bar) {
    QMenu* scale = addMenu(bar, "Scale1", QStringLiteral("Scale "));
    scaleUp = addAction(scale, "ScaleUp1", QStringLiteral("++"));
    scaleDown = addAction(scale, "ScaleDown1", QStringLiteral("--"));

    QMenu* view = addMenu(bar, "View1", QStringLiteral("&View"));
    // Ticked from the start; the main window keeps re-ticking it on every trigger.
    mainMenu = addAction(view, "HideMainMenu1", QStringLiteral("Main menu"));
    mainMenu->setCheckable(true);
    mainMenu->setChecked(true);
    filePanel = addAction(view, "FilePanel1", QStringLiteral("File panel"));
    filePanel->setCheckable(true);
    filePanel->setChecked(true);
    // Checkable but unticked; its tick is meant to follow the renamer window's visibility.
    fileRenamer = addAction(view, "FileRenamer1", QStringLiteral("File renamer"));
    fileRenamer->setCheckable(true);
    pseudoConsole = addAction(view, "Console1", QStringLiteral("Pseudo console"));
    cpuInfo = addAction(view, "HardwareInfo", QStringLiteral("CPU info"));
    view->addSeparator();
    defaultView = addAction(view, "AsDefault1", QStringLiteral("Default"));
    fullscreen = addAction(view, "Fullscreen2", QStringLiteral("Fullscreen"));
    fullscreen->setCheckable(true);
    fileManager = addAction(view, "FileManager1", QStringLiteral("File manager"));
    audioPlayer = addAction(view, "AsAudioPlayer1", QStringLiteral("Audio player"));
    touch = addAction(view, "Touch1", QStringLiteral("Touch"));
    touch->setCheckable(true);

    QMenu* style = addMenu(bar, "Style1", QStringLiteral("&Style"));
    // The group is exclusive, so at most one style is ticked, and none is ticked at first.
    auto* styleGroup = new QActionGroup(this);
    const char* styleNames[] = {"StyleOne1", "StyleTwo1", "StyleThree1", "StyleFour1"};
    const QString styleTexts[] = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                  QStringLiteral("Four")};
    for (int i = 0; i < 4; ++i) {
        styles[size_t(i)] = addAction(style, styleNames[i], styleTexts[i]);
        styles[size_t(i)]->setCheckable(true);
        styleGroup->addAction(styles[size_t(i)]);
    }
    changeStyle = addAction(style, "ChangeStyle1", QStringLiteral("ChangeStyle"));
    // The hidden action can still be triggered, and the main window connects it.
    changeStyle->setVisible(false);

    QMenu* magnifier = addMenu(bar, "MagnifyingGlass1", QStringLiteral("&Magnifying glass"));
    magnifierOn = addAction(magnifier, "On1", QStringLiteral("On (ESC to turn it off)"));
    magnifierOff = addAction(magnifier, "Off1", QStringLiteral("Off"));
    magnifierOnly = addAction(magnifier, "Only1", QStringLiteral("Only"));
    magnification = addAction(magnifier, "Magnification1", QStringLiteral("Set magnification"));

    QMenu* screenshot = addMenu(bar, "TakeScreenshot1", QStringLiteral("&Take screenshot"));
    captureFullScreen =
        addAction(screenshot, "CaptureFullScreen1", QStringLiteral("Capture full screen (Ctrl+Z)"));
    captureActiveWindow =
        addAction(screenshot, "CaptureActiveWindow1", QStringLiteral("Capture active window (Ctrl+Z)"));
    // An exclusive group with full screen ticked at first keeps exactly one capture mode ticked.
    auto* captureGroup = new QActionGroup(this);
    for (QAction* mode : {captureFullScreen, captureActiveWindow}) {
        mode->setCheckable(true);
        captureGroup->addAction(mode);
    }
    captureFullScreen->setChecked(true);
    screenshotFolder = addAction(screenshot, "GotoFolder1", QStringLiteral("Go to folder"));
    changeScreenshotFolder = addAction(screenshot, "ChangeFolder1", QStringLiteral("Change folder"));

    QMenu* snipping = addMenu(bar, "SnippingTool1", QStringLiteral("S&nipping tool"));
    snip = addAction(snipping, "Snip1", QStringLiteral("Snip! (right mouse button)"));
    snipColor = addAction(snipping, "Color1", QStringLiteral("Color"));

    shortcutsMenu = addMenu(bar, "FastShortcuts1", QStringLiteral("Quick shortcuts"));
    // Tooltips set on this menu's actions are shown on hover.
    shortcutsMenu->setToolTipsVisible(true);
    taskManager = addAction(shortcutsMenu, "CSE1", QStringLiteral("Task manager"));
    runDialog = addAction(shortcutsMenu, "WR", QStringLiteral("Run.."));
    minimizeAll = addAction(shortcutsMenu, "WM", QStringLiteral("Minimize all"));
    const std::array<std::pair<const char*, QString>, 4> orientations{
        std::pair{"ScreenOrientationDefault1", QStringLiteral("Screen orientation: Default")},
        std::pair{"ScreenOrientation901", QStringLiteral("Screen orientation: 90°")},
        std::pair{"ScreenOrientation1801", QStringLiteral("Screen orientation: 180°")},
        std::pair{"ScreenOrientation2701", QStringLiteral("Screen orientation: 270°")}};
    // orientation[0..3] hold Default, 90°, 180° and 270° in that order.
    for (size_t i = 0; i < orientations.size(); ++i)
        orientation[i] = addAction(shortcutsMenu, orientations[i].first, orientations[i].second);

    QMenu* language = addMenu(bar, "Language1", QStringLiteral("Language"));
    // These entries are disabled and no pointer to them is kept.
    for (const auto& [name, text] : {std::pair{"English1", "English"}, std::pair{"Russian1", "Russian"},
                                     std::pair{"Spanish1", "Spanish"}})
        addAction(language, name, QLatin1String(text))->setEnabled(false);

    QMenu* help = addMenu(bar, "Help1", QStringLiteral("&Help"));
    about = addAction(help, "About1", QStringLiteral("About"));
    terms = addAction(help, "Terms1", QStringLiteral("Terms"));
    helpAndShortcuts = addAction(help, "Help2", QStringLiteral("Help and shortcuts"));

    // Placed on the bar itself, so it stays visible when applyWidth hides the narrow-hidden menus.
    touchToggle = bar->addAction(QStringLiteral("++"));
    touchToggle->setObjectName(QStringLiteral("TouchToggle1"));

    // Five menus fill the five slots; Scale, View, Quick shortcuts and Language always stay on the
    // bar.
    narrowHidden_ = {style, magnifier, screenshot, snipping, help};
}

QMenu* MainMenu::addMenu(QMenuBar* bar, const char* objectName, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(objectName));
    // The bar shows a menu through its menuAction, so both carry the same name.
    menu->menuAction()->setObjectName(QLatin1String(objectName));
    return menu;
}

QAction* MainMenu::addAction(QMenu* menu, const char* objectName, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

void MainMenu::applyWidth(int windowWidth) {
    // ViewRules sets the width threshold, and all five menus share a single visibility flag.
    const bool shown = ViewRules::fullMenuVisible(windowWidth);
    for (QMenu* menu : narrowHidden_)
        menu->menuAction()->setVisible(shown);
}
