// How the panels hand work to each other, and what the desktop sees of the player.
#include "app/mainwindow.h"

#include "app/desktoptools.h"
#include "files/filelistcursor.h"
#include "files/filepanel.h"
#include "files/model/openbytype.h"
#include "images/imageviewerpanel.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "platform/mpris.h"
#include "platform/playercontrol.h"
#include "platform/taskbarprogress.h"
#include "text/notespanel.h"
#include "text/tagcloudpanel.h"
#include "text/texteditorpanel.h"
#include "tools/clipboardpanel.h"
#include "web/internetfavoritespanel.h"
#include "web/webbrowserpanel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kTaskbarProgressMs = 1000;
} // namespace

// Needs the file, media, settings, image and browser members and the panels reached through
// panel() to exist already; each static_cast assumes panel(id) returns a panel of the matching
// type.
void MainWindow::connectPanels() {
    // The desktop's media keys and tools such as playerctl reach the player through MPRIS.
    auto* mpris = new Mpris(&mediaPanel_->playerControl(), this);
    connect(mpris, &Mpris::raiseRequested, this, &MainWindow::restoreFromTray);

    connect(filePanel_, &FilePanel::addToPlaylistRequested, mediaPanel_, &MediaPlayerPanel::addPaths);
    connect(filePanel_, &FilePanel::addFolderToPlaylistRequested, mediaPanel_, &MediaPlayerPanel::addFolder);
    connect(settingsPanel_, &SettingsPanel::hideFilesInfoChanged, filePanel_, &FilePanel::setHideFilesInfo);
    connect(filePanel_, &FilePanel::showPictureRequested, imageViewer_, &ImageViewerPanel::showPicture);
    connect(filePanel_, &FilePanel::randomImageRequested, imageViewer_, &ImageViewerPanel::randomImage);
    // The file list and the search window apply different OpenByType rules to the same path, but
    // both end in openByType.
    connect(filePanel_, &FilePanel::openFileRequested, this,
            [this](const QString& path) { openByType(path, OpenByType::forFileList(path)); });
    connect(filePanel_, &FilePanel::searchFileOpenRequested, this,
            [this](const QString& path) { openByType(path, OpenByType::forSearchWindow(path)); });
    connect(filePanel_, &FilePanel::openAsTextRequested, textEditor(), &TextEditorPanel::loadFile);
    // The tag cloud panel takes requests from both the text editor and the web browser.
    connect(textEditor(), &TextEditorPanel::tagCloudRequested,
            static_cast<TagCloudPanel*>(panel(PanelId::TagCloud)), &TagCloudPanel::cloudOf);
    connect(settingsPanel_, &SettingsPanel::browserAddressBarTopChanged, webBrowser_,
            &WebBrowserPanel::setToolbarTop);
    auto* favorites = static_cast<InternetFavoritesPanel*>(panel(PanelId::InternetFavorites));
    connect(favorites, &InternetFavoritesPanel::openInBrowserRequested, webBrowser_,
            &WebBrowserPanel::openInNewTab);
    connect(favorites, &InternetFavoritesPanel::showPageRequested, webBrowser_,
            &WebBrowserPanel::showFavoritesInHelpTab);
    connect(webBrowser_, &WebBrowserPanel::favoritesPageRequested, favorites,
            &InternetFavoritesPanel::showFavoritesPage);
    // Shown first: showing the panel reloads the favorites file, and the link waits for the user there.
    connect(webBrowser_, &WebBrowserPanel::addToFavoritesRequested, favorites,
            [this, favorites](const QString& address, const QString& title) {
                choosePanel(PanelId::InternetFavorites);
                favorites->offerLink(address, title);
            });
    connect(webBrowser_, &WebBrowserPanel::tagCloudRequested,
            static_cast<TagCloudPanel*>(panel(PanelId::TagCloud)), &TagCloudPanel::cloudOf);
    connectBrowserHandOvers();
    // Clipboard pictures arrive as images rather than paths, so they go to showImage, like the
    // snips wired in connectDesktopTools.
    connect(static_cast<ClipboardPanel*>(panel(PanelId::Clipboard)), &ClipboardPanel::pictureOpened,
            imageViewer_, &ImageViewerPanel::showImage);
    // The viewer steps through the file list itself, moving its cursor; the file panel owns the adapter.
    imageViewer_->setFileCursor(
        new FileListCursor(filePanel_->fileModel(), filePanel_->fileView(), filePanel_));

    // `Timer2`: the taskbar entry shows how far the current item has played, once a second while it plays.
    taskbarTimer_ = new QTimer(this);
    taskbarTimer_->setObjectName(QStringLiteral("Timer2"));
    taskbarTimer_->setInterval(kTaskbarProgressMs);
    connect(taskbarTimer_, &QTimer::timeout, this, &MainWindow::reportTaskbarProgress);
    PlayerControl& player = mediaPanel_->playerControl();
    // The player is captured by reference, so it must outlive the connection; the window as
    // context object ends the connection when the window is destroyed.
    connect(&player, &PlayerControl::statusChanged, this, [this, &player] {
        // The timer runs only while the status is Playing and the close handler has not run; any
        // other status stops it.
        if (player.status() == PlayerControl::Status::Playing && !closeHandlerDone_)
            taskbarTimer_->start();
        else
            taskbarTimer_->stop();
        // Reports once at each status change as well as on each tick, so the taskbar follows a
        // pause or stop at once instead of a second later.
        reportTaskbarProgress();
    });
}

