#pragma once

#include "ui/panel.h"

#include <QColor>
#include <QFuture>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <memory>

class MediaEngine;
class MediaPlayer;
class NamedPlaylists;
class NowPlayingView;
class PlayerControl;
class PlaylistDelegate;
class PlaylistModel;
class PlaylistView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStringListModel;
class QToolButton;
class TransportStrip;

// The media player: the playlist with its named playlists, the information area (a NowPlayingView) and
// the control strip (a TransportStrip). Other panels reach it through addPaths(), addFolder() and playFile().
// The player, its playlist and the named playlists exist from the start, so the desktop's media controls, the
// hotkeys and the stored playlist work before the panel's controls are built on its first showing.
class MediaPlayerPanel final : public Panel {
    Q_OBJECT
public:
    MediaPlayerPanel(Workbench& workbench, MediaEngine& engine, QWidget* parent = nullptr);
    ~MediaPlayerPanel() override;

    // Appends the files in order, then refreshes the playlist. A playlist of another player (M3U, M3U8,
    // PLS, XSPF) adds its local entries in its place; the status line counts what was added and skipped.
    void addPaths(const QStringList& paths);
    // Appends every file below `folder` (recursive), scanning off the UI thread; the window stays usable.
    void addFolder(const QString& folder);
    // The same, leaving out every file the playlist already holds (files given to the program again).
    void addPathsOnce(const QStringList& paths);
    void addFolderOnce(const QString& folder);
    // A playlist of another player opened by the user: its entries join the playlist once, and the first
    // of them plays.
    void openListFile(const QString& path);
    // Writes the playlist's files as M3U8 or XSPF, by the extension chosen in the save dialog.
    void exportPlaylist();
    // Plays `path`; `index` is its playlist entry or -1 for a file from outside the playlist.
    void playFile(const QString& path, int index);
    // What the desktop's media controls and the hotkeys drive.
    PlayerControl& playerControl();
    MediaPlayer& player() { return *player_; }
    PlaylistModel& playlist() { return *list_; }

    QString playlistName() const { return playlistName_; }
    bool isAddingFolder() const { return scanRunning_; }

    // Named playlists.
    void listPlaylists();
    void loadPlaylist();
    void switchPlaylist(const QString& name);
    void createPlaylist();
    void deletePlaylist();

    // Panel
    void chosen() override;
    void applySettings(const MainSettings& settings) override;
    void storeSettings(MainSettings& settings) const override;
    void applyColors(const MainSettings& settings) override;
    void deferredStart() override;
    void shutDown() override;
    void setTouchMode(bool touch) override;
    void rowsFollowFonts() override;

Q_SIGNALS:
    // "Find on Internet" on an information field.
    void webSearchRequested(const QString& text);
    // A folder scan ended (also when cancelled).
    void folderAdded();

protected:
    void build() override;

private:
    void showPlayerState();
    void showPlaylistName();
    void setPlaylistRowHeight(int height);
    void buildPlaylistArea(QWidget* area);
    // The panel's own buttons in the control strip: playlist operations and what the panel shows.
    QList<QToolButton*> makeStripButtons();
    void buildContextMenu();
    void buildVideoPanel();
    void showVideo(bool video);

    void onTick();
    void onEngineState();
    void updateHistory();
    void updateOptionActions();

    // Writes the list to its file only when it shows that file whole; true when there was nothing to
    // write or it was written. Before another list is shown its position is stored too; a failure says
    // what stays in the player, at exit what stays on disk.
    enum class SaveOccasion { ListChange, Exit };
    bool saveCurrentPlaylist(SaveOccasion occasion);
    void reportRefusedPaths();
    // What reading playlists of other players gave, for the status line.
    struct ListReading {
        QStringList names;
        qsizetype remote = 0;
        qsizetype unreadable = 0;
        QStringList failures;
    };
    // `paths` with each playlist file replaced by its entries.
    QStringList expandListFiles(const QStringList& paths, ListReading& reading);
    void addEntries(const QStringList& paths, bool once, const ListReading& reading);
    void loadPlaylistFile(bool clearWhenMissing);
    void cancelScans();
    void startNextScan();

    void removeSelected();
    void clearPlaylist();
    void removeBrokenLinks();
    void moveEntry(int from, int to);
    void search(int step);
    void openSelected(int how);
    void showShortcutHelp();

    MediaEngine& engine_;
    PlaylistModel* list_ = nullptr;
    MediaPlayer* player_ = nullptr;
    std::unique_ptr<NamedPlaylists> named_;
    QString playlistName_;
    // True once the list shows its file whole (or a list that has no file yet). Until the deferred
    // start-up step has loaded it, or when the file could not be read whole, the file is never
    // written over: that would lose the entries that are not shown.
    bool playlistWhole_ = false;
    QStringList refusedPaths_;

    // Information area: the now-playing view in a row that scrolls sideways in a narrow window.
    QWidget* infoArea_ = nullptr;
    NowPlayingView* nowPlaying_ = nullptr;
    int artSide_ = 210; // until the view exists
    QColor textColor_;
    bool touch_ = false;

    // Playlist area
    QWidget* playlistArea_ = nullptr;
    PlaylistView* view_ = nullptr;
    PlaylistDelegate* delegate_ = nullptr;
    QListView* historyView_ = nullptr;
    QStringListModel* history_ = nullptr;
    QComboBox* chooser_ = nullptr;
    QLabel* playlistLabel_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QComboBox* albumBox_ = nullptr;
    QLabel* countersLabel_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QMenu* contextMenu_ = nullptr;

    // Video panel: in place of the information and playlist areas while a video plays.
    QWidget* videoPanel_ = nullptr;
    bool videoOutputTried_ = false; // the engine's picture is asked for once, at the first video
    QMenu* videoMenu_ = nullptr;

    TransportStrip* strip_ = nullptr;
    // The play order in the playlist's menu.
    QAction* orderActions_[3] = {};
    QAction* randomAction_ = nullptr;

    // The window caption follows what plays, also while the panel is not shown.
    bool ticking_ = false;
    qint64 shownElapsed_ = -1;

    // Folder scans run one at a time on a worker thread.
    struct PendingFolder {
        QString folder;
        bool once = false; // leaving out the files the playlist holds
    };
    QList<PendingFolder> pendingFolders_;
    QSet<QString> held_; // while a scan that leaves them out runs: the playlist's paths
    bool scanRunning_ = false;
    quint64 scanGeneration_ = 0;
    qint64 scanFound_ = 0;
    std::atomic_bool cancelScan_{false};
    QFuture<void> scan_;
};
