#include "media/mediaplayerpanel.h"

#include "core/colorvalue.h"
#include "core/mainsettings.h"
#include "core/statustext.h"
#include "core/viewrules.h"
#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/albumart.h"
#include "media/model/folderscan.h"
#include "media/model/mediatime.h"
#include "media/model/namedplaylists.h"
#include "media/model/playlistmodel.h"
#include "media/playlistdelegate.h"
#include "media/playlistview.h"
#include "platform/mediaengine.h"
#include "ui/dialogs.h"
#include "ui/openwithdialog.h"
#include "ui/toolbutton.h"
#include "ui/workbench.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QStringListModel>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

MediaPlayerPanel::MediaPlayerPanel(Workbench& workbench, MediaEngine& engine, QWidget* parent)
    : Panel(PanelId::MediaPlayer, workbench, parent), engine_(engine),
      named_(std::make_unique<NamedPlaylists>(workbench.programFolder())),
      playlistName_(NamedPlaylists::mainName()) {
    list_ = new PlaylistModel(this);
    player_ = new MediaPlayer(engine, *list_, workbench, this);
    player_->setDialogParent(workbench.window());
    setStyleSheet(QStringLiteral("QLineEdit[info=\"true\"] { border: none; background: transparent; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 0);
    root->setSpacing(5);
    auto* info = new QWidget;
    buildInfoArea(info);
    infoArea_ = new SidewaysScrollArea(info, this);
    infoArea_->setObjectName(QStringLiteral("PanelFileInfo"));
    playlistArea_ = new QWidget(this);
    playlistArea_->setObjectName(QStringLiteral("PlaylistArea"));
    buildPlaylistArea(playlistArea_);
    buildVideoPanel();
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("ControlStrip"));
    buildControlStrip(strip);
    root->addWidget(infoArea_);
    root->addWidget(playlistArea_, 1);
    root->addWidget(videoPanel_, 1);
    root->addWidget(strip);
    buildContextMenu();

    connect(player_, &MediaPlayer::started, this, &MediaPlayerPanel::onStarted);
    connect(player_, &MediaPlayer::artChanged, this, &MediaPlayerPanel::showArt);
    connect(player_, &MediaPlayer::playedChanged, this, &MediaPlayerPanel::updatePlayedLabels);
    connect(player_, &MediaPlayer::optionsChanged, this, &MediaPlayerPanel::updateOptionControls);
    connect(player_, &MediaPlayer::volumeLevelChanged, this, &MediaPlayerPanel::updateVolumeGauge);
    connect(player_, &MediaPlayer::soundOnChanged, soundOnBox_, &QCheckBox::setChecked);
    connect(player_, &MediaPlayer::videoShown, this, &MediaPlayerPanel::showVideo);
    connect(&engine_, &MediaEngine::stateChanged, this, &MediaPlayerPanel::onEngineState);
    connect(list_, &PlaylistModel::countersChanged, this, [this] {
        countersLabel_->setText(list_->countersText());
        const QSignalBlocker block(albumBox_);
        albumBox_->clear();
        albumBox_->addItems(list_->albums());
        albumBox_->setCurrentIndex(-1);
    });
    connect(list_, &PlaylistModel::pathsRefused, this,
            [this](const QStringList& paths) { refusedPaths_ += paths; });
    updateVolumeGauge(player_->volumeLevel());
    setTouchMode(false);
    // Narrower than its rows allow, the panel is cut at the window's edge rather than squeezed into
    // overlapping controls.
    setMinimumWidth(layout()->minimumSize().width());
}

MediaPlayerPanel::~MediaPlayerPanel() {
    cancelScans();
}

PlayerControl& MediaPlayerPanel::playerControl() {
    return *player_;
}

// Public operations ------------------------------------------------------------------------------

void MediaPlayerPanel::addPaths(const QStringList& paths) {
    list_->addPaths(paths);
    reportRefusedPaths();
}

void MediaPlayerPanel::reportRefusedPaths() {
    if (refusedPaths_.isEmpty())
        return;
    const qsizetype shown = qMin<qsizetype>(refusedPaths_.size(), 5);
    QString text = QStringLiteral("%1 file(s) were not added to the playlist: a name that holds a line break "
                                  "cannot be stored in a playlist file.")
                       .arg(refusedPaths_.size());
    for (qsizetype i = 0; i < shown; ++i)
        text += QStringLiteral("\n\"%1\"").arg(refusedPaths_.at(i));
    refusedPaths_.clear();
    Dialogs::warning(workbench().window(), text);
}

void MediaPlayerPanel::addFolder(const QString& folder) {
    if (folder.isEmpty())
        return;
    pendingFolders_.append(folder);
    if (!scanRunning_)
        startNextScan();
}

void MediaPlayerPanel::startNextScan() {
    if (pendingFolders_.isEmpty()) {
        scanRunning_ = false;
        progressLabel_->clear();
        list_->finishAdd();
        reportRefusedPaths();
        Q_EMIT folderAdded();
        return;
    }
    scanRunning_ = true;
    const QString folder = pendingFolders_.takeFirst();
    const quint64 generation = ++scanGeneration_;
    cancelScan_ = false;
    progressLabel_->setText(QStringLiteral("Adding files..."));
    scan_ = QtConcurrent::run([this, folder, generation] {
        FolderScan::scan(
            folder,
            [this, generation](QStringList&& batch) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, batch = std::move(batch)] {
                        if (generation != scanGeneration_)
                            return;
                        scanFound_ += batch.size();
                        list_->appendFiltered(batch);
                        progressLabel_->setText(QStringLiteral("Adding files: %1").arg(scanFound_));
                    },
                    Qt::QueuedConnection);
            },
            &cancelScan_);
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
    cancelScan_ = true;
    ++scanGeneration_;
    scan_.waitForFinished();
    if (scanRunning_) {
        scanRunning_ = false;
        scanFound_ = 0;
        if (progressLabel_)
            progressLabel_->clear();
        list_->finishAdd();
        reportRefusedPaths();
        Q_EMIT folderAdded();
    }
}