// The caller has already chosen the action from the path. Within this switch, only Media and
// Playlist bring a panel to the front with choosePanel; the other cases hand the path straight to
// a panel or the desktop, and None does nothing.
void MainWindow::openByType(const QString& path, OpenByType::Action action) {
    switch (action) {
    case OpenByType::Action::None:
        return;
    case OpenByType::Action::Media:
        choosePanel(PanelId::MediaPlayer);
        mediaPanel_->playFile(path, -1);
        return;
    case OpenByType::Action::Playlist:
        choosePanel(PanelId::MediaPlayer);
        mediaPanel_->openListFile(path);
        return;
    case OpenByType::Action::Picture:
        imageViewer_->showPicture(path);
        return;
    case OpenByType::Action::Text:
        textEditor()->openFile(path);
        return;
    case OpenByType::Action::WebPage:
        webBrowser_->openHtmlFile(path);
        return;
    case OpenByType::Action::Shell:
        // A name that is not valid text comes as its file:// address already.
        QDesktopServices::openUrl(path.startsWith(QLatin1String("file://")) ? QUrl(path)
                                                                            : QUrl::fromLocalFile(path));
        return;
    }
}

// Called from connectPanels: addresses and web searches from the text editor and the notes panel
// both open in the browser.
void MainWindow::connectBrowserHandOvers() {
    connect(textEditor(), &TextEditorPanel::openInBrowserRequested, webBrowser_,
            &WebBrowserPanel::openInNewTab);
    connect(textEditor(), &TextEditorPanel::webSearchRequested, webBrowser_, &WebBrowserPanel::searchWeb);
    // ">> HTML" shows the browser but leaves whichever tab is in front there.
    connect(textEditor(), &TextEditorPanel::htmlPreviewRequested, this, [this](const QString& html) {
        choosePanel(PanelId::WebBrowser);
        webBrowser_->showHtmlInHelpTab(html);
    });
    auto* notes = static_cast<NotesPanel*>(panel(PanelId::Notes));
    connect(notes, &NotesPanel::openInBrowserRequested, webBrowser_, &WebBrowserPanel::openInNewTab);
    connect(notes, &NotesPanel::webSearchRequested, webBrowser_, &WebBrowserPanel::searchWeb);
}

TextEditorPanel* MainWindow::textEditor() const {
    // Assumes the TextEditor id always maps to a TextEditorPanel.
    return static_cast<TextEditorPanel*>(panel(PanelId::TextEditor));
}

// The hooks are lambdas that capture the window, so the paths are read each time DesktopTools
// calls them, not when they are wired.
void MainWindow::connectDesktopTools() {
    DesktopTools::Hooks hooks;
    hooks.defaultView = [this] { defaultView(); };
    hooks.pseudoConsolePaths = [this] {
        PseudoConsolePaths paths;
        paths.textFile = textEditor()->currentFile();
        paths.imageFile = imageViewer_->currentFile();
        paths.htmlFile = webBrowser_->currentHtmlFile();
        paths.mediaFile = mediaPanel_->player().currentFile();
        paths.programPath = QCoreApplication::applicationFilePath();
        paths.screenshots = settings_.screenshotFolder(programFolder_);
        return paths;
    };
    // Dereferences menu_, so the menu must be built before this runs; snipped images go to the
    // viewer as images.
    desktopTools_ = new DesktopTools(this, *menu_, std::move(hooks));
    connect(desktopTools_, &DesktopTools::snipped, imageViewer_, &ImageViewerPanel::showImage);
}

// Sends -1 when no track is loaded or the close handler has run. It sends 0 when the length is
// unknown, and otherwise the played share: 30 s into a 120 s track gives 30000000 / 120000000 =
// 0.25.
void MainWindow::reportTaskbarProgress() {
    const PlayerControl& player = mediaPanel_->playerControl();
    const PlayerControl::Track track = player.track();
    double fraction = -1.0;
    if (!track.path.isEmpty() && !closeHandlerDone_)
        fraction = track.lengthUs > 0 ? double(player.positionUs()) / double(track.lengthUs) : 0.0;
    TaskbarProgress::report(QApplication::desktopFileName(), fraction);
}
