// The window caption, the history, the play order in the menu and the video's picture.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/model/mediatime.h"
#include "platform/mediaengine.h"
#include "ui/workbench.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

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
        onTick(); // show where it stopped
    }
}

void MediaPlayerPanel::onTick() {
    if (player_->currentFile().isEmpty() || player_->playingEngine() == MediaKind::Engine::None)
        return;
    const qint64 elapsed = player_->elapsedSeconds();
    if (elapsed == shownElapsed_)
        return;
    shownElapsed_ = elapsed;
    workbench().window()->setWindowTitle(player_->currentFile() + QStringLiteral(" - ") +
                                         MediaTime::text(elapsed) + u'/' +
                                         MediaTime::text(player_->totalSeconds()));
}

void MediaPlayerPanel::updateHistory() {
    const PlayOrder& order = player_->order();
    if (order.lastPlayedIndex() < 0 || history_->rowCount() >= order.history().size())
        return;
    const int at = history_->rowCount();
    history_->insertRows(at, int(order.history().size()) - at);
    for (int i = at; i < order.history().size(); ++i)
        history_->setData(history_->index(i), order.history().at(i));
}

void MediaPlayerPanel::updateOptionActions() {
    const PlayOrder& order = player_->order();
    const int mode = int(order.mode) - 1;
    for (int i = 0; i < 3; ++i)
        orderActions_[i]->setChecked(i == mode);
    randomAction_->setChecked(order.random);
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
    if (!video && !isBuilt())
        return; // the playlist area is what a panel shows when it is built
    ensureBuilt();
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
