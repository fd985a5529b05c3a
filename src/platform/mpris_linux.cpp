/*
 * Publishes PlayerControl on the session bus as an MPRIS2 player. Mpris creates a plain QObject,
 * attaches the root and player adaptors to it, registers it at the MPRIS object path and claims a
 * bus name. The adaptors read state through Mpris's playerProperties() and metadata(). They send
 * commands to PlayerControl through remotely(), which marks each call as coming from another
 * program. PlayerControl's change signals lead to announceChanges(), which compares the current
 * properties with the last announced ones and sends PropertiesChanged with only the differences.
 * Track ids come from a counter that goes up on every trackChanged.
 */
#include "platform/mpris.h"

#include "platform/playercontrol.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The MPRIS track id reported whenever nothing is loaded.
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// Loop::None, and any value the switch does not name, fall through to "None"; statusName below
// treats Stopped the same way.
QString loopName(PlayerControl::Loop loop) {
    switch (loop) {
    case PlayerControl::Loop::Track:
        return QStringLiteral("Track");
    case PlayerControl::Loop::Playlist:
        return QStringLiteral("Playlist");
    case PlayerControl::Loop::None:
        break;
    }
    return QStringLiteral("None");
}

QString statusName(PlayerControl::Status status) {
    switch (status) {
    case PlayerControl::Status::Playing:
        return QStringLiteral("Playing");
    case PlayerControl::Status::Paused:
        return QStringLiteral("Paused");
    case PlayerControl::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

} // namespace

// org.mpris.MediaPlayer2: who we are.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // Parented to the exported object, so registerObject with ExportAdaptors publishes it. mpris_
    // is kept only to emit raiseRequested.
    MprisRootAdaptor(QObject* exported, Mpris* mpris) : QDBusAbstractAdaptor(exported), mpris_(mpris) {}

    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Trevalon Player"); }
    QString desktopEntry() const { return QStringLiteral("trevalon-player"); }
    // Only file URIs are offered, matching the local-file check in OpenUri.
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList supportedMimeTypes() const {
        return {QStringLiteral("audio/mpeg"),         QStringLiteral("audio/flac"),
                QStringLiteral("audio/x-flac"),       QStringLiteral("audio/ogg"),
                QStringLiteral("audio/x-vorbis+ogg"), QStringLiteral("audio/x-wav"),
                QStringLiteral("audio/wav"),          QStringLiteral("audio/aac"),
                QStringLiteral("audio/mp4"),          QStringLiteral("audio/x-m4a"),
                QStringLiteral("audio/x-ms-wma"),     QStringLiteral("audio/x-ape"),
                QStringLiteral("audio/x-wavpack"),    QStringLiteral("audio/x-aiff"),
                QStringLiteral("audio/x-mod"),        QStringLiteral("audio/x-xm"),
                QStringLiteral("audio/x-s3m"),        QStringLiteral("audio/x-it"),
                QStringLiteral("video/mpeg"),         QStringLiteral("video/x-msvideo"),
                QStringLiteral("video/x-ms-wmv"),     QStringLiteral("video/mp4"),
                QStringLiteral("video/x-m4v"),        QStringLiteral("audio/x-opus+ogg"),
                QStringLiteral("audio/x-matroska"),   QStringLiteral("video/x-matroska"),
                QStringLiteral("video/webm"),         QStringLiteral("video/quicktime")};
    }

public Q_SLOTS:
    // Only emits the signal; bringing the window forward is left to whoever listens to Mpris.
    void Raise() { Q_EMIT mpris_->raiseRequested(); }
    void Quit() {} // CanQuit is false: leaving asks the user first, in the window

private:
    Mpris* mpris_;
};

// org.mpris.MediaPlayer2.Player: transport, state and the current track.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ can)
    Q_PROPERTY(bool CanGoPrevious READ can)
    Q_PROPERTY(bool CanPlay READ can)
    Q_PROPERTY(bool CanPause READ can)
    Q_PROPERTY(bool CanSeek READ can)
    Q_PROPERTY(bool CanControl READ can)
