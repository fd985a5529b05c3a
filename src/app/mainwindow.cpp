/*
 * Builds the main window and connects its parts. The constructor makes two timers, the menu, the
 * layout and the panels, wires the menu, the tray and the panels, runs startUp and schedules
 * deferredStart one second later. needTicks keeps a set of clients, and uiTick_ calls
 * pinFullscreen every 16 ms while the set is not empty. choosePanel shows a panel in the stack,
 * builds it on first use and runs its hooks. The destructor hides the window and detaches the tick
 * clients before the panels go.
 */
#include "app/mainwindow.h"

#include "app/aboutpanel.h"
#include "app/chooserbar.h"
#include "app/mainmenu.h"
#include "app/onscreenkeyboard.h"
#include "app/panelarea.h"
#include "app/statusbar.h"
#include "app/trayicon.h"
#include "core/colorvalue.h"
#include "core/viewrules.h"
#include "files/favoritefolderswindow.h"
#include "files/filepanel.h"
#include "files/renamerwindow.h"
#include "files/searchwindow.h"
#include "games/gamespanel.h"
#include "images/gallerypanel.h"
#include "images/imageviewerpanel.h"
#include "media/mediaplayerpanel.h"
#include "text/drawnotespanel.h"
#include "text/notespanel.h"
#include "text/tagcloudpanel.h"
#include "text/texteditorpanel.h"
#include "tools/calculatorpanel.h"
#include "tools/clipboardpanel.h"
#include "ui/dialogs.h"
#include "ui/hintnames.h"
#include "web/internetfavoritespanel.h"
#include "web/webbrowserpanel.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// About 62 ticks a second.
constexpr int kUiTickMs = 16;
constexpr int kDeferredStartMs = 1000;
} // namespace

MainWindow::MainWindow(const QString& programFolder, MediaEngine& engine, QWidget* parent)
    : QMainWindow(parent), programFolder_(programFolder), engine_(engine) {
    // The icons live in a static library, so its resources must be pulled in by name.
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Trevalon Player"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    setMinimumWidth(ViewRules::kMinimumWindowWidth);
    HintNames::install();

    // uiTick_ is not started here; needTicks starts and stops it.
    uiTick_ = new QTimer(this);
    uiTick_->setObjectName(QStringLiteral("Timer1"));
    uiTick_->setInterval(kUiTickMs);
    connect(uiTick_, &QTimer::timeout, this, &MainWindow::pinFullscreen);
    // Single-shot and started at the end of the constructor, so deferredStart runs once, one
    // second after construction.
    deferred_ = new QTimer(this);
    deferred_->setObjectName(QStringLiteral("Timer7"));
    deferred_->setSingleShot(true);
    deferred_->setInterval(kDeferredStartMs);
    connect(deferred_, &QTimer::timeout, this, &MainWindow::deferredStart);

    menu_ = new MainMenu(menuBar());
    // buildLayout must come first, because it creates stack_ and filePanel_, which buildPanels and
    // the window makers use.
    buildLayout();
    buildPanels();
    // The renamer's visibility drives the menu's tick, so closing the window unticks "File
    // renamer".
    filePanel_->setRenamerWindowMaker([this] {
        auto* renamer = new RenamerWindow(this);
        connect(renamer, &RenamerWindow::visibilityChanged, menu_->fileRenamer, &QAction::setChecked);
        return renamer;
    });
    filePanel_->setSearchWindowMaker([this] { return new SearchWindow(this); });
    filePanel_->setFavoritesWindowMaker([this] { return new FavoriteFoldersWindow(programFolder_, this); });
    // The tray must exist before connectTray connects to it.
    tray_ = new TrayIcon(this);
    connectMenu();
    connectTray();
    connectPanels();
    connectDesktopTools();
    connectShell();
    startUp();
    deferred_->start();
}

