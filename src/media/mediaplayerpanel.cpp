#include "media/mediaplayerpanel.h"

#include "app/dialogs.h"
#include "app/model/colorvalue.h"
#include "app/model/mainsettings.h"
#include "app/openwithdialog.h"
#include "app/toolbutton.h"
#include "app/workbench.h"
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

namespace {

constexpr int kNormalFont = 10;
constexpr int kNormalRow = 21;
constexpr int kTouchFont = 12;
constexpr int kTouchRow = 30;

QToolButton* makeButton(QWidget* parent, const QString& text, const QString& hint, const char* objectName,
                        const char* icon = nullptr) {
    const QIcon glyph =
        icon ? QIcon(QStringLiteral(":/icons/media-%1.svg").arg(QLatin1String(icon))) : QIcon();
    QToolButton* b = makeToolButton(parent, objectName, glyph, hint, 20);
    b->setText(text);
    if (icon)
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setMinimumSize(34, 30);
    return b;
}

QString errorText(const QString& what, const QString& path, const QString& reason) {
    return QStringLiteral("Error\n%1 \"%2\": %3").arg(what, path, reason);
}

} // namespace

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
    infoArea_ = new QWidget(this);
    infoArea_->setObjectName(QStringLiteral("PanelFileInfo"));
    buildInfoArea(infoArea_);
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
    updateVolumeGauge(player_->volumeLevel());
    setTouchMode(false);
}

MediaPlayerPanel::~MediaPlayerPanel() {
    cancelScans();
}

PlayerControl& MediaPlayerPanel::playerControl() {
    return *player_;
}

// Building ---------------------------------------------------------------------------------------

void MediaPlayerPanel::buildInfoArea(QWidget* area) {
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(1);
    const auto field = [&](int r, const QString& caption, const char* name) {
        auto* label = new QLabel(caption, area);
        auto* edit = new QLineEdit(area);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setProperty("info", true);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
            QMenu menu(this);
            QAction* copy = menu.addAction(QStringLiteral("Copy"));
            QAction* find = menu.addAction(QStringLiteral("Find on Internet"));
            QAction* chosen = menu.exec(edit->mapToGlobal(pos));
            // Without a selection the whole field is meant.
            const QString text = edit->hasSelectedText() ? edit->selectedText() : edit->text();
            if (chosen == copy && !text.isEmpty())
                QApplication::clipboard()->setText(text);
            else if (chosen == find && !text.isEmpty())
                Q_EMIT webSearchRequested(text);
        });
        fields->addWidget(label, r, 0);
        fields->addWidget(edit, r, 1);
        return edit;
    };
    artistField_ = field(0, QStringLiteral("Artist:"), "ArtistField");
    titleField_ = field(1, QStringLiteral("Title:"), "TitleField");
    albumField_ = field(2, QStringLiteral("Album:"), "AlbumField");
    yearField_ = field(3, QStringLiteral("Year:"), "YearField");
    genreField_ = field(4, QStringLiteral("Genre:"), "GenreField");
    commentField_ = field(5, QStringLiteral("Comment:"), "CommentField");
    filesPlayedLabel_ = new QLabel(area);
    filesPlayedLabel_->setObjectName(QStringLiteral("FilesPlayedLabel"));
    lastPlayedLabel_ = new QLabel(QStringLiteral("Last played:"), area);
    lastPlayedLabel_->setObjectName(QStringLiteral("LastPlayedLabel"));
    lastPlayedLabel_->setCursor(Qt::PointingHandCursor);
    lastPlayedLabel_->installEventFilter(this);
    lastPlayedLabel_->setMinimumWidth(50);
    fields->addWidget(filesPlayedLabel_, 6, 0, 1, 2);
    fields->addWidget(lastPlayedLabel_, 7, 0, 1, 2);
    fields->setColumnStretch(1, 1);
    row->addLayout(fields, 1);

    auto* middle = new QVBoxLayout;
    timeLabel_ = new QLabel(MediaTime::display(0, 0), area);
    timeLabel_->setObjectName(QStringLiteral("TimeLabel"));
    timeLabel_->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    timeLabel_->setAlignment(Qt::AlignCenter);
    meters_ = new LevelMeters(area);
    meters_->setObjectName(QStringLiteral("LevelMeters"));
    meters_->setFixedHeight(12);
    meters_->setMinimumWidth(170);
    bitrateLabel_ = new QLabel(area);
    bitrateLabel_->setObjectName(QStringLiteral("BitrateLabel"));
    bitrateLabel_->setAlignment(Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    auto* help = makeButton(area, QStringLiteral("?"), QStringLiteral("Shortcuts"), "ShortcutHelpButton");
    auto* toggleArt =
        makeButton(area, QStringLiteral("\u25A3"), QStringLiteral("Album art 330 / 210"), "ArtSizeButton");
    auto* growArt =
        makeButton(area, QStringLiteral("+"), QStringLiteral("Larger album art"), "ArtGrowButton");
    auto* shrinkArt =
        makeButton(area, QStringLiteral("\u2212"), QStringLiteral("Smaller album art"), "ArtShrinkButton");
    for (QToolButton* b : {help, toggleArt, growArt, shrinkArt})
        buttons->addWidget(b);
    connect(help, &QToolButton::clicked, this, &MediaPlayerPanel::showShortcutHelp);
    connect(toggleArt, &QToolButton::clicked, this,
            [this] { setArtSide(artSide_ > 270 || artSide_ < 205 ? 210 : 330); });
    connect(growArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ + 20); });
    connect(shrinkArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ - 20); });
    middle->addWidget(timeLabel_);
    middle->addWidget(meters_);
    middle->addWidget(bitrateLabel_);
    middle->addLayout(buttons);
    middle->addStretch(1);
    row->addLayout(middle);

    artLabel_ = new QLabel(area);
    artLabel_->setObjectName(QStringLiteral("AlbumArt"));
    artLabel_->setAlignment(Qt::AlignCenter);
    artLabel_->setStyleSheet(QStringLiteral("background: #000000;"));
    row->addWidget(artLabel_);
    setArtSide(210);
}

