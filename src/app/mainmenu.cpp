#include "app/mainmenu.h"

#include "core/viewrules.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar) {
    QMenu* scale = addMenu(bar, "Scale1", QStringLiteral("Scale "));
    scaleUp = addAction(scale, "ScaleUp1", QStringLiteral("++"));
    scaleDown = addAction(scale, "ScaleDown1", QStringLiteral("--"));

    QMenu* view = addMenu(bar, "View1", QStringLiteral("&View"));
    mainMenu = addAction(view, "HideMainMenu1", QStringLiteral("Main menu"));
    mainMenu->setCheckable(true);
    mainMenu->setChecked(true);
    filePanel = addAction(view, "FilePanel1", QStringLiteral("File panel"));
    filePanel->setCheckable(true);
    filePanel->setChecked(true);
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
    // Built by the issues of their tools; present so the menu has its final shape.
    for (QAction* later : {fileRenamer, pseudoConsole, cpuInfo})
        later->setEnabled(false);

    QMenu* style = addMenu(bar, "Style1", QStringLiteral("&Style"));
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
    changeStyle->setVisible(false);

    QMenu* magnifier = addMenu(bar, "MagnifyingGlass1", QStringLiteral("&Magnifying glass"));
    for (const auto& [name, text] :
         {std::pair{"On1", "On (ESC to turn it off)"}, std::pair{"Off1", "Off"}, std::pair{"Only1", "Only"},
          std::pair{"Magnification1", "Set magnification"}})
        addAction(magnifier, name, QLatin1String(text))->setEnabled(false);

    QMenu* screenshot = addMenu(bar, "TakeScreenshot1", QStringLiteral("&Take screenshot"));
    for (const auto& [name, text] :
         {std::pair{"CaptureFullScreen1", "Capture full screen (Ctrl+Z)"},
          std::pair{"CaptureActiveWindow1", "Capture active window (Ctrl+Z)"},
          std::pair{"GotoFolder1", "Go to folder"}, std::pair{"ChangeFolder1", "Change folder"}})
        addAction(screenshot, name, QLatin1String(text))->setEnabled(false);

    QMenu* snipping = addMenu(bar, "SnippingTool1", QStringLiteral("S&nipping tool"));
    for (const auto& [name, text] :
         {std::pair{"Snip1", "Snip! (right mouse button)"}, std::pair{"Color1", "Color"}})
        addAction(snipping, name, QLatin1String(text))->setEnabled(false);

    QMenu* shortcuts = addMenu(bar, "FastShortcuts1", QStringLiteral("Quick shortcuts"));
    for (const auto& [name, text] :
         {std::pair{"CSE1", "Task manager"}, std::pair{"WR", "Run.."}, std::pair{"WM", "Minimize all"},
          std::pair{"ScreenOrientationDefault1", "Screen orientation: Default"}})
        addAction(shortcuts, name, QLatin1String(text))->setEnabled(false);

    QMenu* language = addMenu(bar, "Language1", QStringLiteral("Language"));
    for (const auto& [name, text] : {std::pair{"English1", "English"}, std::pair{"Russian1", "Russian"},
                                     std::pair{"Spanish1", "Spanish"}})
        addAction(language, name, QLatin1String(text))->setEnabled(false);

    QMenu* help = addMenu(bar, "Help1", QStringLiteral("&Help"));
    about = addAction(help, "About1", QStringLiteral("About"));
    terms = addAction(help, "Terms1", QStringLiteral("Terms"));
    helpAndShortcuts = addAction(help, "Help2", QStringLiteral("Help and shortcuts"));
    helpAndShortcuts->setEnabled(false);

    touchToggle = bar->addAction(QStringLiteral("++"));
    touchToggle->setObjectName(QStringLiteral("TouchToggle1"));

    narrowHidden_ = {style, magnifier, screenshot, snipping, help};
}

QMenu* MainMenu::addMenu(QMenuBar* bar, const char* objectName, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(objectName));
    menu->menuAction()->setObjectName(QLatin1String(objectName));
    return menu;
}

QAction* MainMenu::addAction(QMenu* menu, const char* objectName, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

void MainMenu::applyWidth(int windowWidth) {
    const bool shown = ViewRules::fullMenuVisible(windowWidth);
    for (QMenu* menu : narrowHidden_)
        menu->menuAction()->setVisible(shown);
}

bool MainMenu::fullMenuShown() const {
    return narrowHidden_[0]->menuAction()->isVisible();
}