MainWindow::~MainWindow() {
    // Panels hidden by the window's own teardown would call back into members already destroyed.
    hide();
    // The panels die after this window's members; their last needTicks must not reach a dead set.
    for (QObject* client : std::as_const(tickClients_))
        disconnect(client, &QObject::destroyed, this, nullptr);
    tickClients_.clear();
}

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    body_ = new QWidget(central);
    auto* grid = new QGridLayout(body_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    splitter_ = new QSplitter(Qt::Horizontal, body_);
    splitter_->setHandleWidth(2);
    splitter_->setChildrenCollapsible(false);
    // The window has no minimum height: below the panels' own heights they are cut off at the bottom.
    splitter_->setMinimumHeight(1);
    // The file panel is splitter index 0 and the panel area index 1; the stretch below goes to
    // index 1.
    filePanel_ = new FilePanel(*this, splitter_);
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("PanelStack"));
    splitter_->addWidget(filePanel_);
    splitter_->addWidget(new PanelArea(stack_, splitter_));
    // On resize only the panel area grows or shrinks, so the file panel keeps its width.
    splitter_->setStretchFactor(1, 1);
    chooserBar_ = new ChooserBar(body_);
    grid->addWidget(splitter_, 1, 0);
    // The chooser bar sits to the right of the splitter, and only row 1 and column 0 stretch.
    grid->addWidget(chooserBar_, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    keyboard_ = new OnScreenKeyboard(central);
    statusBar_ = new StatusBar(central);
    column->addWidget(body_, 1);
    column->addWidget(keyboard_);
    column->addWidget(statusBar_);
    setCentralWidget(central);

    connect(chooserBar_, &ChooserBar::panelPressed, this, &MainWindow::choosePanel);
    connect(chooserBar_, &ChooserBar::toggleClicked, this,
            [this] { setChooserBarTop(!chooserBar_->isTop()); });
    connect(statusBar_, &StatusBar::keyboardToggled, this, &MainWindow::toggleKeyboard);
}

void MainWindow::buildPanels() {
    settingsPanel_ = new SettingsPanel(*this);
    aboutPanel_ = new AboutPanel(*this);
    mediaPanel_ = new MediaPlayerPanel(*this, engine_);
    imageViewer_ = new ImageViewerPanel(*this);
    webBrowser_ = new WebBrowserPanel(*this);
    // The array holds kPanelCount entries, 14 here, so every slot needs a panel; their order does
    // not matter, because panels_ is indexed by id().
    const std::array<Panel*, kPanelCount> panels{
        mediaPanel_,
        imageViewer_,
        new GalleryPanel(*this),
        new TextEditorPanel(*this),
        new NotesPanel(*this),
        new DrawNotesPanel(*this),
        webBrowser_,
        new InternetFavoritesPanel(*this),
        settingsPanel_,
        new CalculatorPanel(*this),
        new ClipboardPanel(*this),
        new TagCloudPanel(*this),
        new GamesPanel(*this),
        aboutPanel_,
    };
    for (Panel* p : panels) {
        panels_[size_t(p->id())] = p;
        stack_->addWidget(p);
    }
    // No page is current until choosePanel runs.
    stack_->setCurrentIndex(-1);
    connect(settingsPanel_, &SettingsPanel::colorChanged, this, &MainWindow::onColorChanged);
}