void MediaPlayerPanel::buildPlaylistArea(QWidget* area) {
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto* selectors = new QHBoxLayout;
    playlistLabel_ = new QLabel(QStringLiteral("Playlist: ") + playlistName_, area);
    playlistLabel_->setObjectName(QStringLiteral("PlaylistLabel"));
    chooser_ = new QComboBox(area);
    chooser_->setObjectName(QStringLiteral("ComboBox8"));
    chooser_->setMinimumWidth(140);
    auto* relist =
        makeButton(area, QStringLiteral("R"), QStringLiteral("List the playlists"), "SpeedButton222");
    auto* create =
        makeButton(area, QStringLiteral("New"), QStringLiteral("New playlist"), "NewPlaylistButton");
    auto* remove =
        makeButton(area, QStringLiteral("Delete"), QStringLiteral("Delete playlist"), "DeletePlaylistButton");
    connect(chooser_, &QComboBox::textActivated, this, &MediaPlayerPanel::switchPlaylist);
    connect(relist, &QToolButton::clicked, this, &MediaPlayerPanel::listPlaylists);
    connect(create, &QToolButton::clicked, this, &MediaPlayerPanel::createPlaylist);
    connect(remove, &QToolButton::clicked, this, &MediaPlayerPanel::deletePlaylist);
    selectors->addWidget(playlistLabel_);
    selectors->addWidget(chooser_);
    selectors->addWidget(relist);
    selectors->addWidget(create);
    selectors->addWidget(remove);
    selectors->addStretch(1);
    countersLabel_ = new QLabel(list_->countersText(), area);
    countersLabel_->setObjectName(QStringLiteral("CountersLabel"));
    progressLabel_ = new QLabel(area);
    progressLabel_->setObjectName(QStringLiteral("AddProgressLabel"));
    selectors->addWidget(progressLabel_);
    selectors->addWidget(countersLabel_);
    column->addLayout(selectors);

    auto* searchRow = new QHBoxLayout;
    searchBox_ = new QLineEdit(area);
    searchBox_->setObjectName(QStringLiteral("ButtonedEdit10"));
    searchBox_->setPlaceholderText(QStringLiteral("Search"));
    searchBox_->setClearButtonEnabled(true);
    auto* down = makeButton(area, QStringLiteral("\u25BC"), QStringLiteral("Search down"), "SearchDownButton",
                            "search-down");
    auto* up = makeButton(area, QStringLiteral("\u25B2"), QStringLiteral("Search up"), "SearchUpButton",
                          "search-up");
    albumBox_ = new QComboBox(area);
    albumBox_->setObjectName(QStringLiteral("ComboBox6"));
    albumBox_->setMinimumWidth(160);
    albumBox_->setPlaceholderText(QStringLiteral("Albums"));
    connect(searchBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int hit = list_->find(text, 0, 1);
        if (hit >= 0)
            player_->select(hit);
    });
    connect(down, &QToolButton::clicked, this, [this] { search(1); });
    connect(up, &QToolButton::clicked, this, [this] { search(-1); });
    connect(albumBox_, &QComboBox::textActivated, this, [this](const QString& album) {
        const int hit = list_->findAlbum(album);
        if (hit >= 0)
            player_->select(hit);
    });
    searchRow->addWidget(searchBox_, 1);
    searchRow->addWidget(down);
    searchRow->addWidget(up);
    searchRow->addWidget(albumBox_);
    column->addLayout(searchRow);

    auto* stack = new QStackedWidget(area);
    stack->setObjectName(QStringLiteral("PlaylistStack"));
    view_ = new PlaylistView(stack);
    view_->setObjectName(QStringLiteral("CheckListBox1"));
    view_->setModel(list_);
    view_->setSelectionModel(player_->selection());
    delegate_ = new PlaylistDelegate(view_);
    view_->setItemDelegate(delegate_);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, QColor(0x0a0c0a));
    view_->setPalette(palette);
    history_ = new QStringListModel(this);
    historyView_ = new QListView(stack);
    historyView_->setObjectName(QStringLiteral("HistoryList"));
    historyView_->setModel(history_);
    historyView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyView_->setUniformItemSizes(true);
    stack->addWidget(view_);
    stack->addWidget(historyView_);
    column->addWidget(stack, 1);

    connect(player_->selection(), &QItemSelectionModel::currentChanged, view_,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    view_->scrollTo(current);
            });
    connect(view_, &PlaylistView::entryActivated, this, [this](int row) { playFile(list_->text(row), row); });
    connect(view_, &PlaylistView::deletePressed, this, &MediaPlayerPanel::removeSelected);
    connect(view_, &PlaylistView::moveRequested, this, &MediaPlayerPanel::moveEntry);
    connect(view_, &PlaylistView::filesDropped, this,
            [this](const QStringList& files, const QStringList& folders) {
                if (!files.isEmpty())
                    addPaths(files);
                for (const QString& folder : folders)
                    addFolder(folder);
            });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { contextMenu_->popup(view_->viewport()->mapToGlobal(pos)); });
    connect(historyView_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { playFile(index.data().toString(), -1); });
}

