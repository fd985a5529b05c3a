/*
 * Drives one playback engine from a playlist. playFile() or playIndex() set the current file, and
 * playCurrentFile() picks an engine kind from the path and asks the engine to load it. The
 * engine's loaded, loadFailed and endOfFile signals come back into onLoaded(), onLoadFailed() and
 * onEndOfFile(). The loading fields record what a load was for until its answer arrives; after
 * that, loadedFile_ and playingEngine_ describe what the engine holds. announce() writes the
 * status line and an optional balloon, and report() shows a message box or, for requests from
 * another program, the status line and a desktop notification.
 */
#include "media/mediaplayer.h"

#include "core/statustext.h"

#include "media/model/albumart.h"
#include "media/model/mediatime.h"
#include "media/model/playlistmodel.h"
#include "platform/notifier.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"

#include <QGuiApplication>

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QUrl>

#include <cmath>
#include <sys/stat.h>

namespace {

using Engine = MediaKind::Engine;

int randomUpTo(int bound) {
    // bounded(bound + 1) yields 0 to bound inclusive, so randomUpTo(3) gives 0, 1, 2 or 3; a bound
    // of 0 or less gives 0.
    return bound <= 0 ? 0 : int(QRandomGenerator::global()->bounded(bound + 1));
}

// One of our four default pictures; `number` from 1 to 4.
QImage defaultArt(int number) {
    // Renders the SVG from the compiled-in resources over black onto a 400x400 image.
    QSvgRenderer svg(QStringLiteral(":/media/art/default%1.svg").arg(number));
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// A file given as a file:// address: its name is not valid text, and the address keeps its bytes.
bool isAddress(const QString& path) {
    return path.startsWith(QLatin1String("file://"));
}

bool isFile(const QString& path) {
    if (!isAddress(path))
        return QFileInfo(path).isFile();
    const QByteArray bytes = QByteArray::fromPercentEncoding(QUrl(path).path(QUrl::FullyEncoded).toLatin1());
    struct stat info {};
    return ::stat(bytes.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString errorBoxText(const QString& message, int code, const QString& engineText) {
    QString text = message;
    if (!engineText.isEmpty())
        text += u'\n' + engineText;
    // E.g. message "Error playing audio file!", code 5 and an empty engine text give "Error
    // playing audio file!\n(Error code: 5)".
    return text + QStringLiteral("\n(Error code: %1)").arg(code);
}

} // namespace

MediaPlayer::MediaPlayer(MediaEngine& engine, PlaylistModel& list, Workbench& workbench, QObject* parent)
    : PlayerControl(parent), engine_(engine), list_(list), workbench_(workbench),
      selection_(new QItemSelectionModel(&list, this)), order_(randomUpTo) {
    // Registers the "media" resource bundle so the ":/media/art/..." paths used by defaultArt()
    // resolve.
    Q_INIT_RESOURCE(media);
    connect(&engine_, &MediaEngine::loaded, this, &MediaPlayer::onLoaded);
    connect(&engine_, &MediaEngine::loadFailed, this, &MediaPlayer::onLoadFailed);
    connect(&engine_, &MediaEngine::endOfFile, this, &MediaPlayer::onEndOfFile);
    connect(&engine_, &MediaEngine::stateChanged, this, &PlayerControl::statusChanged);
    // A shuffle takes the playing entry elsewhere; a replay must mark it there, not at its old row.
    connect(&list_, &QAbstractItemModel::layoutChanged, this, [this] {
        // Only moves the index when something was playing and the model still marks an entry.
        if (currentIndex_ >= 0 && list_.nowPlaying() >= 0)
            currentIndex_ = list_.nowPlaying();
    });
}

qint64 MediaPlayer::elapsedSeconds() const {
    const double position = engine_.position();
    // Video time is truncated, so 12.7 seconds shows as 12; audio and modules go through
    // MediaTime::roundSeconds.
    return playingEngine_ == Engine::Video ? qint64(position) : MediaTime::roundSeconds(position);
}

int MediaPlayer::selectedIndex() const {
    const QModelIndex current = selection_->currentIndex();
    // A current index alone is not enough: it must also be selected, so a cleared selection gives
    // -1.
    if (!current.isValid() || !selection_->isSelected(current))
        return -1;
    return current.row();
}

void MediaPlayer::select(int index) {
    // An out-of-range index, including -1, clears both the current index and the selection.
    if (index < 0 || index >= list_.count()) {
        selection_->clearCurrentIndex();
        selection_->clearSelection();
        return;
    }
    // ClearAndSelect leaves this row as the only selected one.
    selection_->setCurrentIndex(list_.index(index), QItemSelectionModel::ClearAndSelect);
}

void MediaPlayer::playFile(const QString& path, int index) {
    currentFile_ = path;
    currentIndex_ = index;
    playCurrentFile();
}

void MediaPlayer::playCurrentFile() {
    // A video is unloaded first, even when the new file turns out not to exist below.
    if (playingEngine_ == Engine::Video)
        engine_.unload();
    // Also what happens for the end marker: its text names no file.
    if (currentFile_.isEmpty() || !isFile(currentFile_))
        return;
    // Indexes outside the playlist, such as the -1 used for files opened from elsewhere, mark no
    // entry as playing.
    list_.setNowPlaying(currentIndex_ >= 0 && currentIndex_ < list_.count() ? currentIndex_ : -1);
    const Engine kind = MediaKind::engineForPath(currentFile_);
    // The engine's answer comes back through onLoaded() or onLoadFailed(), which read these three
    // fields rather than currentFile_, so they record exactly what this load was for.
    loadingFile_ = currentFile_;
    loadingRemote_ = remoteCaller_;
    loadingEngine_ = kind;
    // A module has no picture either, so the playlist comes back for it too.
    if (kind != Engine::None)
        Q_EMIT videoShown(kind == Engine::Video);
    switch (kind) {
    case Engine::Video:
        engine_.load(currentFile_, MediaEngine::Kind::Video);
        break;
    case Engine::Audio:
        // The art is chosen before the load starts, and only while "Show art" is on.
        if (showArt)
            loadArt();
        engine_.load(currentFile_, MediaEngine::Kind::AudioFile);
        break;
    case Engine::Module:
        engine_.load(currentFile_, MediaEngine::Kind::Module);
        break;
    case Engine::None:
        // No engine plays this kind: nothing is loaded and the loading state is cleared, but the
        // status line still names the file.
        loadingEngine_ = Engine::None;
        loadingFile_.clear();
        announce();
        break;
    }
}

void MediaPlayer::onLoaded() {
    // An empty loadingFile_ means no load is under way, so an engine signal with no request behind
    // it is ignored.
    if (loadingFile_.isEmpty())
        return;
    // loadingFile_ stays set and loadingEngine_ becomes Video, so the second load's answer passes
    // the check above and this branch is not taken again.
    if (loadingEngine_ == Engine::Audio && engine_.hasVideoTrack()) {
        // An MP4 holds sound only or a film; which one shows once it is open. A film starts over as video.
        loadingEngine_ = Engine::Video;
        Q_EMIT videoShown(true);
        engine_.load(loadingFile_, MediaEngine::Kind::Video);
        return;
    }
    const Engine kind = loadingEngine_;
    const QString path = loadingFile_;
    loadingFile_.clear();
    loadedFile_ = path;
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
        // Floors the length and keeps it at 0 or above: 59.9 seconds gives 59, and a negative
        // length gives 0.
        totalSeconds_ = qint64(std::max(0.0, std::floor(length)));
        // The bit rate is computed only with at least one whole second, which keeps a zero length
        // out of the division.
        if (totalSeconds_ >= 1)
            bitrateText_ =
                QString::number(MediaTime::videoBitrate(size, totalSeconds_)) + QStringLiteral(" kbps");
        break;
    case Engine::None:
        break;
    }
    // started() and trackChanged() go out after every field above is set, so their listeners read
    // the new values.
    Q_EMIT started();
    Q_EMIT trackChanged();
    announce();
}

void MediaPlayer::onLoadFailed(int code, const QString& text) {
    if (loadingFile_.isEmpty())
        return;
    const Engine kind = loadingEngine_;
    const bool remote = loadingRemote_;
    loadingFile_.clear();
    playingEngine_ = Engine::None;
    // The engine holds nothing now: the desktop's controls see no track.
    if (!loadedFile_.isEmpty()) {
        loadedFile_.clear();
        Q_EMIT trackChanged();
    }
    switch (kind) {
    case Engine::Audio:
        report(Dialogs::Kind::Error, errorBoxText(QStringLiteral("Error playing audio file!"), code, text),
               remote);
        break;
    case Engine::Module:
        report(Dialogs::Kind::Error, errorBoxText(QStringLiteral("Error playing mod file, yo!"), code, text),
               remote);
        break;
    case Engine::Video:
        report(Dialogs::Kind::Error,
               QStringLiteral("Cannot play this file. Possible reasons:\n- You need "
                              "video/audio codecs installed in your system"),
               remote);
        // Of the failures, only a video's also rewrites the status line through announce().
        announce();
        break;
    case Engine::None:
        break;
    }
}

void MediaPlayer::report(Dialogs::Kind kind, const QString& text, bool remote) {
    // Local requests get a message box over dialogParent_; remote ones get the text on one status
    // line, with "A\nB" becoming "A B", plus a notification titled with the program's display
    // name.
    if (!remote) {
        if (kind == Dialogs::Kind::Error)
            Dialogs::error(dialogParent_, text);
        else
            Dialogs::information(dialogParent_, text);
        return;
    }
    workbench_.setStatusLine(QString(text).replace(u'\n', u' '));
    const QString title = QGuiApplication::applicationDisplayName();
    if (kind == Dialogs::Kind::Error)
        Notifier::notifyError(title, title, text);
    else
        Notifier::notify(title, title, text);
}

void MediaPlayer::onEndOfFile() {
    // Only audio files go on by themselves: a module or a video that ends stays at its end. A finished
    // video has no picture left to show, so the playlist comes back in its place.
    if (playingEngine_ == Engine::Video)
        Q_EMIT videoShown(false);
    if (playingEngine_ != Engine::Audio)
        return;
    // "Repeat track" replays the same file instead of moving on.
    if (order_.repeat) {
        playCurrentFile();
        return;
    }
    // With fewer than two entries there is nothing else to move to.
    if (list_.count() >= 2)
        next();
}

void MediaPlayer::announce() {
    workbench_.setStatusLine(StatusText::withLastChange(currentFile_));
    // The balloon shows only with "Tray info" on; its fields come from the last successful load.
    if (trayInfo)
        workbench_.showBalloon(QStringLiteral("Now playing"),
                               QStringLiteral("File: ") + currentFile_ + QStringLiteral("\nArtist: ") +
                                   tags_.artist + QStringLiteral("\nAlbum: ") + tags_.album +
                                   QStringLiteral("\nTitle: ") + tags_.title + QStringLiteral("\nLength: ") +
                                   MediaTime::text(totalSeconds_) + QStringLiteral("\nBitrate: ") +
                                   bitrateText_);
}

void MediaPlayer::loadArt() {
    // Art comes from an image in the file's folder, else the file's embedded cover, else a default
    // picture.
    const QString found = AlbumArt::findInFolder(QFileInfo(currentFile_).absolutePath());
    QImage picture;
    artPath_.clear();
    if (!found.isEmpty()) {
        picture.load(found);
        // A picture found in the folder that fails to load falls back to default picture 2, and
        // artPath_ stays empty.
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
    // artPath_ is set only when a real image file was loaded, so track() reports a path only for
    // that case.
    Q_EMIT artChanged();
}

void MediaPlayer::playIndex(int index) {
    // Out-of-range indexes are ignored; a valid one is selected, and the entry's text is played as
    // the path.
    if (index < 0 || index >= list_.count())
        return;
    select(index);
    playFile(list_.text(index), index);
}
