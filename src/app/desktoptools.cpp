/*
 * Wires the desktop tools' menu actions to handlers that act outside the panels. The magnifier
 * window is made once in the constructor and deleted in the destructor; the snip overlay is
 * tracked by a QPointer, which snip checks to refuse a second overlay while one exists. Snipping
 * hides the main window, waits kStepAsideMs, grabs the primary screen and restores the window on
 * every outcome. The CPU information is read on a worker thread and shown when its future
 * finishes.
 */
#include "app/desktoptools.h"

#include "app/magnifierwindow.h"
#include "app/mainmenu.h"
#include "app/snipoverlay.h"
#include "platform/desktopshell.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QWidget>

namespace {
// Long enough for the window manager to take the main window off the screen before it is copied.
constexpr int kStepAsideMs = 350;
} // namespace

DesktopTools::DesktopTools(QWidget* mainWindow, MainMenu& menu, Hooks hooks)
    : QObject(mainWindow), mainWindow_(mainWindow), menu_(menu), hooks_(std::move(hooks)),
      magnifier_(new MagnifierWindow(mainWindow)) {
    // magnifierOnly hides the main window; it comes back when the magnifier stops. With
    // mainWindow_ as context the connection goes if the window is destroyed first.
    connect(magnifier_, &MagnifierWindow::stopped, mainWindow_, [this] {
        mainWindow_->show();
        mainWindow_->raise();
    });
    connect(menu_.magnifierOn, &QAction::triggered, this, &DesktopTools::magnifierOn);
    connect(menu_.magnifierOff, &QAction::triggered, this, &DesktopTools::magnifierOff);
    connect(menu_.magnifierOnly, &QAction::triggered, this, &DesktopTools::magnifierOnly);
    connect(menu_.magnification, &QAction::triggered, this, &DesktopTools::setMagnification);
    connect(menu_.snip, &QAction::triggered, this, &DesktopTools::snip);
    connect(menu_.snipColor, &QAction::triggered, this, &DesktopTools::chooseSnipColor);
    connect(menu_.pseudoConsole, &QAction::triggered, this, &DesktopTools::showPseudoConsole);
    connect(menu_.cpuInfo, &QAction::triggered, this, &DesktopTools::showCpuInfo);

    connect(menu_.shortcutsMenu, &QMenu::aboutToShow, this, &DesktopTools::updateShortcutItems);
    connect(menu_.taskManager, &QAction::triggered, this, [] { DesktopShell::openTaskManager(); });
    connect(menu_.runDialog, &QAction::triggered, this, [] { DesktopShell::openRunDialog(); });
    connect(menu_.minimizeAll, &QAction::triggered, this, [] { DesktopShell::showDesktop(); });
    // Each of the four orientation items passes its index as the number of turns.
    for (int turns = 0; turns < 4; ++turns)
        connect(menu_.orientation[size_t(turns)], &QAction::triggered, this,
                [turns] { DesktopShell::setScreenOrientation(turns); });
}

DesktopTools::~DesktopTools() {
    // Deleting a null QPointer is a no-op, so this holds whether or not a snip is under way.
    delete magnifier_;
    delete snipOverlay_;
}

void DesktopTools::magnifierOn() {
    magnifier_->start();
}

void DesktopTools::magnifierOff() {
    magnifier_->stop();
}

void DesktopTools::magnifierOnly() {
    magnifierOn();
    mainWindow_->hide();
}

void DesktopTools::setMagnification() {
    QString text = magnifier_->magnificationText();
    // The text is written back only when the dialog reports acceptance.
    if (Dialogs::input(mainWindow_, QStringLiteral("Magnification"), QStringLiteral("Magnification: "), text))
        magnifier_->setMagnificationText(text);
}

void DesktopTools::snip() {
    if (snipOverlay_)
        return;
    mainWindow_->hide();
    // The screen is copied only after the delay, once the main window is off the screen.
    QTimer::singleShot(kStepAsideMs, this, &DesktopTools::startSnipOverlay);
}

void DesktopTools::startSnipOverlay() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 grabs the whole screen; without a primary screen the pixmap stays null and the
    // window is restored at once.
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    auto restore = [this] {
        if (hooks_.defaultView)
            hooks_.defaultView();
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    };
    if (shot.isNull()) {
        restore();
        return;
    }
    // Made without a parent, so it is a top-level window of its own.
    snipOverlay_ = new SnipOverlay(shot, snipColor_);
    connect(snipOverlay_, &SnipOverlay::cancelled, this, restore);
    connect(snipOverlay_, &SnipOverlay::snipped, this, [this, restore](const QImage& picture) {
        // The main window is back before the picture is handed on.
        restore();
        Q_EMIT snipped(picture);
    });
    snipOverlay_->setGeometry(screen->geometry());
    snipOverlay_->showFullScreen();
    snipOverlay_->activateWindow();
    snipOverlay_->setFocus();
}

void DesktopTools::chooseSnipColor() {
    // The dialog's colour is kept even when it is cancelled, as the menu item has always done.
    QColor color = snipColor_;
    Dialogs::chooseColor(mainWindow_, color);
    snipColor_ = color;
}

void DesktopTools::showCpuInfo() {
    if (cpuInfoRunning_)
        return;
    // Stays set until the worker's result arrives, so repeated clicks start no second read.
    cpuInfoRunning_ = true;
    auto* watcher = new QFutureWatcher<SystemInfo>(this);
    connect(watcher, &QFutureWatcher<SystemInfo>::finished, this, [this, watcher] {
        watcher->deleteLater();
        cpuInfoRunning_ = false;
        // The watcher is only scheduled for deletion, so reading its result here is still valid.
        SystemInfo info = watcher->result();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            info.screen = screen->size() * screen->devicePixelRatio();
        const QString text = info.message();
        Q_EMIT cpuInfoReady(text);
        Dialogs::information(mainWindow_, text);
    });
    // SystemInfo::read runs on the global thread pool; finished arrives on this object's thread.
    watcher->setFuture(QtConcurrent::run([] { return SystemInfo::read(); }));
}

void DesktopTools::showPseudoConsole() {
    const PseudoConsolePaths paths =
        hooks_.pseudoConsolePaths ? hooks_.pseudoConsolePaths() : PseudoConsolePaths{};
    Dialogs::information(mainWindow_, paths.message());
}

void DesktopTools::updateShortcutItems() {
    const auto offer = [](QAction* action, bool offered, const QString& missing) {
        action->setEnabled(offered);
        // An offered item's tooltip is cleared, so a reason from an earlier opening does not
        // linger.
        action->setToolTip(offered ? QString() : missing);
    };
    offer(menu_.taskManager, DesktopShell::hasTaskManager(),
          QStringLiteral("No task manager is installed on this desktop"));
    offer(menu_.runDialog, DesktopShell::hasRunDialog(), QStringLiteral("This desktop offers no run dialog"));
    offer(menu_.minimizeAll, DesktopShell::canShowDesktop(),
          QStringLiteral("The window manager cannot show the desktop"));
}