void MediaPlayerPanel::buildControlStrip(QWidget* strip) {
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(2);
    progress_ = new GaugeBar(strip);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setMaximum(0);
    connect(progress_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        player_->seekToSeconds(double(qint64(x) * progress_->maximum() / width));
    });
    column->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    auto* play = makeButton(strip, QStringLiteral("\u25B6"), QStringLiteral("Play"), "PlayButton", "play");
    auto* pause =
        makeButton(strip, QStringLiteral("\u275A\u275A"), QStringLiteral("Pause"), "PauseButton", "pause");
    auto* stop = makeButton(strip, QStringLiteral("\u25A0"), QStringLiteral("Stop"), "StopButton", "stop");
    auto* prev =
        makeButton(strip, QStringLiteral("\u23EE"), QStringLiteral("Previous"), "PreviousButton", "previous");
    auto* next = makeButton(strip, QStringLiteral("\u23ED"), QStringLiteral("Next"), "NextButton", "next");
    auto* random = makeButton(strip, QStringLiteral("?\u266B"), QStringLiteral("Play Random file"),
                              "RandomFileButton", "random-file");
    auto* shuffle = makeButton(strip, QStringLiteral("\u21C4"), QStringLiteral("Randomize Playlist"),
                               "RandomizeButton", "randomize");
    auto* clear = makeButton(strip, QStringLiteral("\u2715"), QStringLiteral("Clear Playlist"),
                             "ClearPlaylistButton", "clear");
    auto* broken =
        makeButton(strip, QStringLiteral("\u26D3"), QStringLiteral("Remove broken links from playlist"),
                   "BrokenLinksButton", "broken-links");
    auto* history =
        makeButton(strip, QStringLiteral("Last played"), QStringLiteral("Last played"), "LastPlayedButton");
    auto* menu = makeButton(strip, QStringLiteral("\u2630"), QStringLiteral("Playlist menu"),
                            "PlaylistMenuButton", "menu");
    auto* hideInfo = makeButton(strip, QStringLiteral("\u2195"), QStringLiteral("Hide file info"),
                                "HideInfoButton", "hide-info");
    for (QToolButton* b :
         {play, pause, stop, prev, next, random, shuffle, clear, broken, history, menu, hideInfo})
        buttons->addWidget(b);
    connect(play, &QToolButton::clicked, player_, &MediaPlayer::play);
    connect(pause, &QToolButton::clicked, player_, &MediaPlayer::togglePause);
    connect(stop, &QToolButton::clicked, player_, &MediaPlayer::stop);
    connect(prev, &QToolButton::clicked, player_, &MediaPlayer::previous);
    connect(next, &QToolButton::clicked, player_, &MediaPlayer::next);
    connect(random, &QToolButton::clicked, player_, &MediaPlayer::playRandomFile);
    connect(shuffle, &QToolButton::clicked, this, [this] {
        list_->randomize([](int bound) { return int(QRandomGenerator::global()->bounded(bound + 1)); });
    });
    connect(clear, &QToolButton::clicked, this, &MediaPlayerPanel::clearPlaylist);
    connect(broken, &QToolButton::clicked, this, &MediaPlayerPanel::removeBrokenLinks);
    connect(history, &QToolButton::clicked, this, [this] {
        auto* stack = static_cast<QStackedWidget*>(view_->parentWidget());
        stack->setCurrentIndex(stack->currentIndex() == 0 ? 1 : 0);
    });
    connect(menu, &QToolButton::clicked, this, [this] { contextMenu_->popup(QCursor::pos()); });
    connect(hideInfo, &QToolButton::clicked, this,
            [this] { infoArea_->setVisible(!infoArea_->isVisible()); });
    buttons->addStretch(1);

    soundOnBox_ = new QCheckBox(strip);
    soundOnBox_->setObjectName(QStringLiteral("SoundOnBox"));
    soundOnBox_->setToolTip(QStringLiteral("Sound on"));
    soundOnBox_->setChecked(true);
    connect(soundOnBox_, &QCheckBox::toggled, player_, &MediaPlayer::setSoundOn);
    auto* mute = makeButton(strip, QStringLiteral("Mute"), QStringLiteral("Mute"), "MuteButton", "mute");
    connect(mute, &QToolButton::clicked, soundOnBox_, &QCheckBox::toggle);
    volumeGauge_ = new GaugeBar(strip);
    volumeGauge_->setObjectName(QStringLiteral("VolumeGauge"));
    volumeGauge_->setMaximum(100);
    volumeGauge_->setText(QStringLiteral("%p %"));
    volumeGauge_->setFixedSize(110, 22);
    connect(volumeGauge_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        const int percent = qMin(100, x * 100 / width + 1);
        player_->setVolumeLevel(percent * 650);
    });
    buttons->addWidget(mute);
    buttons->addWidget(soundOnBox_);
    buttons->addWidget(volumeGauge_);
    column->addLayout(buttons);

    auto* options = new QHBoxLayout;
    const char* orderNames[] = {"Play all", "Play once", "Play checked"};
    const char* orderObjects[] = {"PlayAllButton", "PlayOnceButton", "PlayCheckedButton"};
    for (int i = 0; i < 3; ++i) {
        orderButtons_[i] = new QRadioButton(QLatin1String(orderNames[i]), strip);
        orderButtons_[i]->setObjectName(QLatin1String(orderObjects[i]));
        options->addWidget(orderButtons_[i]);
        const auto mode = PlayOrder::Mode(i + 1);
        connect(orderButtons_[i], &QRadioButton::clicked, this, [this, mode] {
            player_->setOptions(mode, player_->order().random, player_->order().repeat);
        });
    }
    randomBox_ = new QCheckBox(QStringLiteral("Play random"), strip);
    randomBox_->setObjectName(QStringLiteral("PlayRandomBox"));
    repeatBox_ = new QCheckBox(QStringLiteral("Repeat track"), strip);
    repeatBox_->setObjectName(QStringLiteral("RepeatTrackBox"));
    repeatBox_->setToolTip(QStringLiteral("Loop playback"));
    trayInfoBox_ = new QCheckBox(QStringLiteral("Tray info"), strip);
    trayInfoBox_->setChecked(true);
    showArtBox_ = new QCheckBox(QStringLiteral("Show art"), strip);
    showArtBox_->setChecked(true);
    connect(randomBox_, &QCheckBox::clicked, this,
            [this](bool on) { player_->setOptions(player_->order().mode, on, player_->order().repeat); });
    connect(repeatBox_, &QCheckBox::clicked, this,
            [this](bool on) { player_->setOptions(player_->order().mode, player_->order().random, on); });
    connect(trayInfoBox_, &QCheckBox::toggled, this, [this](bool on) { player_->trayInfo = on; });
    connect(showArtBox_, &QCheckBox::toggled, this, [this](bool on) { player_->showArt = on; });
    for (QWidget* w : std::initializer_list<QWidget*>{randomBox_, repeatBox_, trayInfoBox_, showArtBox_})
        options->addWidget(w);
    options->addStretch(1);
    column->addLayout(options);
}

