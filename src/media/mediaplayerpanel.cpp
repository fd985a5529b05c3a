/*
 * Keeps a media player, its playlist model and the named playlists alive from construction, while
 * the panel's widgets are built only on first use through build(). Settings, colors and touch mode
 * that arrive earlier wait in fields until showPlayerState() applies them. Paths from other panels
 * go through addEntries(), which can leave out paths already held, then reports refused names and
 * what reading playlist files gave. Folder adds queue in pendingFolders_ and are scanned one at a
 * time on a worker thread. Batches return to the UI thread as queued calls tagged with
 * scanGeneration_, so a cancelled or superseded scan's results are dropped.
 */
#include "media/mediaplayerpanel.h"

#include "core/colorvalue.h"
#include "core/localpath.h"
#include "core/mainsettings.h"
#include "core/statustext.h"
#include "core/viewrules.h"
#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/folderscan.h"
#include "media/model/namedplaylists.h"
#include "media/model/playlistformats.h"
#include "media/model/playlistmodel.h"
#include "media/nowplayingview.h"
#include "media/playlistdelegate.h"
#include "media/playlistview.h"
#include "media/transportstrip.h"
#include "platform/mediaengine.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMetaMethod>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QVBoxLayout>

// playlistName_ starts as the main list's name until applySettings() replaces it.
MediaPlayerPanel::MediaPlayerPanel(Workbench& workbench, MediaEngine& engine, QWidget* parent)
    : Panel(PanelId::MediaPlayer, workbench, parent), engine_(engine),
      named_(std::make_unique<NamedPlaylists>(workbench.programFolder())),
      playlistName_(NamedPlaylists::mainName()) {
    // The model comes first because the player is given a reference to it.
    list_ = new PlaylistModel(this);
    player_ = new MediaPlayer(engine, *list_, workbench, this);
    player_->setDialogParent(workbench.window());
    // The window caption follows what plays even while the panel's controls are not built.
    connect(&engine_, &MediaEngine::stateChanged, this, &MediaPlayerPanel::onEngineState);
    // Resetting the shown time makes the next tick write the caption, even when the new file's
    // elapsed seconds equal the last ones shown.
    connect(player_, &MediaPlayer::started, this, [this] { shownElapsed_ = -1; });
    // A video needs the panel's picture area.
    connect(player_, &MediaPlayer::videoShown, this, &MediaPlayerPanel::showVideo);
    // Refused paths pile up across adds until reportRefusedPaths() shows and clears them.
    connect(list_, &PlaylistModel::pathsRefused, this,
            [this](const QStringList& paths) { refusedPaths_ += paths; });
}

