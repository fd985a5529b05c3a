// The player's transport, volume and the face it shows to the desktop's media controls.
#include "media/mediaplayer.h"

#include "media/model/playlistmodel.h"
#include "ui/dialogs.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

using Engine = MediaKind::Engine;

// Transport --------------------------------------------------------------------------------------

void MediaPlayer::play() {
    // With a current file this only resumes the engine; without one it starts from the playlist,
    // but only when it holds more than one entry.
    if (!currentFile_.isEmpty()) {
        engine_.play();
        return;
    }
    if (list_.count() > 1)
        next();
}

void MediaPlayer::togglePause() {
    if (currentFile_.isEmpty())
        return;
    // Any state other than Playing, including Stalled, resumes.
    if (engine_.state() == MediaEngine::State::Playing)
        engine_.pause();
    else
        engine_.play();
}

void MediaPlayer::pause() {
    // Acts only while Playing, so pause() never resumes.
    if (engine_.state() == MediaEngine::State::Playing)
        togglePause();
}

void MediaPlayer::playPause() {
    if (currentFile_.isEmpty())
        play();
    else
        togglePause();
}

void MediaPlayer::stop() {
    if (!currentFile_.isEmpty())
        engine_.stop();
}

void MediaPlayer::next() {
    // Advances from the selected row, and playedChanged() fires on every call, even when nothing
    // is played.
    const PlayOrder::Result r = order_.advance(list_, selectedIndex());
    Q_EMIT playedChanged();
    switch (r.outcome) {
    case PlayOrder::Result::Outcome::Nothing:
        return;
    case PlayOrder::Result::Outcome::EndOfPlayback:
        // At the end of the order playback stops and the message goes out as a box or a
        // notification, following remoteCaller_.
        stop();
        report(Dialogs::Kind::Information, QStringLiteral("End of playback."), remoteCaller_);
        return;
    case PlayOrder::Result::Outcome::Play:
        playIndex(r.index);
        return;
    }
}

void MediaPlayer::previous() {
    // Without a current file, previous does nothing.
    if (currentFile_.isEmpty())
        return;
    playIndex(PlayOrder::previous(list_, selectedIndex()));
}

void MediaPlayer::playRandomFile() {
    // playIndex() ignores any index outside the playlist.
    playIndex(order_.randomEntry(list_));
}

void MediaPlayer::playFirstEntry() {
    playIndex(PlayOrder::firstEntry(list_, selectedIndex()));
}

void MediaPlayer::seekToSeconds(double seconds) {
    // Needs a current file, a successfully started item and an item in the engine.
    if (currentFile_.isEmpty() || playingEngine_ == Engine::None || !engine_.hasItem())
        return;
    // Negative targets clamp to 0; a video resumes only for a target above 0.
    engine_.seek(std::max(0.0, seconds));
    if (playingEngine_ == Engine::Video && seconds > 0)
        engine_.play();
    // seeked() reports the position read back from the engine after the seek.
    Q_EMIT seeked(positionUs());
}

// Volume -----------------------------------------------------------------------------------------

void MediaPlayer::setVolumeLevel(int volume) {
    // Clamps to 0 to 65000, e.g. 70000 becomes 65000; a volume of 0 while muted leaves the sound
    // off.
    volume = std::clamp(volume, 0, kMaxVolume);
    if (!soundOn_ && volume > 0) {
        // A new volume while muted turns the sound back on at that volume.
        soundOn_ = true;
        Q_EMIT soundOnChanged(true);
    }
    volume_ = volume;
    applyVolume();
}

void MediaPlayer::setSoundOn(bool on) {
    // Muting saves the volume and sets it to 0, and unmuting restores it: 30000, muted, gives
    // volume_ 0 with 30000 saved for storedVolume().
    if (on == soundOn_)
        return;
    soundOn_ = on;
    if (on) {
        volume_ = savedVolume_;
    } else {
        savedVolume_ = volume_;
        volume_ = 0;
    }
    applyVolume();
    Q_EMIT soundOnChanged(on);
}

void MediaPlayer::applyVolume() {
    // Every change reaches the engine and emits both the level signal and PlayerControl's
    // volumeChanged().
    engine_.setVolume(volume_);
    Q_EMIT volumeLevelChanged(volume_);
    Q_EMIT volumeChanged();
}

