// The playback display: time, levels, tags, album art, counters and the video's picture.
#include "media/mediaplayerpanel.h"

#include "media/mediaplayer.h"
#include "media/mediawidgets.h"
#include "media/model/albumart.h"
#include "media/model/mediatime.h"
#include "media/model/playlistmodel.h"
#include "platform/mediaengine.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringListModel>
#include <QTimer>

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
        if (meters_)
            meters_->setLevels(0, 0);
    }
}

void MediaPlayerPanel::onTick() {
    using Engine = MediaKind::Engine;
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
    if (player_->playingEngine() == MediaKind::Engine::Audio) {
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