void MediaPlayerPanel::build() {
    // Only line edits whose "info" property is true lose their frame and background.
    setStyleSheet(QStringLiteral("QLineEdit[info=\"true\"] { border: none; background: transparent; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 0);
    root->setSpacing(5);
    nowPlaying_ = new NowPlayingView(*player_, workbench());
    // The check runs each time it is called, so a connection made after building still turns web
    // search on.
    nowPlaying_->setWebSearchAvailable(
        [this] { return isSignalConnected(QMetaMethod::fromSignal(&MediaPlayerPanel::webSearchRequested)); });
    connect(nowPlaying_, &NowPlayingView::webSearchRequested, this, &MediaPlayerPanel::webSearchRequested);
    infoArea_ = new SidewaysScrollArea(nowPlaying_, this);
    infoArea_->setObjectName(QStringLiteral("PanelFileInfo"));
    playlistArea_ = new QWidget(this);
    playlistArea_->setObjectName(QStringLiteral("PlaylistArea"));
    // The strip's buttons and the context menu reach these widgets only when used, so building
    // them later is fine.
    buildPlaylistArea(playlistArea_);
    buildVideoPanel();
    strip_ = new TransportStrip(*player_, workbench(), makeStripButtons(), this);
    root->addWidget(infoArea_);
    // Both stretch equally; showVideo() keeps only one of them visible at a time.
    root->addWidget(playlistArea_, 1);
    root->addWidget(videoPanel_, 1);
    root->addWidget(strip_);
    buildContextMenu();

    connect(player_, &MediaPlayer::playedChanged, this, &MediaPlayerPanel::updateHistory);
    connect(player_, &MediaPlayer::optionsChanged, this, &MediaPlayerPanel::updateOptionActions);
    connect(list_, &PlaylistModel::countersChanged, this, [this] {
        countersLabel_->setText(list_->countersText());
        // Blocking keeps the refill from emitting the combo's change signals.
        const QSignalBlocker block(albumBox_);
        albumBox_->clear();
        albumBox_->addItems(list_->albums());
        // Index -1 leaves the "Albums" placeholder showing.
        albumBox_->setCurrentIndex(-1);
    });
    // Runs after the connections above so its countersChanged emission fills the labels and the
    // album box.
    showPlayerState();
    // Narrower than its rows allow, the panel is cut at the window's edge rather than squeezed into
    // overlapping controls. Built while showing, the areas are not shown yet: the width counts them.
    for (QWidget* area : {infoArea_, playlistArea_, static_cast<QWidget*>(strip_)})
        area->setVisible(true);
    // Example: rows needing 480 pixels make 480 the minimum width, so a narrower window cuts the
    // panel off.
    setMinimumWidth(layout()->minimumSize().width());
}

// What happened before the controls existed: the settings handed over, the loaded playlist and what
// plays.
void MediaPlayerPanel::showPlayerState() {
    nowPlaying_->setArtSide(artSide_);
    // An invalid color means none was set, and the default palette stays.
    if (textColor_.isValid()) {
        QPalette palette = view_->palette();
        palette.setColor(QPalette::Text, textColor_);
        view_->setPalette(palette);
        historyView_->setPalette(palette);
    }
    setTouchMode(touch_);
    listPlaylists();
    showPlaylistName();
    // Fills the counters and album box from whatever was loaded before the controls existed.
    Q_EMIT list_->countersChanged();
    updateHistory();
    if (scanRunning_)
        progressLabel_->setText(QStringLiteral("Adding files: %1").arg(scanFound_));
}

MediaPlayerPanel::~MediaPlayerPanel() {
    // Waits for any running worker before the members it uses go away.
    cancelScans();
}

PlayerControl& MediaPlayerPanel::playerControl() {
    return *player_;
}

// Public operations ------------------------------------------------------------------------------

void MediaPlayerPanel::addPaths(const QStringList& paths) {
    ensureBuilt();
    ListReading reading;
    addEntries(expandListFiles(paths, reading), false, reading);
}

void MediaPlayerPanel::reportRefusedPaths() {
    if (refusedPaths_.isEmpty())
        return;
    // Only the first five names are listed; with 8 refused the text says 8 and names 5.
    const qsizetype shown = qMin<qsizetype>(refusedPaths_.size(), 5);
    QString text =
        QStringLiteral("%1 file(s) were not added to the playlist: a playlist file holds each name "
                       "as one line of text, so a name that holds a line break or is not valid "
                       "text cannot be stored in it. A double click in the file list still "
                       "plays such a file.")
            .arg(refusedPaths_.size());
    for (qsizetype i = 0; i < shown; ++i) {
        const QString& path = refusedPaths_.at(i);
        text +=
            QStringLiteral("\n\"%1\" (%2)")
                .arg(LocalPath::shown(path), PlaylistModel::refusalOf(path) == PlaylistModel::Refusal::NotText
                                                 ? QStringLiteral("its name is not valid text")
                                                 : QStringLiteral("its name holds a line break"));
    }
    // Cleared before the dialog opens, so each refused path is reported once.
    refusedPaths_.clear();
    Dialogs::warning(workbench().window(), text);
}

void MediaPlayerPanel::addFolder(const QString& folder) {
    // Built first because startNextScan() writes to progressLabel_.
    ensureBuilt();
    if (folder.isEmpty())
        return;
    pendingFolders_.append({folder, false});
    // With a scan already running, this folder starts when the queue reaches it.
    if (!scanRunning_)
        startNextScan();
}

namespace {

QSet<QString> pathsOf(const PlaylistModel& list) {
    QSet<QString> paths;
    paths.reserve(list.count());
    for (const PlaylistModel::Entry& e : list.entries())
        paths.insert(e.text);
    return paths;
}

// The paths of `paths` that `held` does not have yet, each once; they join `held`.
QStringList leaveOutHeld(const QStringList& paths, QSet<QString>& held) {
    QStringList fresh;
    for (const QString& p : paths) {
        // Paths repeated inside `paths` are dropped too, since each joins `held` when first seen:
        // ["a","b","a"] with held {b} gives ["a"] and held {a,b}.
        if (!held.contains(p)) {
            held.insert(p);
            fresh.append(p);
        }
    }
    return fresh;
}

} // namespace

void MediaPlayerPanel::addPathsOnce(const QStringList& paths) {
    ensureBuilt();
    ListReading reading;
    addEntries(expandListFiles(paths, reading), true, reading);
}

void MediaPlayerPanel::addEntries(const QStringList& paths, bool once, const ListReading& reading) {
    // The count before the add lets the status line report only what this call added.
    const int before = list_->fileCount();
    if (once) {
        // The set comes from the list as it is now, so duplicates among `paths` themselves are
        // also left out.
        QSet<QString> held = pathsOf(*list_);
        list_->addPaths(leaveOutHeld(paths, held));
    } else {
        list_->addPaths(paths);
    }
    reportRefusedPaths();
    if (!reading.failures.isEmpty())
        Dialogs::warning(workbench().window(), reading.failures.join(u'\n'));
    // A status line is written only when playlist files of other players were read.
    if (reading.names.isEmpty())
        return;
    // An Import is filled just to reuse its wording for the skipped counts.
    PlaylistFormats::Import skipped;
    skipped.remote = reading.remote;
    skipped.unreadable = reading.unreadable;
    QString text = QStringLiteral("%1 file(s) added to the playlist from %2")
                       .arg(list_->fileCount() - before)
                       .arg(reading.names.join(QStringLiteral(", ")));
    if (const QString left = skipped.skippedText(); !left.isEmpty())
        text += QStringLiteral("; ") + left;
    workbench().setStatusLine(text);
}

void MediaPlayerPanel::addFolderOnce(const QString& folder) {
    ensureBuilt();
    if (folder.isEmpty())
        return;
    pendingFolders_.append({folder, true});
    if (!scanRunning_)
        startNextScan();
}

void MediaPlayerPanel::startNextScan() {
    // The queue is empty: the whole series of scans ends, the add is finished and the refusals are
    // reported once for all folders.
    if (pendingFolders_.isEmpty()) {
        scanRunning_ = false;
        held_.clear();
        progressLabel_->clear();
        list_->finishAdd();
        reportRefusedPaths();
        Q_EMIT folderAdded();
        return;
    }
    scanRunning_ = true;
    const PendingFolder next = pendingFolders_.takeFirst();
    const QString& folder = next.folder;
    const bool once = next.once;
    // The snapshot is taken when this folder starts, so files added by earlier folders in the
    // queue count as held.
    held_ = once ? pathsOf(*list_) : QSet<QString>();
    // Each queued call below compares against this value; bumping it elsewhere turns them into
    // no-ops.
    const quint64 generation = ++scanGeneration_;
    // Reset before the worker starts, since a previous cancel left it true.
    cancelScan_ = false;
    progressLabel_->setText(QStringLiteral("Adding files..."));
    // The worker touches neither list_ nor held_; it hands each batch to the panel's thread, where
    // all changes happen.
    scan_ = QtConcurrent::run([this, folder, generation, once] {
        FolderScan::scan(
            folder,
            [this, generation, once](QStringList&& batch) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, once, batch = std::move(batch)] {
                        if (generation != scanGeneration_)
                            return;
                        scanFound_ += batch.size();
                        // With `once`, leaveOutHeld() also adds each batch to held_, so a file
                        // found twice by the scan is added once.
                        list_->appendFiltered(once ? leaveOutHeld(batch, held_) : batch);
                        progressLabel_->setText(QStringLiteral("Adding files: %1").arg(scanFound_));
                    },
                    Qt::QueuedConnection);
            },
            &cancelScan_);
        // Queued after every batch of this scan, so the next folder starts only after they have
        // all been handled.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == scanGeneration_)
                    startNextScan();
            },
            Qt::QueuedConnection);
    });
}

