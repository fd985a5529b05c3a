#pragma once

#include "app/settingspanel.h"
#include "core/mainsettings.h"
#include "files/model/openbytype.h"
#include "ui/workbench.h"

#include <QMainWindow>
#include <QSet>

#include <array>

class AboutPanel;
class FileOpener;
class HotkeyActions;
class Hotkeys;
class Screenshots;
class SettingsStore;
class SingleInstance;
class ChooserBar;
class DesktopTools;
class FilePanel;
class ImageViewerPanel;
class MainMenu;
class MediaPlayerPanel;
class MediaEngine;
class OnScreenKeyboard;
class Panel;
class QSplitter;
class QStackedWidget;
class QTimer;
class StatusBar;
class TextEditorPanel;
class TrayIcon;
class WebBrowserPanel;

// Hosts the file panel, the stack of the fourteen panels, the chooser bar, the menus, the tray icon and
// the status line; runs start-up and shut-down. Everything else lives in the panels.
class MainWindow final : public QMainWindow, public Workbench {
    Q_OBJECT
public:
    // Runs the start-up sequence; `engine` must outlive the window.
    MainWindow(const QString& programFolder, MediaEngine& engine, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Workbench
    QString programFolder() const override { return programFolder_; }
    void setStatusLine(const QString& text) override;
    QString statusLine() const override;
    void choosePanel(PanelId id) override;
    void showBalloon(const QString& title, const QString& text) override;
    QTimer* uiTick() override { return uiTick_; }
    void needTicks(QObject* client, bool needed) override;
    QWidget* window() override { return this; }

    // `PageIndex` 0..13 chooses that panel; any other value chooses none.
    void choosePanelByIndex(int index);
    // The current panel index; it starts as read from `PageIndex` and changes only by choosing a panel.
    int pageIndex() const { return pageIndex_; }
    Panel* panel(PanelId id) const { return panels_[size_t(id)]; }
    ChooserBar* chooserBar() const { return chooserBar_; }
    MainMenu* mainMenu() const { return menu_; }
    FilePanel* filePanel() const { return filePanel_; }
    TextEditorPanel* textEditor() const;
    DesktopTools* desktopTools() const { return desktopTools_; }
    const MainSettings& startSettings() const { return settings_; }
    FileOpener* fileOpener() const { return opener_; }
    Hotkeys* hotkeys() const { return hotkeys_; }
    // Once the deferred start-up step has run: opens `paths` (the command line's files) by their type,
    // then takes the files of later starts from `instance` (may be null) and raises the window for them.
    void openWhenStarted(const QStringList& paths, SingleInstance* instance);
    bool isStartedUp() const { return startedUp_; }

Q_SIGNALS:
    // The deferred start-up step has run: the stored panel is chosen and the playlist loaded.
    void startedUp();

public:
    void setChooserBarTop(bool top);
    void setTouchMode(bool touch);
    bool touchMode() const { return touch_; }
    void applyStyle(int number);
    void changeStyle();
    void toggleKeyboard();
    // Hands a file the user opened to the panel its type names.
    void openByType(const QString& path, OpenByType::Action action);

    // Shut-down without the question (SIGTERM, SIGINT). From then on no box waits for an answer:
    // failures are reported on stderr and as desktop notifications.
    void terminate();
    // The desktop session ends: the close handler runs, unattended as in terminate().
    void endSession();
    // The close handler: stops the timers and the engine, writes Settings.ini and the panels' files.
    // Runs at most once.
    void runCloseHandler();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void buildPanels();
    void connectMenu();
    void connectTray();
    void connectPanels();
    void connectBrowserHandOvers();
    void connectDesktopTools();
    void connectShell();
    void setGlobalHotkeys(bool on);
    void reportHotkeys();
    void tellAboutHotkeysOnce();
    void reportTaskbarProgress();

    // Start-up, in the order of the sequence; see mainwindow_session.cpp.
    void startUp();
    void startEngine();
    void applyStartSettings();
    void ensureFolder(const QString& path, const QString& created, const QString& failed);
    void deferredStart();
    MainSettings collectSettings() const;
    bool saveSettingsFile(const SettingsStore& store, bool atExit = false);
    // A settings file that is not settings text is moved aside and reported; returns the store to use.
    SettingsStore keepUnreadableSettingsAside(const SettingsStore& unreadable);

    void onColorChanged(SettingsPanel::ColorKey key, quint32 value);
    void toggleFilePanel();
    void defaultView();
    void setFullscreenView(bool on);
    void fileManagerView();
    void audioPlayerView();
    void scale(bool up);
    void setFilePanelWidth(int width);
    void applyPendingFilePanelWidth();
    void restoreFromTray();
    void centreForCurrentSize();
    void pinFullscreen();

    QString programFolder_;
    MediaEngine& engine_;
    MainSettings settings_;
    int pageIndex_ = 0;
    bool touch_ = false;
    bool terminating_ = false;
    bool closeHandlerDone_ = false;
    bool startedUp_ = false;
    bool engineStartPending_ = false; // until the window's first picture
    int pendingFilePanelWidth_ = 0;

    MainMenu* menu_ = nullptr;
    FilePanel* filePanel_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    ChooserBar* chooserBar_ = nullptr;
    QWidget* body_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    OnScreenKeyboard* keyboard_ = nullptr;
    TrayIcon* tray_ = nullptr;
    SettingsPanel* settingsPanel_ = nullptr;
    MediaPlayerPanel* mediaPanel_ = nullptr;
    ImageViewerPanel* imageViewer_ = nullptr;
    WebBrowserPanel* webBrowser_ = nullptr;
    AboutPanel* aboutPanel_ = nullptr;
    DesktopTools* desktopTools_ = nullptr;
    std::array<Panel*, kPanelCount> panels_{};
    QTimer* uiTick_ = nullptr; // `Timer1`
    QSet<QObject*> tickClients_;
    QTimer* deferred_ = nullptr;     // `Timer7`
    QTimer* taskbarTimer_ = nullptr; // `Timer2`
    FileOpener* opener_ = nullptr;
    Hotkeys* hotkeys_ = nullptr;
    HotkeyActions* hotkeyActions_ = nullptr;
    Screenshots* screenshots_ = nullptr;
    QStringList reportedTakenKeys_;
};