public:
    MprisPlayerAdaptor(QObject* exported, Mpris* mpris) : QDBusAbstractAdaptor(exported), mpris_(mpris) {}

    // Read from the same map that announceChanges compares, so a Get and a PropertiesChanged never
    // disagree. The value is an empty string once the control is gone, because the map is then
    // empty.
    QString playbackStatus() const {
        return mpris_->playerProperties().value(QStringLiteral("PlaybackStatus")).toString();
    }
    QString loopStatus() const {
        return mpris_->playerProperties().value(QStringLiteral("LoopStatus")).toString();
    }
    // Unknown values are ignored without an error; nothing happens without a control.
    void setLoopStatus(const QString& value) {
        if (!control())
            return;
        if (value == QLatin1String("None"))
            control()->setLoop(PlayerControl::Loop::None);
        else if (value == QLatin1String("Track"))
            control()->setLoop(PlayerControl::Loop::Track);
        else if (value == QLatin1String("Playlist"))
            control()->setLoop(PlayerControl::Loop::Playlist);
    }
    // Also serves MinimumRate and MaximumRate, so clients see a fixed rate of 1.0.
    double rate() const { return 1.0; }
    void setRate(double) {} // the player has one rate
    bool shuffle() const { return control() && control()->shuffle(); }
    void setShuffle(bool on) {
        if (control())
            control()->setShuffle(on);
    }
    QVariantMap metadata() const { return mpris_->metadata(); }
    double volume() const { return control() ? control()->volume() : 0.0; }
    // NaN and infinities are dropped, and other values are clamped: 1.7 becomes 1.0 and -0.2
    // becomes 0.0.
    void setVolume(double value) {
        if (control() && std::isfinite(value))
            control()->setVolume(std::clamp(value, 0.0, 1.0));
    }
    // In microseconds. It is not part of playerProperties, so it is never announced; clients learn
    // of jumps from Seeked.
    qlonglong position() const { return control() ? control()->positionUs() : 0; }
    // All the Can* properties read from here, so every one of them is true whatever the state.
    bool can() const { return true; }

public Q_SLOTS:
    void Next() { run(&PlayerControl::next); }
    void Previous() { run(&PlayerControl::previous); }
    void Pause() { run(&PlayerControl::pause); }
    void PlayPause() { run(&PlayerControl::playPause); }
    void Stop() { run(&PlayerControl::stop); }
    void Play() { run(&PlayerControl::play); }
    // Unlike the transport slots, this runs inside the call. The offset is relative and in
    // microseconds.
    void Seek(qlonglong Offset) {
        remotely([Offset](PlayerControl* c) { c->seekBy(Offset); });
    }
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
        // A request for a track that is no longer current, or beyond its end, is ignored.
        if (!control() || TrackId.path() != mpris_->trackId() || Position < 0)
            return;
        // The end is checked only when the length is known; with lengthUs 0, any non-negative
        // position passes.
        const qint64 length = control()->track().lengthUs;
        if (length > 0 && Position > length)
            return;
        remotely([Position](PlayerControl* c) { c->setPositionUs(Position); });
    }
    void OpenUri(const QString& Uri, const QDBusMessage& message) {
        // Local files only: the player plays nothing from the network on a remote request.
        QString refusal = QStringLiteral("Only local files (file://) are opened: %1").arg(Uri);
        if (QUrl(Uri).isLocalFile())
            remotely([&](PlayerControl* c) { refusal = c->openUri(Uri); });
        if (refusal.isEmpty())
            return;
        // Tells Qt not to send its own empty reply, since the error reply is sent by hand on the
        // next line.
        message.setDelayedReply(true);
        mpris_->bus_.send(message.createErrorReply(QDBusError::InvalidArgs, refusal));
    }

Q_SIGNALS:
    void Seeked(qlonglong Position);

private:
    // Null once PlayerControl is destroyed, because control_ is a QPointer; every caller checks
    // for this.
    PlayerControl* control() const { return mpris_->control_.data(); }
    // Runs `command` as the command of another program: what it causes raises no message box.
    template <typename Command> void remotely(Command&& command) {
        // The remote flag is set only around the command, so later actions from the window are not
        // taken for remote ones.
        PlayerControl* c = control();
        if (!c)
            return;
        c->setRemoteCaller(true);
        command(c);
        c->setRemoteCaller(false);
    }
    // After the reply, so the caller never waits on what the operation does.
    void run(void (PlayerControl::*operation)()) {
        // Queued on the adaptor, so the D-Bus reply goes out before the operation runs.
        QMetaObject::invokeMethod(
            this, [this, operation] { remotely([operation](PlayerControl* c) { (c->*operation)(); }); },
            Qt::QueuedConnection);
    }

    Mpris* mpris_;
};

Mpris::Mpris(PlayerControl* control, QObject* parent)
    : Mpris(control, QDBusConnection::sessionBus(), parent) {}