void MediaPlayerPanel::cancelScans() {
    pendingFolders_.clear();
    // The flag stops the worker, and the bumped generation voids the batches and completion call
    // already queued.
    cancelScan_ = true;
    ++scanGeneration_;
    // Blocks until the worker returns, so it cannot post after this point.
    scan_.waitForFinished();
    if (scanRunning_) {
        scanRunning_ = false;
        scanFound_ = 0;
        if (progressLabel_)
            progressLabel_->clear();
        // What arrived before the cancel stays in the playlist.
        list_->finishAdd();
        reportRefusedPaths();
        Q_EMIT folderAdded();
    }
}

void MediaPlayerPanel::playFile(const QString& path, int index) {
    // Built first so the panel's views exist when the player starts.
    ensureBuilt();
    player_->playFile(path, index);
}

// Panel hooks ------------------------------------------------------------------------------------

void MediaPlayerPanel::chosen() {
    // Another panel may have written the status line meanwhile. A vanished file leaves it as it is.
    const QString status = StatusText::withLastChange(player_->currentFile());
    // An empty text leaves the status line as it is.
    if (!status.isEmpty())
        workbench().setStatusLine(status);
}

void MediaPlayerPanel::applySettings(const MainSettings& s) {
    player_->setVolumeLevel(s.volume);
    // Only the mode comes from the settings; random and repeat keep the player's current values.
    player_->setOptions(PlayOrder::modeFromSetting(s.playOrder), player_->order().random,
                        player_->order().repeat);
    playlistName_ = s.playlist.isEmpty() ? NamedPlaylists::mainName() : s.playlist;
    if (!NamedPlaylists::nameProblem(playlistName_).isEmpty())
        playlistName_ = NamedPlaylists::mainName(); // a hand-edited name must not lead outside the folder
    // Clamped to 50..1000 pixels: a stored 20 becomes 50, 4000 becomes 1000.
    artSide_ = qBound(50, s.albumArt, 1000);
    // Before building, the values wait in their fields for showPlayerState().
    if (isBuilt()) {
        showPlaylistName();
        nowPlaying_->setArtSide(artSide_);
    }
}

