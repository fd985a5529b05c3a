// Building the media player panel's control strip and video area.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/playlistmodel.h"
#include "media/playlistview.h"
#include "ui/flowlayout.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the progress gauge, a wrapping row of buttons with the sound controls, and a wrapping row
// of play options, all wired straight to the player or to panel slots.
void MediaPlayerPanel::buildControlStrip(QWidget* strip) {
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(2);
    progress_ = new GaugeBar(strip);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    // With maximum 0 the gauge draws no fill and shows 0% until a maximum is set.
    progress_->setMaximum(0);
    connect(progress_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        // The press position is scaled to seconds in 64-bit integers, which drops any fraction.
        // For example, x 50 of width 200 with maximum 3600 seeks to 900 seconds.
        player_->seekToSeconds(double(qint64(x) * progress_->maximum() / width));
    });
    column->addWidget(progress_);

    // Both rows wrap in a narrow window rather than squeeze their buttons and labels.
    auto* buttons = new FlowLayout;
    auto* play =
        makeMediaButton(strip, QStringLiteral("\u25B6"), QStringLiteral("Play"), "PlayButton", "play");
    auto* pause = makeMediaButton(strip, QStringLiteral("\u275A\u275A"), QStringLiteral("Pause"),
                                  "PauseButton", "pause");
    auto* stop =
        makeMediaButton(strip, QStringLiteral("\u25A0"), QStringLiteral("Stop"), "StopButton", "stop");
    auto* prev = makeMediaButton(strip, QStringLiteral("\u23EE"), QStringLiteral("Previous"),
                                 "PreviousButton", "previous");
    auto* next =
        makeMediaButton(strip, QStringLiteral("\u23ED"), QStringLiteral("Next"), "NextButton", "next");
    auto* random = makeMediaButton(strip, QStringLiteral("?\u266B"), QStringLiteral("Play Random file"),
                                   "RandomFileButton", "random-file");
    auto* shuffle = makeMediaButton(strip, QStringLiteral("\u21C4"), QStringLiteral("Randomize Playlist"),
                                    "RandomizeButton", "randomize");
    auto* clear = makeMediaButton(strip, QStringLiteral("\u2715"), QStringLiteral("Clear Playlist"),
                                  "ClearPlaylistButton", "clear");
    auto* broken =
        makeMediaButton(strip, QStringLiteral("\u26D3"), QStringLiteral("Remove broken links from playlist"),
                        "BrokenLinksButton", "broken-links");
    // No icon is given, so this button shows its text, "Last played".
    auto* history = makeMediaButton(strip, QStringLiteral("Last played"), QStringLiteral("Last played"),
                                    "LastPlayedButton");
    auto* menu = makeMediaButton(strip, QStringLiteral("\u2630"), QStringLiteral("Playlist menu"),
                                 "PlaylistMenuButton", "menu");
    auto* hideInfo = makeMediaButton(strip, QStringLiteral("\u2195"), QStringLiteral("Hide file info"),
                                     "HideInfoButton", "hide-info");
    // The order of this list sets the order of the buttons in the flow.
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
        // The playlist view's parent must be a QStackedWidget. The button toggles between page 0
        // and page 1.
        auto* stack = static_cast<QStackedWidget*>(view_->parentWidget());
        stack->setCurrentIndex(stack->currentIndex() == 0 ? 1 : 0);
    });
    // The menu opens at the mouse cursor, not under the button.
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
    auto* mute = makeMediaButton(sound, QStringLiteral("Mute"), QStringLiteral("Mute"), "MuteButton", "mute");
    // Mute flips the checkbox, and the box's toggled signal then calls setSoundOn, so the box and
    // the player stay in step.
    connect(mute, &QToolButton::clicked, soundOnBox_, &QCheckBox::toggle);
    volumeGauge_ = new GaugeBar(sound);
    volumeGauge_->setObjectName(QStringLiteral("VolumeGauge"));
    volumeGauge_->setMaximum(100);
    volumeGauge_->setText(QStringLiteral("%p %"));
    volumeGauge_->setFixedSize(110, 22);
    connect(volumeGauge_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        // The press is bounded to 0..width, so `percent` runs from 1 to 100. For example, with
        // width 110: x 0 gives 1, x 55 gives 51, and x 110 gives 101, capped to 100. The level
        // passed on is `percent` times 650, from 650 to 65000.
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
        // Button index 0 maps to Mode 1, the same mapping as the context menu's order actions.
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
    // `clicked` fires only on user action and not on setChecked, so setting these boxes from code
    // does not call setOptions.
    connect(randomBox_, &QCheckBox::clicked, this,
            [this](bool on) { player_->setOptions(player_->order().mode, on, player_->order().repeat); });
    connect(repeatBox_, &QCheckBox::clicked, this,
            [this](bool on) { player_->setOptions(player_->order().mode, player_->order().random, on); });
    // These two use `toggled`, so setChecked from code also writes the player's fields. The
    // defaults of true are set before the connections, so they are not pushed to the player here.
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
    // The background is filled from the palette, with Window set to black, so the empty area
    // paints black.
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
    // Takes a MediaPlayer member function with no arguments and connects the new menu action
    // straight to it on the player.
    const auto add = [this](const QString& text, void (MediaPlayer::*operation)()) {
        connect(videoMenu_->addAction(text), &QAction::triggered, player_, operation);
    };
    add(QStringLiteral("Play"), &MediaPlayer::play);
    add(QStringLiteral("Pause"), &MediaPlayer::pause);
    add(QStringLiteral("Stop"), &MediaPlayer::stop);
    add(QStringLiteral("Next"), &MediaPlayer::next);
    // With CustomContextMenu, the widget emits a position in its own coordinates, which is mapped
    // to a global position for popup.
    videoPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(videoPanel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { videoMenu_->popup(videoPanel_->mapToGlobal(pos)); });
}
