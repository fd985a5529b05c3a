#include "media/mediaplayer.h"

#include "core/statustext.h"

#include "media/model/albumart.h"
#include "media/model/mediatime.h"
#include "media/model/playlistmodel.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QUrl>

#include <cmath>

namespace {

using Engine = ExtensionKey::Engine;

int randomUpTo(int bound) {
    return bound <= 0 ? 0 : int(QRandomGenerator::global()->bounded(bound + 1));
}

// One of our four default pictures; `number` from 1 to 4.
QImage defaultArt(int number) {
    QSvgRenderer svg(QStringLiteral(":/art/default%1.svg").arg(number));
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

QString errorBoxText(const QString& message, int code, const QString& engineText) {
    QString text = message;
    if (!engineText.isEmpty())
        text += u'\n' + engineText;
    return text + QStringLiteral("\n(Error code: %1)").arg(code);
}

} // namespace

MediaPlayer::MediaPlayer(MediaEngine& engine, PlaylistModel& list, Workbench& workbench, QObject* parent)
    : PlayerControl(parent), engine_(engine), list_(list), workbench_(workbench),
      selection_(new QItemSelectionModel(&list, this)), order_(randomUpTo) {
    connect(&engine_, &MediaEngine::loaded, this, &MediaPlayer::onLoaded);
    connect(&engine_, &MediaEngine::loadFailed, this, &MediaPlayer::onLoadFailed);
    connect(&engine_, &MediaEngine::endOfFile, this, &MediaPlayer::onEndOfFile);
    connect(&engine_, &MediaEngine::stateChanged, this, &PlayerControl::statusChanged);
    // A shuffle takes the playing entry elsewhere; a replay must mark it there, not at its old row.
    connect(&list_, &QAbstractItemModel::layoutChanged, this, [this] {
        if (currentIndex_ >= 0 && list_.nowPlaying() >= 0)
            currentIndex_ = list_.nowPlaying();
    });
}

void MediaPlayer::setRandom(PlaylistModel::Random random) {
    order_ = PlayOrder(std::move(random));
}

int MediaPlayer::selectedIndex() const {
    const QModelIndex current = selection_->currentIndex();
    if (!current.isValid() || !selection_->isSelected(current))
        return -1;
    return current.row();
}

void MediaPlayer::select(int index) {
    if (index < 0 || index >= list_.count()) {
        selection_->clearCurrentIndex();
        selection_->clearSelection();
        return;
    }
    selection_->setCurrentIndex(list_.index(index), QItemSelectionModel::ClearAndSelect);
}

void MediaPlayer::playFile(const QString& path, int index) {
    currentFile_ = path;
    currentIndex_ = index;
    playCurrentFile();
}

void MediaPlayer::playCurrentFile() {
    if (playingEngine_ == Engine::Video)
        engine_.unload();
    const QFileInfo info(currentFile_);
    // Also what happens for the end marker: its text names no file.
    if (currentFile_.isEmpty() || !info.isFile())
        return;
    list_.setNowPlaying(currentIndex_ >= 0 && currentIndex_ < list_.count() ? currentIndex_ : -1);
    const Engine kind = ExtensionKey::engineForPath(currentFile_);
    loadingFile_ = currentFile_;
    loadingEngine_ = kind;
    // A module has no picture either, so the playlist comes back for it too.
    if (kind != Engine::None)
        Q_EMIT videoShown(kind == Engine::Video);
    switch (kind) {
    case Engine::Video:
        engine_.load(currentFile_, MediaEngine::Kind::Video);
        break;
    case Engine::Audio:
        if (showArt)
            loadArt();
        engine_.load(currentFile_, MediaEngine::Kind::AudioFile);
        break;
    case Engine::Module:
        engine_.load(currentFile_, MediaEngine::Kind::Module);
        break;
    case Engine::None:
        loadingEngine_ = Engine::None;
        loadingFile_.clear();
        announce();
        break;
    }
}

void MediaPlayer::onLoaded() {
    if (loadingFile_.isEmpty())
        return;
    const Engine kind = loadingEngine_;
    const QString path = loadingFile_;
    loadingFile_.clear();
    playingEngine_ = kind;
    const double length = engine_.length();
    qint64 size = engine_.fileSize();
    if (size <= 0)
        size = QFileInfo(path).size();
    switch (kind) {
    case Engine::Audio: {
        totalSeconds_ = MediaTime::roundSeconds(length);
        bitrateText_ = QString::number(MediaTime::audioBitrate(size, length)) + QStringLiteral(" kbps");
        tags_ = TagReader::read(path);
        break;
    }
    case Engine::Module:
        totalSeconds_ = MediaTime::roundSeconds(length);
        bitrateText_ = QStringLiteral("Module");
        break;
    case Engine::Video:
        totalSeconds_ = qint64(std::max(0.0, std::floor(length)));
        if (totalSeconds_ >= 1)
            bitrateText_ =
                QString::number(MediaTime::videoBitrate(size, totalSeconds_)) + QStringLiteral(" kbps");
        break;
    case Engine::None:
        break;
    }
    Q_EMIT started();
    Q_EMIT trackChanged();
    announce();
}

void MediaPlayer::onLoadFailed(int code, const QString& text) {
    if (loadingFile_.isEmpty())
        return;
    const Engine kind = loadingEngine_;
    loadingFile_.clear();
    playingEngine_ = Engine::None;
    switch (kind) {
    case Engine::Audio:
        Dialogs::error(dialogParent_, errorBoxText(QStringLiteral("Error playing audio file!"), code, text));
        break;
    case Engine::Module:
        Dialogs::error(dialogParent_,
                       errorBoxText(QStringLiteral("Error playing mod file, yo!"), code, text));
        break;
    case Engine::Video:
        Dialogs::error(dialogParent_, QStringLiteral("Cannot play this file. Possible reasons:\n- You need "
                                                     "video/audio codecs installed in your system"));
        announce();
        break;
    case Engine::None:
        break;
    }
}

void MediaPlayer::onEndOfFile() {
    // Only audio files go on by themselves: a module or a video that ends stays at its end. A finished
    // video has no picture left to show, so the playlist comes back in its place.
    if (playingEngine_ == Engine::Video)
        Q_EMIT videoShown(false);
    if (playingEngine_ != Engine::Audio)
        return;
    if (order_.repeat) {
        playCurrentFile();
        return;
    }
    if (list_.count() >= 2)
        next();
}

void MediaPlayer::announce() {
    workbench_.setStatusLine(StatusText::withLastChange(currentFile_));
    if (trayInfo)
        workbench_.showBalloon(QStringLiteral("Now playing"),
                               QStringLiteral("File: ") + currentFile_ + QStringLiteral("\nArtist: ") +
                                   tags_.artist + QStringLiteral("\nAlbum: ") + tags_.album +
                                   QStringLiteral("\nTitle: ") + tags_.title + QStringLiteral("\nLength: ") +
                                   MediaTime::text(totalSeconds_) + QStringLiteral("\nBitrate: ") +
                                   bitrateText_);
}

void MediaPlayer::loadArt() {
    const QString found = AlbumArt::findInFolder(QFileInfo(currentFile_).absolutePath());
    QImage picture;
    artPath_.clear();
    if (!found.isEmpty()) {
        picture.load(found);
        if (picture.isNull())
            picture = defaultArt(2);
        else
            artPath_ = found;
    } else {
        // Files without a picture beside them often carry one inside.
        picture = TagReader::embeddedCover(currentFile_);
        if (picture.isNull())
            picture = defaultArt(1 + randomUpTo(3));
    }
    art_ = picture;
    Q_EMIT artChanged();
}

void MediaPlayer::playIndex(int index) {
    if (index < 0 || index >= list_.count())
        return;
    select(index);
    playFile(list_.text(index), index);
}

// Transport --------------------------------------------------------------------------------------

void MediaPlayer::play() {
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
    if (engine_.state() == MediaEngine::State::Playing)
        engine_.pause();
    else
        engine_.play();
}

void MediaPlayer::pause() {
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
    const PlayOrder::Result r = order_.advance(list_, selectedIndex());
    Q_EMIT playedChanged();
    switch (r.outcome) {
    case PlayOrder::Result::Outcome::Nothing:
        return;
    case PlayOrder::Result::Outcome::EndOfPlayback:
        stop();
        Dialogs::information(dialogParent_, QStringLiteral("End of playback."));
        return;
    case PlayOrder::Result::Outcome::Play:
        playIndex(r.index);
        return;
    }
}

void MediaPlayer::previous() {
    if (currentFile_.isEmpty())
        return;
    playIndex(PlayOrder::previous(list_, selectedIndex()));
}

void MediaPlayer::playRandomFile() {
    playIndex(order_.randomEntry(list_));
}

void MediaPlayer::playFirstEntry() {
    playIndex(PlayOrder::firstEntry(list_, selectedIndex()));
}

void MediaPlayer::seekToSeconds(double seconds) {
    if (currentFile_.isEmpty() || playingEngine_ == Engine::None || !engine_.hasItem())
        return;
    engine_.seek(std::max(0.0, seconds));
    if (playingEngine_ == Engine::Video && seconds > 0)
        engine_.play();
    Q_EMIT seeked(positionUs());
}

// Volume -----------------------------------------------------------------------------------------

void MediaPlayer::setVolumeLevel(int volume) {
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
    if (currentFile_.isEmpty())
        return t;
    t.path = currentFile_;
    t.title = tags_.title.isEmpty() ? QFileInfo(currentFile_).completeBaseName() : tags_.title;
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
    return double(volume_) / kMaxVolume;
}

void MediaPlayer::setVolume(double volume) {
    setVolumeLevel(int(std::lround(std::clamp(volume, 0.0, 1.0) * kMaxVolume)));
}

PlayerControl::Loop MediaPlayer::loop() const {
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
    if (mode == order_.mode && random == order_.random && repeat == order_.repeat)
        return;
    order_.mode = mode;
    order_.random = random;
    order_.repeat = repeat;
    Q_EMIT optionsChanged();
    Q_EMIT loopOrShuffleChanged();
}

void MediaPlayer::seekBy(qint64 offsetUs) {
    seekToSeconds(engine_.position() + double(offsetUs) / 1e6);
}

void MediaPlayer::setPositionUs(qint64 positionUs) {
    seekToSeconds(double(positionUs) / 1e6);
}

void MediaPlayer::openUri(const QString& uri) {
    const QUrl url(uri);
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (uri.startsWith(u'/'))
        path = uri;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        playFile(path, -1);
}