void MediaPlayerPanel::storeSettings(MainSettings& s) const {
    s.volume = player_->storedVolume();
    s.playOrder = int(player_->order().mode);
    s.playlist = playlistName_;
    // The stored position belongs to the stored list: keep it while that list is not shown whole.
    s.playlistSelectedIndex =
        playlistWhole_ ? player_->selectedIndex() : named_->storedPosition(playlistName_);
    // The view's side may have been changed in use; before building the stored field is written
    // back.
    s.albumArt = nowPlaying_ ? nowPlaying_->artSide() : artSide_;
}

void MediaPlayerPanel::applyColors(const MainSettings& s) {
    // Kept so showPlayerState() can apply it once the views exist.
    textColor_ = ColorValue::toQColor(s.mediaPlayerTextColor);
    if (!isBuilt())
        return;
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Text, textColor_);
    view_->setPalette(palette);
    historyView_->setPalette(palette);
}

void MediaPlayerPanel::deferredStart() {
    listPlaylists();
    loadPlaylist();
}

void MediaPlayerPanel::shutDown() {
    // Scans stop first so no batch reaches the list after the final save.
    cancelScans();
    disconnect(workbench().uiTick(), &QTimer::timeout, this, &MediaPlayerPanel::onTick);
    workbench().needTicks(this, false);
    ticking_ = false;
    saveCurrentPlaylist(SaveOccasion::Exit);
}

void MediaPlayerPanel::setTouchMode(bool touch) {
    // Stored so showPlayerState() applies it when the views are built.
    touch_ = touch;
    if (!isBuilt())
        return;
    const ViewRules::TouchMetrics metrics = ViewRules::touchMetrics(touch);
    QFont font = view_->font();
    font.setPointSize(metrics.playlistFont);
    view_->setFont(font);
    historyView_->setFont(font);
    setPlaylistRowHeight(metrics.playlistRow);
}

void MediaPlayerPanel::rowsFollowFonts() {
    if (!isBuilt())
        return;
    // The row height is derived from the view's current font size.
    setPlaylistRowHeight(ViewRules::playlistRowForFont(view_->font().pointSize()));
}

void MediaPlayerPanel::setPlaylistRowHeight(int height) {
    delegate_->setRowHeight(height);
    // Uniform row sizes are cached; the delegate's notice makes the view lay out again.
    Q_EMIT delegate_->sizeHintChanged(list_->index(0));
}
