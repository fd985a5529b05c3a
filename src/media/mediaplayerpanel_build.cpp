// Building the media player panel's areas, strip and menus.
#include "media/mediaplayerpanel.h"

#include "core/colorvalue.h"
#include "core/mainsettings.h"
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
#include "ui/flowlayout.h"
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
#include <QMetaMethod>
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

} // namespace

void MediaPlayerPanel::buildInfoArea(QWidget* area) {
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(1);
    const auto field = [&](int r, const QString& caption, const char* name) {
        auto* label = new QLabel(caption, area);
        auto* edit = new QLineEdit(area);
        label->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setProperty("info", true);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
            QMenu menu(this);
            QAction* copy = menu.addAction(QStringLiteral("Copy"));
            QAction* find = menu.addAction(QStringLiteral("Find on Internet"));
            // Alive only once something (the browser) takes the search.
            find->setEnabled(
                isSignalConnected(QMetaMethod::fromSignal(&MediaPlayerPanel::webSearchRequested)));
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
    QFont timeFont = timeLabel_->font();
    timeFont.setPointSize(14);
    timeLabel_->setFont(timeFont);
    timeLabel_->setAlignment(Qt::AlignCenter);
    meters_ = new LevelMeters(area);
    meters_->setObjectName(QStringLiteral("LevelMeters"));
    meters_->setFixedHeight(12);
    meters_->setMinimumWidth(170);
    bitrateLabel_ = new QLabel(area);
    bitrateLabel_->setObjectName(QStringLiteral("BitrateLabel"));
    bitrateLabel_->setAlignment(Qt::AlignCenter);
    auto* help = makeButton(area, QStringLiteral("?"), QStringLiteral("Shortcuts"), "ShortcutHelpButton");
    auto* toggleArt =
        makeButton(area, QStringLiteral("\u25A3"), QStringLiteral("Album art 330 / 210"), "ArtSizeButton");
    auto* growArt =
        makeButton(area, QStringLiteral("+"), QStringLiteral("Larger album art"), "ArtGrowButton");
    auto* shrinkArt =
        makeButton(area, QStringLiteral("\u2212"), QStringLiteral("Smaller album art"), "ArtShrinkButton");
    connect(help, &QToolButton::clicked, this, &MediaPlayerPanel::showShortcutHelp);
    connect(toggleArt, &QToolButton::clicked, this,
            [this] { setArtSide(artSide_ > 270 || artSide_ < 205 ? 210 : 330); });
    connect(growArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ + 20); });
    connect(shrinkArt, &QToolButton::clicked, this, [this] { setArtSide(artSide_ - 20); });
    middle->addWidget(timeLabel_);
    middle->addWidget(meters_);
    middle->addWidget(bitrateLabel_);
    middle->addWidget(help, 0, Qt::AlignHCenter);
    middle->addStretch(1);
    row->addLayout(middle);

    // The art's buttons sit above it at the right edge, which stays put when the art changes size, so
    // repeated clicks land on the same button.
    auto* artColumn = new QVBoxLayout;
    artColumn->setSpacing(2);
    auto* artButtons = new QHBoxLayout;
    artButtons->setSpacing(2);
    artButtons->addStretch(1);
    for (QToolButton* b : {toggleArt, growArt, shrinkArt})
        artButtons->addWidget(b);
    artLabel_ = new QLabel(area);
    artLabel_->setObjectName(QStringLiteral("AlbumArt"));
    artLabel_->setAlignment(Qt::AlignCenter);
    artLabel_->setStyleSheet(QStringLiteral("background: #000000;"));
    artColumn->addLayout(artButtons);
    artColumn->addWidget(artLabel_, 0, Qt::AlignRight | Qt::AlignTop);
    artColumn->addStretch(1);
    row->addLayout(artColumn);
    setArtSide(210);
}

void MediaPlayerPanel::buildPlaylistArea(QWidget* area) {
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto* selectors = new FlowLayout(nullptr, 6);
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
    albumBox_->setMinimumWidth(110);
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

    // Both rows wrap in a narrow window rather than squeeze their buttons and labels.
    auto* buttons = new FlowLayout;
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

    // Mute, the sound-on box and the volume wrap as one piece.
    auto* sound = new QWidget(strip);
    sound->setObjectName(QStringLiteral("SoundControls"));
    auto* soundRow = new QHBoxLayout(sound);
    soundRow->setContentsMargins(6, 0, 0, 0);
    soundRow->setSpacing(2);
    soundOnBox_ = new QCheckBox(sound);
    soundOnBox_->setObjectName(QStringLiteral("SoundOnBox"));
    soundOnBox_->setToolTip(QStringLiteral("Sound on"));
    soundOnBox_->setChecked(true);
    connect(soundOnBox_, &QCheckBox::toggled, player_, &MediaPlayer::setSoundOn);
    auto* mute = makeButton(sound, QStringLiteral("Mute"), QStringLiteral("Mute"), "MuteButton", "mute");
    connect(mute, &QToolButton::clicked, soundOnBox_, &QCheckBox::toggle);
    volumeGauge_ = new GaugeBar(sound);
    volumeGauge_->setObjectName(QStringLiteral("VolumeGauge"));
    volumeGauge_->setMaximum(100);
    volumeGauge_->setText(QStringLiteral("%p %"));
    volumeGauge_->setFixedSize(110, 22);
    connect(volumeGauge_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        const int percent = qMin(100, x * 100 / width + 1);
        player_->setVolumeLevel(percent * 650);
    });
    soundRow->addWidget(mute);
    soundRow->addWidget(soundOnBox_);
    soundRow->addWidget(volumeGauge_);
    buttons->addWidget(sound);
    column->addLayout(buttons);

    auto* options = new FlowLayout(nullptr, 8);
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
    trayInfoBox_->setObjectName(QStringLiteral("TrayInfoBox"));
    trayInfoBox_->setChecked(true);
    showArtBox_ = new QCheckBox(QStringLiteral("Show art"), strip);
    showArtBox_->setObjectName(QStringLiteral("ShowArtBox"));
    showArtBox_->setChecked(true);
    connect(randomBox_, &QCheckBox::clicked, this,
            [this](bool on) { player_->setOptions(player_->order().mode, on, player_->order().repeat); });
    connect(repeatBox_, &QCheckBox::clicked, this,
            [this](bool on) { player_->setOptions(player_->order().mode, player_->order().random, on); });
    connect(trayInfoBox_, &QCheckBox::toggled, this, [this](bool on) { player_->trayInfo = on; });
    connect(showArtBox_, &QCheckBox::toggled, this, [this](bool on) { player_->showArt = on; });
    for (QWidget* w : std::initializer_list<QWidget*>{randomBox_, repeatBox_, trayInfoBox_, showArtBox_})
        options->addWidget(w);
    column->addLayout(options);
}

void MediaPlayerPanel::buildVideoPanel() {
    // A black area; the engine's picture goes into it when the first video plays (showVideo()), since
    // the picture needs OpenGL, which costs time and memory that a program playing music never needs.
    videoPanel_ = new QWidget(this);
    videoPanel_->setAutoFillBackground(true);
    QPalette black = videoPanel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    videoPanel_->setPalette(black);
    auto* fill = new QVBoxLayout(videoPanel_);
    fill->setContentsMargins(0, 0, 0, 0);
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
    if (video && !videoOutputTried_) {
        videoOutputTried_ = true;
        // Null where the engine draws no pictures: the area stays black and the sound plays.
        if (QWidget* picture = engine_.createVideoWidget(videoPanel_))
            videoPanel_->layout()->addWidget(picture);
    }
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