void MediaPlayerPanel::playFile(const QString& path, int index) {
    player_->playFile(path, index);
}

bool MediaPlayerPanel::eventFilter(QObject* watched, QEvent* event) {
    // A click on "Last played:" selects the entry that was played last.
    if (watched == lastPlayedLabel_ && event->type() == QEvent::MouseButtonRelease) {
        const int last = player_->order().lastPlayedIndex();
        if (last >= 0 && last < list_->count())
            player_->select(last);
    }
    return Panel::eventFilter(watched, event);
}

// Playback display -------------------------------------------------------------------------------

void MediaPlayerPanel::onEngineState() {
    // The tick runs only while something plays: a stopped or paused player costs nothing.
    const bool playing = engine_.state() == MediaEngine::State::Playing;
    if (playing == ticking_)
        return;
    ticking_ = playing;
    workbench().needTicks(this, playing);
    if (playing) {
        connect(workbench().uiTick(), &QTimer::timeout, this, &MediaPlayerPanel::onTick,
                Qt::UniqueConnection);
    } else {
        disconnect(workbench().uiTick(), &QTimer::timeout, this, &MediaPlayerPanel::onTick);
        drawnElapsed_ = -1;
        onTick(); // show where it stopped
        levels_.reset();
        meters_->setLevels(0, 0);
    }
}

void MediaPlayerPanel::onTick() {
    using Engine = ExtensionKey::Engine;
    const Engine kind = player_->playingEngine();
    if (player_->currentFile().isEmpty() || kind == Engine::None)
        return;
    const double position = engine_.position();
    const qint64 elapsed = kind == Engine::Video ? qint64(position) : MediaTime::roundSeconds(position);
    const qint64 total = player_->totalSeconds();
    if (elapsed != shownElapsed_) {
        shownElapsed_ = elapsed;
        workbench().window()->setWindowTitle(player_->currentFile() + QStringLiteral(" - ") +
                                             MediaTime::text(elapsed) + u'/' + MediaTime::text(total));
    }
    // Nothing is drawn that nobody sees.
    if (!isVisible() || window()->isMinimized())
        return;
    if (elapsed != drawnElapsed_) {
        drawnElapsed_ = elapsed;
        progress_->setValue(elapsed);
        timeLabel_->setText(MediaTime::display(elapsed, total));
    }
    if (kind != Engine::Video) {
        const auto level = engine_.levels();
        levels_.step(level ? std::optional(std::pair{level->left, level->right}) : std::nullopt);
        meters_->setLevels(levels_.left, levels_.right);
    }
}