void MediaPlayerPanel::buildVideoPanel() {
    videoPanel_ = engine_.createVideoWidget(this);
    if (!videoPanel_) {
        // An engine without pictures: the panel is a black area all the same.
        videoPanel_ = new QWidget(this);
        videoPanel_->setAutoFillBackground(true);
        QPalette black = videoPanel_->palette();
        black.setColor(QPalette::Window, Qt::black);
        videoPanel_->setPalette(black);
    }
    videoPanel_->setObjectName(QStringLiteral("PanelVideo"));
    videoPanel_->setMinimumSize(64, 48);
    videoPanel_->hide();

    videoMenu_ = new QMenu(this);
    videoMenu_->setObjectName(QStringLiteral("VideoMenu"));
    const auto add = [this](const QString& text, void (MediaPlayer::*operation)()) {
        connect(videoMenu_->addAction(text), &QAction::triggered, player_, operation);
    };
    add(QStringLiteral("Play"), &MediaPlayer::play);
    add(QStringLiteral("Pause"), &MediaPlayer::pause);
    add(QStringLiteral("Stop"), &MediaPlayer::stop);
    add(QStringLiteral("Next"), &MediaPlayer::next);
    videoPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(videoPanel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { videoMenu_->popup(videoPanel_->mapToGlobal(pos)); });
}