// PlayerControl ----------------------------------------------------------------------------------

PlayerControl::Status MediaPlayer::status() const {
    if (currentFile_.isEmpty() || !engine_.hasItem())
        return Status::Stopped;
    switch (engine_.state()) {
    case MediaEngine::State::Playing:
    // A stalled engine is reported to the desktop as playing.
    case MediaEngine::State::Stalled:
        return Status::Playing;
    case MediaEngine::State::Paused:
        return Status::Paused;
    case MediaEngine::State::Stopped:
        break;
    }
    return Status::Stopped;
}

PlayerControl::Track MediaPlayer::track() const {
    Track t;
    if (loadedFile_.isEmpty())
        return t;
    t.path = loadedFile_;
    // Without a title tag the file name minus its last extension is used: "song.live.mp3" gives
    // "song.live".
    t.title = tags_.title.isEmpty() ? QFileInfo(loadedFile_).completeBaseName() : tags_.title;
    t.artist = tags_.artist;
    t.album = tags_.album;
    t.lengthUs = qint64(engine_.length() * 1e6);
    t.artPath = artPath_;
    return t;
}

qint64 MediaPlayer::positionUs() const {
    return currentFile_.isEmpty() ? 0 : qint64(engine_.position() * 1e6);
}

double MediaPlayer::volume() const {
    // The range 0 to 65000 maps to 0.0 to 1.0; the starting 21666 gives about 0.333.
    return double(volume_) / kMaxVolume;
}

void MediaPlayer::setVolume(double volume) {
    // E.g. 0.5 gives 32500; values outside 0 to 1 are clamped first.
    setVolumeLevel(int(std::lround(std::clamp(volume, 0.0, 1.0) * kMaxVolume)));
}

PlayerControl::Loop MediaPlayer::loop() const {
    // "Repeat track" wins over the play order.
    if (order_.repeat)
        return Loop::Track;
    return order_.mode == PlayOrder::Mode::PlayAll ? Loop::Playlist : Loop::None;
}

void MediaPlayer::setLoop(Loop loop) {
    switch (loop) {
    case Loop::Track:
        setOptions(order_.mode, order_.random, true);
        break;
    case Loop::Playlist:
        setOptions(PlayOrder::Mode::PlayAll, order_.random, false);
        break;
    case Loop::None:
        // Without looping the list ends after one round: that is "Play once".
        setOptions(order_.mode == PlayOrder::Mode::PlayAll ? PlayOrder::Mode::PlayOnce : order_.mode,
                   order_.random, false);
        break;
    }
}

bool MediaPlayer::shuffle() const {
    return order_.random;
}

void MediaPlayer::setShuffle(bool on) {
    setOptions(order_.mode, on, order_.repeat);
}

void MediaPlayer::setOptions(PlayOrder::Mode mode, bool random, bool repeat) {
    // Unchanged options emit nothing.
    if (mode == order_.mode && random == order_.random && repeat == order_.repeat)
        return;
    order_.mode = mode;
    order_.random = random;
    order_.repeat = repeat;
    Q_EMIT optionsChanged();
    Q_EMIT loopOrShuffleChanged();
}

void MediaPlayer::seekBy(qint64 offsetUs) {
    // A target at or past the end moves on instead of seeking: at 170 s of 180 s, +15 s gives 185,
    // so next() runs.
    const double target = engine_.position() + double(offsetUs) / 1e6;
    if (!loadedFile_.isEmpty() && engine_.length() > 0 && target >= engine_.length()) {
        next();
        return;
    }
    seekToSeconds(target);
}

void MediaPlayer::setPositionUs(qint64 positionUs) {
    seekToSeconds(double(positionUs) / 1e6);
}

QString MediaPlayer::openUri(const QString& uri) {
    const QUrl url(uri);
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (uri.startsWith(u'/'))
        path = uri;
    if (path.isEmpty())
        return QStringLiteral("Only local files are opened: %1").arg(uri);
    if (!QFileInfo(path).isFile())
        return QStringLiteral("No such file: %1").arg(path);
    // A playlist file (.m3u and the like) names other files: it is not played, and not imported here.
    if (MediaKind::engineForPath(path) == Engine::None)
        return QStringLiteral("Not a file the player plays: %1").arg(path);
    // -1 means the file does not come from the playlist.
    playFile(path, -1);
    return {};
}