void MediaPlayerPanel::onStarted() {
    shownElapsed_ = -1;
    drawnElapsed_ = -1;
    progress_->setMaximum(player_->totalSeconds());
    progress_->setValue(0);
    timeLabel_->setText(MediaTime::display(0, player_->totalSeconds()));
    bitrateLabel_->setText(player_->bitrateText());
    if (player_->playingEngine() == ExtensionKey::Engine::Audio) {
        const MediaTags& t = player_->tags();
        artistField_->setText(t.artist);
        titleField_->setText(t.title);
        albumField_->setText(t.album);
        yearField_->setText(t.year);
        genreField_->setText(t.genre);
        commentField_->setText(t.comment);
        for (QLineEdit* e : {artistField_, titleField_, albumField_, yearField_, genreField_, commentField_})
            e->setCursorPosition(0);
    }
}

void MediaPlayerPanel::showArt() {
    const QImage art = AlbumArt::fitted(player_->art(), QSize(artSide_, artSide_));
    artLabel_->setPixmap(QPixmap::fromImage(art));
}

void MediaPlayerPanel::setArtSide(int side) {
    artSide_ = qBound(50, side, 1000);
    artLabel_->setFixedSize(artSide_, artSide_);
    artLabel_->setToolTip(QStringLiteral("%1x%2").arg(artSide_).arg(artSide_));
    if (infoArea_)
        infoArea_->updateGeometry(); // its height follows the art
    if (!player_->art().isNull())
        showArt();
}

void MediaPlayerPanel::updatePlayedLabels() {
    const PlayOrder& order = player_->order();
    if (order.lastPlayedIndex() < 0)
        return;
    lastPlayedLabel_->setText(QStringLiteral("Last played: %1 (\u2116%2)")
                                  .arg(order.lastPlayedText())
                                  .arg(order.lastPlayedIndex()));
    filesPlayedLabel_->setText(QStringLiteral("Total files played: %1").arg(order.filesPlayed()));
    if (history_->rowCount() < order.history().size()) {
        const int at = history_->rowCount();
        history_->insertRows(at, int(order.history().size()) - at);
        for (int i = at; i < order.history().size(); ++i)
            history_->setData(history_->index(i), order.history().at(i));
    }
}

void MediaPlayerPanel::updateOptionControls() {
    const PlayOrder& order = player_->order();
    const int mode = int(order.mode) - 1;
    for (int i = 0; i < 3; ++i) {
        if (orderButtons_[i])
            orderButtons_[i]->setChecked(i == mode);
        if (orderActions_[i])
            orderActions_[i]->setChecked(i == mode);
    }
    if (randomBox_)
        randomBox_->setChecked(order.random);
    if (randomAction_)
        randomAction_->setChecked(order.random);
    if (repeatBox_)
        repeatBox_->setChecked(order.repeat);
}

void MediaPlayerPanel::updateVolumeGauge(int volume) {
    volumeGauge_->setValue(qint64(volume) * 100 / MediaPlayer::kMaxVolume);
}

void MediaPlayerPanel::showShortcutHelp() {
    Dialogs::information(
        workbench().window(),
        QStringList{QStringLiteral("Media Player Shortcuts:"),
                    QStringLiteral("Ctrl+P             -     PAUSE/RESUME playback"),
                    QStringLiteral("Ctrl+N             -     Play NEXT file in playlist"),
                    QStringLiteral("Ctrl+B             -     Play PREVIOUS file in playlist"),
                    QStringLiteral("Ctrl+1             -     Play FIRST file in playlist"),
                    QStringLiteral("Ctrl+S             -     STOP playback"),
                    QStringLiteral("Ctrl+D             -     START playback"),
                    QStringLiteral("Ctrl+Plus        -     Volume UP"),
                    QStringLiteral("Ctrl+Minus    -     Volume DOWN"),
                    QStringLiteral("Album Art      -     Place an image to your music folder")}
            .join(u'\n'));
}

// Entry operations -------------------------------------------------------------------------------

void MediaPlayerPanel::removeSelected() {
    QList<int> rows;
    for (const QModelIndex& index : player_->selection()->selectedIndexes())
        rows.append(index.row());
    list_->removeRowsAt(rows);
}

