// What reaches the program from outside its panels: global hotkeys, screenshots, dropped files, files
// given on the command line or by a second start.
#include "app/mainwindow.h"

#include "app/fileopener.h"
#include "app/hotkeyactions.h"
#include "app/mainmenu.h"
#include "app/screenshots.h"
#include "app/viewerkeys.h"
#include "core/settingsstore.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "media/mediaplayerpanel.h"
#include "platform/hotkeys.h"
#include "platform/singleinstance.h"
#include "text/drawnotespanel.h"
#include "text/texteditorpanel.h"

#include <QAction>
#include <QApplication>

void MainWindow::connectShell() {
    // The opener needs the file panel, the media panel and the image viewer already built.
    // Screenshots must exist before HotkeyActions, which takes them by reference.
    opener_ = new FileOpener(
        *this, *filePanel_, *mediaPanel_, *imageViewer_,
        [this](const QString& path, OpenByType::Action action) { openByType(path, action); }, this);
    opener_->acceptDropsOn(this);
    connect(opener_, &FileOpener::loadTextRequested, textEditor(), &TextEditorPanel::loadFile);

    // Both filters are installed on the application, so they see the events of every widget before
    // their targets do.
    qApp->installEventFilter(new ViewerKeys(*imageViewer_, *filePanel_->fileView(), this));
    qApp->installEventFilter(
        new DrawingWheel(*static_cast<DrawNotesPanel*>(panel(PanelId::DrawNotes)), this));

    screenshots_ = new Screenshots(
        *this, [this] { return settings_.screenshotFolder(programFolder_); }, this);
    connect(menu_->captureFullScreen, &QAction::triggered, this,
            [this] { screenshots_->setMode(Screenshots::Mode::FullScreen); });
    connect(menu_->captureActiveWindow, &QAction::triggered, this,
            [this] { screenshots_->setMode(Screenshots::Mode::ActiveWindow); });
    connect(menu_->screenshotFolder, &QAction::triggered, this,
            [this] { filePanel_->openFolder(settings_.screenshotFolder(programFolder_)); });
    connect(menu_->changeScreenshotFolder, &QAction::triggered, this, [this] {
        const QString folder = FilePanel::chooseFolderFor(this, settings_.screenshotFolder(programFolder_),
                                                          QStringLiteral("Select new directory"));
        // An empty result leaves the screenshot folder unchanged.
        if (!folder.isEmpty())
            settings_.screenshots = folder;
    });

    hotkeys_ = new Hotkeys(this);
    hotkeyActions_ = new HotkeyActions(*this, mediaPanel_->player(), *screenshots_, this);
    connect(hotkeys_, &Hotkeys::activated, hotkeyActions_, &HotkeyActions::run);
    connect(hotkeys_, &Hotkeys::takenChanged, this, &MainWindow::reportHotkeys);
    connect(hotkeys_, &Hotkeys::availabilityChanged, this, &MainWindow::reportHotkeys);
    // A desktop portal answers only later whether it gives the keys.
    connect(hotkeys_, &Hotkeys::availabilityChanged, this, &MainWindow::tellAboutHotkeysOnce);
    connect(settingsPanel_, &SettingsPanel::globalHotkeysToggled, this, &MainWindow::setGlobalHotkeys);
    reportHotkeys();
}

void MainWindow::setGlobalHotkeys(bool on) {
    if (on)
        hotkeys_->enable();
    else
        hotkeys_->disable();
    reportHotkeys();
}

void MainWindow::reportHotkeys() {
    // When hotkeys are unsupported, only the reason is shown. The status line and
    // reportedTakenKeys_ stay untouched.
    if (!hotkeys_->isSupported()) {
        settingsPanel_->setHotkeyStatus(hotkeys_->reason());
        return;
    }
    // Disabled hotkeys count as none taken, which clears the Settings panel's status.
    const QStringList taken = hotkeys_->isEnabled() ? hotkeys_->taken() : QStringList();
    const QString text = taken.isEmpty()
                             ? QString()
                             : QStringLiteral("Held by another program, so they do not work here: ") +
                                   taken.join(QStringLiteral(", "));
    settingsPanel_->setHotkeyStatus(text);
    // The status line says it once; the Settings panel keeps saying it.
    if (!text.isEmpty() && taken != reportedTakenKeys_)
        setStatusLine(QStringLiteral("Global hotkeys: ") + text);
    reportedTakenKeys_ = taken;
}

void MainWindow::tellAboutHotkeysOnce() {
    if (settings_.hotkeysNoticeShown || !startedUp_ || !hotkeys_->isSupported() || !hotkeys_->isEnabled())
        return;
    QStringList held;
    // `held` collects the keys of kAll that no other program holds. If all of them are held
    // elsewhere, the flag stays false, so the notice can still come later.
    for (Hotkeys::Key key : Hotkeys::kAll)
        if (!hotkeys_->taken().contains(Hotkeys::keyText(key)))
            held.append(Hotkeys::keyText(key));
    if (held.isEmpty())
        return;
    // They take these keys from every other program, which a user would not guess: said once, at once
    // recorded, so that a crash does not bring it back.
    settings_.hotkeysNoticeShown = true;
    showBalloon(QStringLiteral("Global hotkeys"),
                QStringLiteral("While Trevalon Player runs, %1 work for it in every program, and the other "
                               "programs no longer get them. To give them back, turn off \"Global hotkeys\" "
                               "in Settings.")
                    .arg(held.join(QStringLiteral(", "))));
    SettingsStore store = SettingsStore::open(programFolder_ + QStringLiteral("/Settings.ini"));
    // A file that cannot be read is not written, so it is not replaced by a store holding just
    // this key.
    if (store.readError().isEmpty() &&
        store.writeBool(QStringLiteral("Main"), QStringLiteral("HotkeysNoticeShown"), true))
        saveSettingsFile(store);
}

void MainWindow::openWhenStarted(const QStringList& paths, SingleInstance* instance) {
    // `paths` and `instance` are captured by value, since the function may run only after
    // start-up.
    const auto open = [this, paths, instance] {
        if (!paths.isEmpty())
            opener_->openGiven(paths);
        if (!instance)
            return;
        // These connections are made once per call: either at once or on the one emission that a
        // single-shot connection lets through.
        connect(instance, &SingleInstance::raiseRequested, this, &MainWindow::restoreFromTray);
        connect(instance, &SingleInstance::openRequested, opener_, &FileOpener::openGiven);
        // Delivery starts only after both connections exist, so no raise or open request arrives
        // before a receiver is connected.
        instance->startDelivering();
    };
    if (startedUp_)
        open();
    else
        connect(this, &MainWindow::startedUp, this, open, Qt::SingleShotConnection);
}
