/*
 * Builds the player's control strip: a progress bar, transport buttons followed by any host
 * buttons, sound controls, and play-order options. Clicks call MediaPlayer setters, while the
 * player's optionsChanged, volumeLevelChanged, soundOnChanged and started signals redraw the
 * controls, so changes made elsewhere show here too. As a PlaybackView it moves the progress bar
 * on each tick and once when playback stops, redrawing only when the elapsed seconds change. The
 * constructor ends by drawing the player's current state, because the strip may be created while
 * something already plays.
 */
#include "media/transportstrip.h"

#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "ui/flowlayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TransportStrip::TransportStrip(MediaPlayer& player, Workbench& workbench,
                               const QList<QToolButton*>& hostButtons, QWidget* parent)
    : PlaybackView(player, workbench, parent) {
    setObjectName(QStringLiteral("ControlStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(2);
    progress_ = new GaugeBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    // A maximum of 0 keeps the bar empty until showStarted sets the length of what plays.
    progress_->setMaximum(0);
    connect(progress_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        // The press position is scaled to seconds, widened to 64 bits before multiplying: x 150 of
        // width 300 on a 240-second track seeks to 120.
        this->player().seekToSeconds(double(qint64(x) * progress_->maximum() / width));
    });
    column->addWidget(progress_);

    // Both rows wrap in a narrow window rather than squeeze their buttons and labels.
    auto* buttons = new FlowLayout;
    auto* play =
        makeMediaButton(this, QStringLiteral("\u25B6"), QStringLiteral("Play"), "PlayButton", "play");
    auto* pause = makeMediaButton(this, QStringLiteral("\u275A\u275A"), QStringLiteral("Pause"),
                                  "PauseButton", "pause");
    auto* stop =
        makeMediaButton(this, QStringLiteral("\u25A0"), QStringLiteral("Stop"), "StopButton", "stop");
    auto* prev = makeMediaButton(this, QStringLiteral("\u23EE"), QStringLiteral("Previous"), "PreviousButton",
                                 "previous");
    auto* next =
        makeMediaButton(this, QStringLiteral("\u23ED"), QStringLiteral("Next"), "NextButton", "next");
    auto* random = makeMediaButton(this, QStringLiteral("?\u266B"), QStringLiteral("Play Random file"),
                                   "RandomFileButton", "random-file");
    for (QToolButton* b : {play, pause, stop, prev, next, random})
        buttons->addWidget(b);
    for (QToolButton* b : hostButtons)
        buttons->addWidget(b);
    connect(play, &QToolButton::clicked, &player, &MediaPlayer::play);
    connect(pause, &QToolButton::clicked, &player, &MediaPlayer::togglePause);
    connect(stop, &QToolButton::clicked, &player, &MediaPlayer::stop);
    connect(prev, &QToolButton::clicked, &player, &MediaPlayer::previous);
    connect(next, &QToolButton::clicked, &player, &MediaPlayer::next);
    connect(random, &QToolButton::clicked, &player, &MediaPlayer::playRandomFile);

    // Mute, the sound-on box and the volume wrap as one piece.
    auto* sound = new QWidget(this);
    sound->setObjectName(QStringLiteral("SoundControls"));
    auto* soundRow = new QHBoxLayout(sound);
    soundRow->setContentsMargins(6, 0, 0, 0);
    soundRow->setSpacing(2);
    soundOnBox_ = new QCheckBox(sound);
    soundOnBox_->setObjectName(QStringLiteral("SoundOnBox"));
    soundOnBox_->setToolTip(QStringLiteral("Sound on"));
    // The box and the player follow each other; setChecked with an unchanged value emits no
    // toggled, so the round trip ends there.
    soundOnBox_->setChecked(player.soundOn());
    connect(soundOnBox_, &QCheckBox::toggled, &player, &MediaPlayer::setSoundOn);
    connect(&player, &MediaPlayer::soundOnChanged, soundOnBox_, &QCheckBox::setChecked);
    auto* mute = makeMediaButton(sound, QStringLiteral("Mute"), QStringLiteral("Mute"), "MuteButton", "mute");
    // Mute flips the box, which reaches the player through its toggled connection.
    connect(mute, &QToolButton::clicked, soundOnBox_, &QCheckBox::toggle);
    volumeGauge_ = new GaugeBar(sound);
    volumeGauge_->setObjectName(QStringLiteral("VolumeGauge"));
    volumeGauge_->setMaximum(100);
    volumeGauge_->setText(QStringLiteral("%p %"));
    volumeGauge_->setFixedSize(110, 22);
    connect(volumeGauge_, &GaugeBar::pressedAt, this, [this](int x, int width) {
        // The added 1 makes a press at the left edge give 1% rather than 0, capped at 100; x 54 of
        // width 110 gives 5400 / 110 + 1 = 50, sent as 50 * 650 = 32500.
        const int percent = qMin(100, x * 100 / width + 1);
        this->player().setVolumeLevel(percent * 650);
    });
    connect(&player, &MediaPlayer::volumeLevelChanged, this, &TransportStrip::showVolume);
    soundRow->addWidget(mute);
    soundRow->addWidget(soundOnBox_);
    soundRow->addWidget(volumeGauge_);
    buttons->addWidget(sound);
    column->addLayout(buttons);

    auto* options = new FlowLayout(nullptr, 8);
    const char* orderNames[] = {"Play all", "Play once", "Play checked"};
    const char* orderObjects[] = {"PlayAllButton", "PlayOnceButton", "PlayCheckedButton"};
    for (int i = 0; i < 3; ++i) {
        orderButtons_[i] = new QRadioButton(QLatin1String(orderNames[i]), this);
        orderButtons_[i]->setObjectName(QLatin1String(orderObjects[i]));
        options->addWidget(orderButtons_[i]);
        // Button i stands for mode i + 1; showOptions maps back with mode - 1.
        const auto mode = PlayOrder::Mode(i + 1);
        connect(orderButtons_[i], &QRadioButton::clicked, this, [this, mode] {
            const PlayOrder& order = this->player().order();
            // Each option control passes the player's current values for the other two, so a click
            // changes only its own option.
            this->player().setOptions(mode, order.random, order.repeat);
        });
    }
    randomBox_ = new QCheckBox(QStringLiteral("Play random"), this);
    randomBox_->setObjectName(QStringLiteral("PlayRandomBox"));
    repeatBox_ = new QCheckBox(QStringLiteral("Repeat track"), this);
    repeatBox_->setObjectName(QStringLiteral("RepeatTrackBox"));
    repeatBox_->setToolTip(QStringLiteral("Loop playback"));
    auto* trayInfoBox = new QCheckBox(QStringLiteral("Tray info"), this);
    trayInfoBox->setObjectName(QStringLiteral("TrayInfoBox"));
    // Tray info and show art are plain fields written directly with no change signal, so these
    // boxes are set only here.
    trayInfoBox->setChecked(player.trayInfo);
    auto* showArtBox = new QCheckBox(QStringLiteral("Show art"), this);
    showArtBox->setObjectName(QStringLiteral("ShowArtBox"));
    showArtBox->setChecked(player.showArt);
    connect(randomBox_, &QCheckBox::clicked, this, [this](bool on) {
        const PlayOrder& order = this->player().order();
        this->player().setOptions(order.mode, on, order.repeat);
    });
    connect(repeatBox_, &QCheckBox::clicked, this, [this](bool on) {
        const PlayOrder& order = this->player().order();
        this->player().setOptions(order.mode, order.random, on);
    });
    connect(trayInfoBox, &QCheckBox::toggled, this, [this](bool on) { this->player().trayInfo = on; });
    connect(showArtBox, &QCheckBox::toggled, this, [this](bool on) { this->player().showArt = on; });
    connect(&player, &MediaPlayer::optionsChanged, this, &TransportStrip::showOptions);
    for (QWidget* w : std::initializer_list<QWidget*>{randomBox_, repeatBox_, trayInfoBox, showArtBox})
        options->addWidget(w);
    column->addLayout(options);

    // Connected before the catch-up below, so a start that happens later is not missed.
    connect(&player, &MediaPlayer::started, this, &TransportStrip::showStarted);
    // What happened before the strip existed.
    showOptions();
    showVolume(player.volumeLevel());
    if (player.playingEngine() != MediaKind::Engine::None)
        showStarted();
}

void TransportStrip::showStarted() {
    // Resetting to -1 makes the next showPosition draw even when the elapsed time equals the last
    // value drawn, such as 0.
    drawnElapsed_ = -1;
    progress_->setMaximum(player().totalSeconds());
    progress_->setValue(0);
}

void TransportStrip::followPlayback() {
    showPosition();
}

void TransportStrip::showStopped() {
    drawnElapsed_ = -1;
    // Draws where playback stopped, but only when an item has played.
    if (hasPlayed())
        showPosition();
}

void TransportStrip::showPosition() {
    const qint64 elapsed = player().elapsedSeconds();
    if (elapsed == drawnElapsed_)
        return;
    drawnElapsed_ = elapsed;
    progress_->setValue(elapsed);
}

void TransportStrip::showOptions() {
    const PlayOrder& order = player().order();
    // A mode outside 1 to 3 leaves every order button unchecked.
    const int mode = int(order.mode) - 1;
    for (int i = 0; i < 3; ++i)
        orderButtons_[i]->setChecked(i == mode);
    randomBox_->setChecked(order.random);
    repeatBox_->setChecked(order.repeat);
}

void TransportStrip::showVolume(int volume) {
    // Converts the player's level to a percentage of kMaxVolume, in 64 bits so the multiplication
    // cannot overflow an int.
    volumeGauge_->setValue(qint64(volume) * 100 / MediaPlayer::kMaxVolume);
}