void MediaPlayerPanel::clearPlaylist() {
    if (!Dialogs::confirm(workbench().window(), QStringLiteral("Clear playlist?")))
        return;
    cancelScans();
    list_->clear();
}

void MediaPlayerPanel::removeBrokenLinks() {
    if (player_->selectedIndex() < 0)
        return;
    list_->removeMissing([](const QString& path) { return QFileInfo::exists(path); });
}

void MediaPlayerPanel::moveEntry(int from, int to) {
    if (!list_->moveEntry(from, to)) {
        Dialogs::information(workbench().window(), QStringLiteral("This item cannot be moved"));
        return;
    }
    player_->select(to);
}

void MediaPlayerPanel::search(int step) {
    const int selected = player_->selectedIndex();
    const int start = step > 0 ? selected + 1 : (selected < 0 ? list_->count() - 1 : selected - 1);
    const int hit = list_->find(searchBox_->text(), start, step);
    if (hit >= 0)
        player_->select(hit);
}

void MediaPlayerPanel::openSelected(int how) {
    const int selected = player_->selectedIndex();
    if (selected < 0 || list_->isEndMarker(selected))
        return;
    const QString path = list_->text(selected);
    switch (how) {
    case 0:
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        break;
    case 1:
        OpenWithDialog::showFor(workbench().window(), path);
        break;
    case 2:
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        break;
    }
}

// Panel hooks ------------------------------------------------------------------------------------

void MediaPlayerPanel::chosen() {
    // Another panel may have written the status line meanwhile. A vanished file leaves it as it is.
    const QString status = StatusText::withLastChange(player_->currentFile());
    if (!status.isEmpty())
        workbench().setStatusLine(status);
}

void MediaPlayerPanel::applySettings(const MainSettings& s) {
    player_->setVolumeLevel(s.volume);
    player_->setOptions(PlayOrder::modeFromSetting(s.playOrder), player_->order().random,
                        player_->order().repeat);
    updateOptionControls();
    playlistName_ = s.playlist.isEmpty() ? NamedPlaylists::mainName() : s.playlist;
    if (!NamedPlaylists::nameProblem(playlistName_).isEmpty())
        playlistName_ = NamedPlaylists::mainName(); // a hand-edited name must not lead outside the folder
    playlistLabel_->setText(QStringLiteral("Playlist: ") + playlistName_);
    setArtSide(s.albumArt);
}

void MediaPlayerPanel::storeSettings(MainSettings& s) const {
    s.volume = player_->storedVolume();
    s.playOrder = int(player_->order().mode);
    s.playlist = playlistName_;
    // The stored position belongs to the stored list: keep it while that list is not shown whole.
    s.playlistSelectedIndex =
        playlistWhole_ ? player_->selectedIndex() : named_->storedPosition(playlistName_);
    s.albumArt = artSide_;
}

void MediaPlayerPanel::applyColors(const MainSettings& s) {
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Text, ColorValue::toQColor(s.mediaPlayerTextColor));
    view_->setPalette(palette);
    historyView_->setPalette(palette);
}

void MediaPlayerPanel::deferredStart() {
    listPlaylists();
    loadPlaylist();
}

void MediaPlayerPanel::shutDown() {
    cancelScans();
    disconnect(workbench().uiTick(), &QTimer::timeout, this, &MediaPlayerPanel::onTick);
    workbench().needTicks(this, false);
    ticking_ = false;
    saveCurrentPlaylist(false);
}

void MediaPlayerPanel::setTouchMode(bool touch) {
    const ViewRules::TouchMetrics metrics = ViewRules::touchMetrics(touch);
    QFont font = view_->font();
    font.setPointSize(metrics.playlistFont);
    view_->setFont(font);
    historyView_->setFont(font);
    setPlaylistRowHeight(metrics.playlistRow);
}

void MediaPlayerPanel::rowsFollowFonts() {
    setPlaylistRowHeight(ViewRules::playlistRowForFont(view_->font().pointSize()));
}

void MediaPlayerPanel::setPlaylistRowHeight(int height) {
    delegate_->setRowHeight(height);
    // Uniform row sizes are cached; the delegate's notice makes the view lay out again.
    Q_EMIT delegate_->sizeHintChanged(list_->index(0));
}