Mpris::Mpris(PlayerControl* control, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), control_(control), bus_(bus) {
    // Leaves the object idle: serviceName_ stays empty, so isRegistered() is false and the
    // destructor does nothing.
    if (!control || !bus_.isConnected() || !bus_.interface())
        return;
    exported_ = new QObject(this);
    new MprisRootAdaptor(exported_, this);
    auto* player = new MprisPlayerAdaptor(exported_, this);
    if (!bus_.registerObject(objectPath, exported_, QDBusConnection::ExportAdaptors)) {
        // Deleting the exported object also deletes both adaptors, since they are its children.
        delete exported_;
        exported_ = nullptr;
        return;
    }
    // A second running player keeps the plain name free for the first.
    const QString basic = QString::fromLatin1(basicServiceName);
    QString name = basic;
    // DontQueueService makes the call fail at once when the name is held, instead of waiting in
    // line. The fallback then adds the process id, as in ".instance4242".
    const auto taken = bus_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    if (taken.value() != QDBusConnectionInterface::ServiceRegistered) {
        name = basic + QStringLiteral(".instance") + QString::number(::getpid());
        if (bus_.interface()
                ->registerService(name, QDBusConnectionInterface::DontQueueService,
                                  QDBusConnectionInterface::DontAllowReplacement)
                .value() != QDBusConnectionInterface::ServiceRegistered) {
            // When the fallback name is also held, the object is withdrawn again and Mpris stays
            // unregistered.
            bus_.unregisterObject(objectPath);
            delete exported_;
            exported_ = nullptr;
            return;
        }
    }
    serviceName_ = name;
    // The baseline for the first diff, so that the first announcement carries only what changed
    // after registration.
    announced_ = playerProperties();

    connect(control, &PlayerControl::statusChanged, this, &Mpris::announceChanges);
    connect(control, &PlayerControl::volumeChanged, this, &Mpris::announceChanges);
    connect(control, &PlayerControl::loopOrShuffleChanged, this, &Mpris::announceChanges);
    connect(control, &PlayerControl::trackChanged, this, &Mpris::onTrackChanged);
    // Forwarded straight to the adaptor's signal, which Qt exports as the MPRIS Seeked signal.
    connect(control, &PlayerControl::seeked, player, &MprisPlayerAdaptor::Seeked);
}

Mpris::~Mpris() {
    if (!isRegistered())
        return;
    bus_.unregisterObject(objectPath);
    bus_.interface()->unregisterService(serviceName_);
}

// Changes with every load, because trackNumber_ does: a counter of 3 gives ".../Track/3".
// SetPosition compares against it to reject stale requests.
QString Mpris::trackId() const {
    if (!control_ || control_->track().path.isEmpty())
        return noTrack;
    return QStringLiteral("/org/trevalon/Player/Track/%1").arg(trackNumber_);
}

QVariantMap Mpris::metadata() const {
    QVariantMap map;
    // mpris:trackid is always present, even with no control or no track.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId())));
    if (!control_)
        return map;
    const PlayerControl::Track track = control_->track();
    if (track.path.isEmpty())
        return map;
    // Without a title tag the desktop shows the file's name rather than nothing.
    map.insert(QStringLiteral("xesam:title"),
               track.title.isEmpty() ? QFileInfo(track.path).completeBaseName() : track.title);
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    map.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(track.path).toString(QUrl::FullyEncoded));
    // The length is left out when unknown, rather than sent as 0.
    if (track.lengthUs > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    if (!track.artPath.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"),
                   QUrl::fromLocalFile(track.artPath).toString(QUrl::FullyEncoded));
    return map;
}

// Empty without a control. Metadata is included, so a new track shows up in the diff.
QVariantMap Mpris::playerProperties() const {
    QVariantMap map;
    if (!control_)
        return map;
    map.insert(QStringLiteral("PlaybackStatus"), statusName(control_->status()));
    map.insert(QStringLiteral("LoopStatus"), loopName(control_->loop()));
    map.insert(QStringLiteral("Shuffle"), control_->shuffle());
    map.insert(QStringLiteral("Volume"), control_->volume());
    map.insert(QStringLiteral("Metadata"), metadata());
    return map;
}

void Mpris::onTrackChanged() {
    // Every load is a track of its own, also the same file played again: clients see it start anew.
    ++trackNumber_;
    announceChanges();
}

// Loops over the current map only, so a key that has disappeared since the last announcement is
// never reported.
void Mpris::announceChanges() {
    if (!isRegistered())
        return;
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (announced_.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    // Saved even when nothing changed, so the next diff starts from the current values.
    announced_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The PropertiesChanged arguments: the interface name, the changed values, and an empty list
    // of invalidated names.
    signal << playerInterface << changed << QStringList();
    bus_.send(signal);
}

#include "mpris_linux.moc"