void MainWindow::connectMenu() {
    connect(menu_->scaleUp, &QAction::triggered, this, [this] { scale(true); });
    connect(menu_->scaleDown, &QAction::triggered, this, [this] { scale(false); });
    // "Main menu" stays ticked and does nothing.
    connect(menu_->mainMenu, &QAction::triggered, menu_->mainMenu,
            [this] { menu_->mainMenu->setChecked(true); });
    connect(menu_->filePanel, &QAction::triggered, this, &MainWindow::toggleFilePanel);
    connect(menu_->fileRenamer, &QAction::triggered, this,
            [this](bool shown) { filePanel_->renamerWindow()->setVisible(shown); });
    connect(menu_->defaultView, &QAction::triggered, this, &MainWindow::defaultView);
    // toggled also fires when the tick is set in code, so setting it elsewhere switches the view
    // as well.
    connect(menu_->fullscreen, &QAction::toggled, this, &MainWindow::setFullscreenView);
    connect(menu_->fileManager, &QAction::triggered, this, &MainWindow::fileManagerView);
    connect(menu_->audioPlayer, &QAction::triggered, this, &MainWindow::audioPlayerView);
    connect(menu_->touch, &QAction::toggled, this, &MainWindow::setTouchMode);
    // touchToggle goes through the touch action, so its tick and setTouchMode stay in step.
    connect(menu_->touchToggle, &QAction::triggered, menu_->touch, &QAction::toggle);
    for (int i = 0; i < 4; ++i)
        connect(menu_->styles[size_t(i)], &QAction::triggered, this, [this, i] { applyStyle(i + 1); });
    connect(menu_->changeStyle, &QAction::triggered, this, &MainWindow::changeStyle);
    connect(menu_->about, &QAction::triggered, this, [this] {
        choosePanel(PanelId::About);
        aboutPanel_->showInfoBox();
    });
    connect(menu_->terms, &QAction::triggered, aboutPanel_, &AboutPanel::showTerms);
    connect(menu_->helpAndShortcuts, &QAction::triggered, webBrowser_, &WebBrowserPanel::showHelpPage);
    connect(aboutPanel_, &AboutPanel::helpRequested, menu_->helpAndShortcuts, &QAction::trigger);
    connect(menu_->helpAndShortcuts, &QAction::enabledChanged, aboutPanel_, &AboutPanel::setHelpAvailable);
    // enabledChanged reports only later changes, so the current state is copied once here.
    aboutPanel_->setHelpAvailable(menu_->helpAndShortcuts->isEnabled());
}

void MainWindow::connectTray() {
    // The window is restored before the panel is chosen.
    connect(tray_, &TrayIcon::panelRequested, this, [this](PanelId id) {
        restoreFromTray();
        choosePanel(id);
    });
    connect(tray_, &TrayIcon::restoreRequested, this, &MainWindow::restoreFromTray);
    // Exit goes through close, so the window's close handling runs.
    connect(tray_, &TrayIcon::exitRequested, this, &QWidget::close);
}

void MainWindow::needTicks(QObject* client, bool needed) {
    // Once the close handler has run, requests are ignored and the timer is left as it is.
    if (closeHandlerDone_)
        return;
    // A client already in the set is not added again, so each client is connected to destroyed at
    // most once.
    if (needed && !tickClients_.contains(client)) {
        tickClients_.insert(client);
        // A client that is destroyed removes itself through this same method.
        connect(client, &QObject::destroyed, this, [this, client] { needTicks(client, false); });
    } else if (!needed && tickClients_.remove(client)) {
        disconnect(client, &QObject::destroyed, this, nullptr);
    }
    // With two clients the timer runs; after one leaves it keeps running, and after the last
    // leaves it stops.
    if (tickClients_.isEmpty())
        uiTick_->stop();
    else if (!uiTick_->isActive())
        uiTick_->start();
}

void MainWindow::setStatusLine(const QString& text) {
    statusBar_->setText(text);
}

QString MainWindow::statusLine() const {
    return statusBar_->text();
}

void MainWindow::showBalloon(const QString& title, const QString& text) {
    tray_->showBalloon(title, text);
}

void MainWindow::choosePanel(PanelId id) {
    pageIndex_ = static_cast<int>(id);
    Panel* p = panel(id);
    // The panel is made current before it is built, and it is built before chosen and
    // orderTabsByReading run.
    stack_->setCurrentWidget(p);
    // Built before its hooks run, also while the window itself is not shown yet.
    p->ensureBuilt();
    chooserBar_->setChecked(id);
    p->chosen();
    p->orderTabsByReading();
}

void MainWindow::choosePanelByIndex(int index) {
    // An index outside the valid panel range is ignored.
    if (isValidPanelIndex(index))
        choosePanel(static_cast<PanelId>(index));
}