void MediaPlayerPanel::showVideo(bool video) {
    // Either the picture or the playlist with its information area, never both.
    infoArea_->setVisible(!video);
    playlistArea_->setVisible(!video);
    videoPanel_->setVisible(video);
}

void MediaPlayerPanel::buildContextMenu() {
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("PlaylistMenu"));
    const auto add = [this](const QString& text, auto slot) {
        QAction* a = contextMenu_->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    randomAction_ = contextMenu_->addAction(QStringLiteral("Play random file"));
    randomAction_->setCheckable(true);
    connect(randomAction_, &QAction::triggered, this,
            [this](bool on) { player_->setOptions(player_->order().mode, on, player_->order().repeat); });
    auto* group = new QActionGroup(this);
    const char* orderNames[] = {"Play all", "Play once", "Play checked"};
    for (int i = 0; i < 3; ++i) {
        orderActions_[i] = contextMenu_->addAction(QLatin1String(orderNames[i]));
        orderActions_[i]->setCheckable(true);
        group->addAction(orderActions_[i]);
        const auto mode = PlayOrder::Mode(i + 1);
        connect(orderActions_[i], &QAction::triggered, this, [this, mode] {
            player_->setOptions(mode, player_->order().random, player_->order().repeat);
        });
    }
    contextMenu_->addSeparator();
    add(QStringLiteral("Open with default player"), [this] { openSelected(0); });
    add(QStringLiteral("Open with..."), [this] { openSelected(1); });
    add(QStringLiteral("Open file folder"), [this] { openSelected(2); });
    contextMenu_->addSeparator();
    add(QStringLiteral("Remove selected items (Del)"), &MediaPlayerPanel::removeSelected);
    add(QStringLiteral("Remove checked items"), [this] { list_->removeChecked(true); });
    add(QStringLiteral("Remove unchecked items"), [this] { list_->removeChecked(false); });
    add(QStringLiteral("Check all"), [this] { list_->setAllChecked(true); });
    add(QStringLiteral("Uncheck all"), [this] { list_->setAllChecked(false); });
    add(QStringLiteral("Check for broken links"), &MediaPlayerPanel::removeBrokenLinks);
    add(QStringLiteral("Randomize playlist"), [this] {
        list_->randomize([](int bound) { return int(QRandomGenerator::global()->bounded(bound + 1)); });
    });
    contextMenu_->addSeparator();
    add(QStringLiteral("Clear playlist"), &MediaPlayerPanel::clearPlaylist);
    updateOptionControls();
}

// Public operations ------------------------------------------------------------------------------

