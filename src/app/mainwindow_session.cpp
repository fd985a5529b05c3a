// Start-up and shut-down of the main window.
#include "app/aboutpanel.h"
#include "app/chooserbar.h"
#include "app/mainmenu.h"
#include "app/mainwindow.h"
#include "app/trayicon.h"
#include "core/colorvalue.h"
#include "core/settingsstore.h"
#include "files/filepanel.h"
#include "platform/mediaengine.h"
#include "platform/notifier.h"
#include "ui/dialogs.h"
#include "web/webbrowserpanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

namespace {

// Settings.ini sits directly in the program folder. Start-up and the close handler open it by this
// path.
QString settingsPath(const QString& programFolder) {
    return programFolder + QStringLiteral("/Settings.ini");
}

// While the program ends unattended, what would be a message box goes to stderr and the desktop's
// notifications, and the exit goes on.
void reportUnattended(const Dialogs::Request& request) {
    // Only boxes that merely report something pass through here. Any other kind, such as a
    // confirmation, is not reported by this function.
    if (request.kind != Dialogs::Kind::Information && request.kind != Dialogs::Kind::Warning &&
        request.kind != Dialogs::Kind::Error)
        return;
    // The text goes to stderr first and unquoted, then to a desktop notification, with 2000 as the
    // wait bound for the notification.
    qCritical().noquote() << request.text;
    Notifier::notifyErrorAndWait(QApplication::applicationDisplayName(), request.caption, request.text, 2000);
}

} // namespace

// The flag is set before the window is first shown, so that showEvent() installs the filter and
// the first expose later starts the engine.
void MainWindow::startUp() {
    // The engine's library is large: it loads right after the first picture of the window.
    engineStartPending_ = true;
    centreForCurrentSize();
    tray_->show();
    // This width holds only briefly: applyStartSettings() below sets the splitter from the stored
    // width and clears any pending width.
    setFilePanelWidth(220);

    SettingsStore store = SettingsStore::open(settingsPath(programFolder_));
    // Text that is not settings text takes precedence over a read error. That file is moved aside
    // and a fresh store is opened. After a read error the start only reports and goes on with the
    // store as it is.
    if (!store.notSettingsText().isEmpty())
        store = keepUnreadableSettingsAside(store);
    else if (!store.readError().isEmpty())
        Dialogs::error(nullptr,
                       QStringLiteral("Could not read the settings file \"%1\": %2\nThe program starts "
                                      "with default settings and leaves the file as it is.")
                           .arg(QDir::toNativeSeparators(store.path()), store.readError()));
    settings_ = MainSettings::read(store, programFolder_);
    applyStartSettings();

    ensureFolder(settings_.screenshotFolder(programFolder_),
                 QStringLiteral("Screenshots folder has been created."),
                 QStringLiteral("Could not create screenshots folder."));
    ensureFolder(programFolder_ + QStringLiteral("/Playlists"),
                 QStringLiteral("Playlists folder has been created."),
                 QStringLiteral("Could not create playlists folder."));
    // Only a store read without error is written back, so a file that could not be read is not
    // overwritten at start.
    if (store.readError().isEmpty())
        saveSettingsFile(store);
}

// If the move fails, the unreadable store comes back unchanged. Otherwise the same path is opened
// afresh, after the file was moved to `kept`.
SettingsStore MainWindow::keepUnreadableSettingsAside(const SettingsStore& unreadable) {
    const QString path = QDir::toNativeSeparators(unreadable.path());
    QString error;
    const QString kept = SettingsStore::keepAside(unreadable.path(), &error);
    // An empty returned path means the move failed, and `error` then holds the reason.
    if (kept.isEmpty()) {
        Dialogs::error(nullptr, QStringLiteral("The settings file \"%1\" is not a settings file (%2), and it "
                                               "could not be moved aside: %3\nThe program starts with "
                                               "default settings and leaves the file as it is.")
                                    .arg(path, unreadable.notSettingsText(), error));
        return unreadable;
    }
    Dialogs::error(nullptr, QStringLiteral("The settings file \"%1\" is not a settings file (%2). It is kept "
                                           "as \"%3\", and the program starts with default settings.")
                                .arg(path, unreadable.notSettingsText(), QDir::toNativeSeparators(kept)));
    return SettingsStore::open(unreadable.path());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The filter goes on the native window, which may not exist yet. The handle check covers that
    // case.
    if (engineStartPending_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // isExposed() is checked as well, because an expose event also arrives when a window stops
    // being visible.
    if (engineStartPending_ && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // Queued: the window draws itself on this event, before the engine loads.
        engineStartPending_ = false;
        // The flag is cleared and the filter removed before queuing, so a second expose cannot
        // start the engine twice.
        windowHandle()->removeEventFilter(this);
        // A zero-time single shot runs after the current event is handled, so the first picture is
        // drawn before startEngine() blocks on loading.
        QTimer::singleShot(0, this, &MainWindow::startEngine);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::startEngine() {
    if (engine_.start())
        return;
    if (engine_.wrongLibraryVersion()) {
        Dialogs::error(nullptr, QStringLiteral("An incorrect version of libmpv was loaded"));
        // _Exit skips exit handlers and the close handler, so nothing of this run, Settings.ini
        // included, is written.
        std::_Exit(EXIT_FAILURE); // at once: nothing of this run is saved
    }
    const int code = engine_.lastErrorCode();
    // Any other failure is only reported, and the program goes on without a started engine.
    Dialogs::error(nullptr, QStringLiteral("Error initializing audio\n(Error code: %1)").arg(code));
}

void MainWindow::applyStartSettings() {
    const MainSettings& s = settings_;
    pageIndex_ = s.pageIndex;
    resize(s.programWidth, s.programHeight);
    // Example: a 1050 wide window with a 220 file panel gives sizes {220, 830}. qMax keeps the
    // second size at 0 when the stored panel is wider than the window.
    splitter_->setSizes({s.filePanelWidth, qMax(0, s.programWidth - s.filePanelWidth)});
    // Drops a width queued earlier, such as the 220 from startUp(), so resizeEvent() does not put
    // it back over the stored width.
    pendingFilePanelWidth_ = 0;
    centreForCurrentSize();
    filePanel_->applySettings(s);
    // Every slot of panels_ is dereferenced here, so all panels must already be built.
    for (Panel* p : panels_) {
        p->applySettings(s);
        p->applyColors(s);
    }
    chooserBar_->setBackground(ColorValue::toQColor(s.controlPanelColor));
    // The stored panel is on screen from the first picture on, so it is the only one built at start;
    // the deferred step chooses it.
    if (isValidPanelIndex(s.pageIndex))
        stack_->setCurrentWidget(panel(static_cast<PanelId>(s.pageIndex)));
    // The flag adds the maximized state to the current window state; it does not make the window
    // full screen.
    if (s.startFullscreen())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::ensureFolder(const QString& path, const QString& created, const QString& failed) {
    // An existing folder gives no message. A missing one gives either the "created" box or the
    // "failed" box.
    if (QDir(path).exists())
        return;
    if (QDir().mkpath(path))
        Dialogs::information(nullptr, created);
    else
        Dialogs::error(nullptr, failed);
}

// `atExit` changes only the wording of the failure box. The return value tells whether the store
// was saved.
bool MainWindow::saveSettingsFile(const SettingsStore& store, bool atExit) {
    QString reason;
    if (store.save(&reason))
        return true;
    const QString kept = atExit ? QStringLiteral("The file on disk keeps the settings it held before; the "
                                                 "settings changed in this session are not kept.")
                                : QStringLiteral("The program goes on; changed settings are kept only "
                                                 "until it ends.");
    Dialogs::error(this, QStringLiteral("Could not save the settings file \"%1\": %2\n%3")
                             .arg(QDir::toNativeSeparators(store.path()), reason, kept));
    return false;
}

void MainWindow::deferredStart() {
    filePanel_->deferredStart();
    changeStyle();
    // The style is applied before the stored panel is chosen, and every panel's deferred step runs
    // after that.
    choosePanelByIndex(settings_.pageIndex);
    if (settings_.mainPanelTop)
        setChooserBarTop(true);
    for (Panel* p : panels_)
        p->deferredStart();
    // On the first day of a month the program's web page opens in one more browser tab.
    if (QDate::currentDate().day() == 1)
        webBrowser_->openInNewTab(QLatin1String(AboutPanel::kWebAddress));
    // startedUp_ is set before tellAboutHotkeysOnce(), which returns early while it is false. The
    // signal comes last, so the waiting openers of openWhenStarted() find everything ready.
    startedUp_ = true;
    tellAboutHotkeysOnce();
    Q_EMIT startedUp();
}

MainSettings MainWindow::collectSettings() const {
    MainSettings s = settings_;
    // For a maximized or full-screen window, normalGeometry() gives the size it restores to, so
    // that size is stored instead of the screen's.
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    s.programHeight = size.height();
    s.programWidth = size.width();
    s.filePanelWidth =
        filePanel_->isVisible() ? splitter_->sizes().value(0, s.filePanelWidth) : s.filePanelWidth;
    s.pageIndex = pageIndex_;
    s.mainPanelTop = chooserBar_->isTop();
    filePanel_->storeSettings(s);
    for (Panel* p : panels_)
        p->storeSettings(s);
    return s;
}

void MainWindow::runCloseHandler() {
    if (closeHandlerDone_)
        return;
    // The flag is set first, so a later closeEvent() after endSession() does not run this again.
    closeHandlerDone_ = true;
    // All three timers stop before the engine shuts down, so no tick or deferred start runs during
    // the rest of shut-down.
    uiTick_->stop();
    deferred_->stop();
    taskbarTimer_->stop();
    engine_.shutDown();

    // The file is read anew and only the written keys change. write() returns the entries it
    // refused, and the warning below names them.
    SettingsStore store = SettingsStore::open(settingsPath(programFolder_));
    const QStringList refused = collectSettings().write(store);
    if (!refused.isEmpty())
        Dialogs::warning(this, QStringLiteral("Not saved, because a settings file line cannot hold a line "
                                              "break (the old values are kept):\n") +
                                   refused.join(u'\n'));
    // The panels shut down only after collectSettings() has read their state.
    for (Panel* p : panels_)
        p->shutDown();
    saveSettingsFile(store, true);
    tray_->hide();
    reportTaskbarProgress();
}

void MainWindow::terminate() {
    terminating_ = true;
    Dialogs::setUnattended(reportUnattended);
    const auto attended = qScopeGuard([] { Dialogs::setUnattended({}); });
    // close() delivers closeEvent() synchronously, so the close handler runs unattended, and the
    // guard restores attended boxes afterwards.
    close();
}

void MainWindow::endSession() {
    Dialogs::setUnattended(reportUnattended);
    const auto attended = qScopeGuard([] { Dialogs::setUnattended({}); });
    // No close event and no quit here: the window stays, and a later close finds the handler done
    // and skips the question.
    runCloseHandler();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The question is asked only for a user's close before the handler has run. After terminate()
    // or endSession() the close goes straight through.
    if (!terminating_ && !closeHandlerDone_ && !Dialogs::confirm(this, QStringLiteral("Exit program?"))) {
        event->ignore();
        return;
    }
    runCloseHandler();
    event->accept();
    // Quits the application even if other top-level windows are still open.
    QCoreApplication::quit();
}