void MediaPlayerPanel::addPaths(const QStringList& paths) {
    list_->addPaths(paths);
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

// Named playlists --------------------------------------------------------------------------------

void MediaPlayerPanel::listPlaylists() {
    const QSignalBlocker block(chooser_);
    chooser_->clear();
    chooser_->addItems(named_->list());
    chooser_->setCurrentText(playlistName_);
    const int at = chooser_->findText(playlistName_);
    chooser_->setCurrentIndex(at);
}

void MediaPlayerPanel::loadPlaylist() {
    loadPlaylistFile(false);
}

void MediaPlayerPanel::loadPlaylistFile(bool clearWhenMissing) {
    cancelScans();
    QString error;
    auto entries = named_->load(playlistName_, &error);
    if (entries) {
        list_->setEntries(std::move(*entries));
        const int position = named_->storedPosition(playlistName_);
        if (position >= 0 && position <= list_->count() - 2) {
            list_->setNowPlaying(position);
            player_->select(position);
        }
    } else if (!error.isEmpty()) {
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not read the playlist"),
                                                       named_->pathOf(playlistName_), error));
    } else if (clearWhenMissing) {
        // The file vanished: show the chosen playlist as empty rather than another list under its name.
        list_->clear();
    }
    {
        const QSignalBlocker block(chooser_);
        const int at = chooser_->findText(playlistName_);
        if (at < 0)
            chooser_->addItem(playlistName_);
        chooser_->setCurrentIndex(chooser_->findText(playlistName_));
    }
    playlistLabel_->setText(QStringLiteral("Playlist: ") + playlistName_);
    list_->computeBands();
}

bool MediaPlayerPanel::saveCurrentPlaylist(bool storePosition) {
    QString error;
    if (!named_->save(playlistName_, list_->entries(), &error)) {
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not save the playlist"),
                                                       named_->pathOf(playlistName_), error) +
                                                 QStringLiteral("\nThe list stays as it is in the player."));
        return false;
    }
    if (storePosition && !named_->storePosition(playlistName_, player_->selectedIndex(), &error))
        Dialogs::error(workbench().window(),
                       errorText(QStringLiteral("Could not save the settings file"),
                                 workbench().programFolder() + QStringLiteral("/Settings.ini"), error));
    return true;
}

void MediaPlayerPanel::switchPlaylist(const QString& name) {
    if (name == playlistName_ || name.isEmpty())
        return;
    cancelScans();
    // A list that cannot be saved is not replaced: the user would lose it.
    if (!saveCurrentPlaylist(true)) {
        listPlaylists();
        return;
    }
    playlistName_ = name;
    loadPlaylistFile(true);
}

void MediaPlayerPanel::createPlaylist() {
    QString name;
    if (!Dialogs::input(workbench().window(), QStringLiteral("New playlist"),
                        QStringLiteral("Enter the name of new playlist: "), name) ||
        name.isEmpty())
        return;
    const QString problem = NamedPlaylists::nameProblem(name);
    if (!problem.isEmpty()) {
        Dialogs::error(workbench().window(),
                       QStringLiteral("Error\n\"%1\" cannot be a playlist name. %2").arg(name, problem));
        return;
    }
    cancelScans();
    if (!saveCurrentPlaylist(true))
        return;
    QString error;
    if (!named_->create(name, &error)) {
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not create the playlist"),
                                                       named_->pathOf(name), error));
        return;
    }
    list_->clear();
    playlistName_ = name;
    listPlaylists();
    loadPlaylistFile(true);
}

void MediaPlayerPanel::deletePlaylist() {
    if (chooser_->currentText() == NamedPlaylists::mainName() || playlistName_ == NamedPlaylists::mainName())
        return;
    QString error;
    if (!named_->exists(playlistName_))
        return;
    cancelScans();
    if (!named_->remove(playlistName_, &error)) {
        Dialogs::error(workbench().window(), errorText(QStringLiteral("Could not delete the playlist"),
                                                       named_->pathOf(playlistName_), error));
        return;
    }
    playlistName_ = NamedPlaylists::mainName();
    listPlaylists();
    loadPlaylistFile(true);
}

// Panel hooks ------------------------------------------------------------------------------------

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
    s.playlistSelectedIndex = player_->selectedIndex();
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
    QFont font = view_->font();
    font.setPointSize(touch ? kTouchFont : kNormalFont);
    view_->setFont(font);
    historyView_->setFont(font);
    delegate_->setRowHeight(touch ? kTouchRow : kNormalRow);
    // Uniform row sizes are cached; the delegate's notice makes the view lay out again.
    Q_EMIT delegate_->sizeHintChanged(list_->index(0));
}
