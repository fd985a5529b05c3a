/*
 * Binds the player's hotkeys through the desktop's global shortcuts portal on the session D-Bus.
 * probe reads the portal's version; if it is at least 1, it subscribes to Activated and emits
 * available. bind then opens a session with CreateSession and binds every key with BindShortcuts,
 * emitting through bound the keys the portal did not confirm. Each portal call goes through
 * request, whose answer comes later as a Response signal that a short-lived PortalRequest catches.
 * A generation counter, raised by each new session attempt and by unbind, makes late answers for a
 * dropped session count for nothing; activations are taken only from the current session.
 */
#include "platform/hotkeys_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

// Text the portal may show the user beside each key; the switch names every Key, so the empty
// fallback is reached only for a value outside the enum.
QString description(Hotkeys::Key key) {
    switch (key) {
    case Hotkeys::Key::Play:
        return QStringLiteral("Play");
    case Hotkeys::Key::Pause:
        return QStringLiteral("Pause or resume");
    case Hotkeys::Key::Stop:
        return QStringLiteral("Stop");
    case Hotkeys::Key::Next:
        return QStringLiteral("Next file in the playlist");
    case Hotkeys::Key::Back:
        return QStringLiteral("Previous file in the playlist");
    case Hotkeys::Key::PlaylistFirst:
        return QStringLiteral("First file in the playlist");
    case Hotkeys::Key::VolumeUp:
        return QStringLiteral("Volume up");
    case Hotkeys::Key::VolumeDown:
        return QStringLiteral("Volume down");
    case Hotkeys::Key::TakeScreenshot:
        return QStringLiteral("Take a screenshot");
    }
    return {};
}

// A handle token the portal puts into the request's object path; unique within this connection.
QString newToken() {
    // A fixed prefix followed by a random 32-bit number; no check is made against tokens already
    // in use.
    return QStringLiteral("trevalon%1").arg(QRandomGenerator::global()->generate());
}

// Where the portal will put the request object for `token`: known before the call, so the answer
// cannot arrive before we listen for it.
QString requestPath(const QString& token) {
    // The unique bus name, say ":1.42", loses its leading colon and has its dots turned into
    // underscores, giving "1_42", as the portal's request path scheme requires.
    QString sender = bus().baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace

// Writes one shortcut as a single D-Bus structure: its id, then its properties.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads the fields in the same order as operator<< writes them.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Waits for the Response signal of one portal request, then hands it on and goes away.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    PortalRequest(std::function<void(uint, const QVariantMap&)> onResponse, QObject* parent)
        : QObject(parent), onResponse_(std::move(onResponse)) {}

    // The first call subscribes at the predicted path; a later call moves the subscription to the
    // path the portal reports. The same path again changes nothing and returns true.
    bool listen(const QString& path) {
        if (path == path_)
            return true;
        if (!path_.isEmpty())
            bus().disconnect(QString(), path_, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(onResponse(uint, QVariantMap)));
        path_ = path;
        return bus().connect(QString(), path_, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(onResponse(uint, QVariantMap)));
    }

    // Code 2 is the portal's answer for a request that ended some other way than by the user;
    // callers treat any non-zero code as failure.
    void fail() { finish(2, {}); }

private Q_SLOTS:
    void onResponse(uint code, const QVariantMap& results) { finish(code, results); }

private:
    void finish(uint code, const QVariantMap& results) {
        // done_ makes a second finish a no-op, so a Response after fail(), or fail() after a
        // Response, is ignored.
        if (done_)
            return;
        done_ = true;
        bus().disconnect(QString(), path_, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
        // deleteLater defers deletion to the event loop, so the callback below still runs on a
        // live object.
        deleteLater();
        onResponse_(code, results);
    }

    std::function<void(uint, const QVariantMap&)> onResponse_;
    QString path_;
    bool done_ = false;
};

QString HotkeysPortal::shortcutId(Hotkeys::Key key) {
    // Indexed by the Key's position, so the order of this array must match the enum.
    static const char* const ids[] = {"play",           "pause",     "stop",        "next",           "back",
                                      "playlist-first", "volume-up", "volume-down", "take-screenshot"};
    return QLatin1String(ids[int(key)]);
}

QString HotkeysPortal::preferredTrigger(Hotkeys::Key key) {
    // Indexed like the enum as well: Key::VolumeUp gives "CTRL+KP_Add".
    static const char* const keys[] = {"d", "p", "s", "n", "b", "1", "KP_Add", "KP_Subtract", "z"};
    return QStringLiteral("CTRL+") + QLatin1String(keys[int(key)]);
}

HotkeysPortal::HotkeysPortal(QObject* parent) : QObject(parent) {
    // Registers the struct and its list so that they can be sent in BindShortcuts and read back
    // from its results.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

HotkeysPortal::~HotkeysPortal() {
    // unbind closes any open session, so the portal drops the shortcuts bound in it.
    unbind();
}

void HotkeysPortal::probe() {
    const QString unavailableText =
        QStringLiteral("Global hotkeys are not available: this Wayland desktop offers no global "
                       "shortcuts portal. The program runs without them.");
    if (!bus().isConnected()) {
        Q_EMIT unavailable(unavailableText);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QLatin1String(kInterface) << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, unavailableText] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error, a missing property and version 0 all count as unavailable.
        if (reply.isError() || reply.value().variant().toUInt() < 1) {
            Q_EMIT unavailable(unavailableText);
            return;
        }
        available_ = true;
        // Activated is subscribed once here and serves every session; onActivated filters by
        // session.
        bus().connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                      QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
        Q_EMIT available();
    });
}

void HotkeysPortal::request(const QString& method, QList<QVariant> arguments, Response onResponse) {
    const QString token = newToken();
    // The last argument must be the options map; handle_token is added to it so the request path
    // is known in advance.
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    auto* pending = new PortalRequest(std::move(onResponse), this);
    // Listening starts before the call goes out, so a quick Response is not missed.
    pending->listen(requestPath(token));
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, pending] {
        watcher->deleteLater();
        // The reply carries the request path the portal used; an error, or a failure to subscribe
        // there, ends the request with code 2.
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // An older portal may put the request elsewhere: listen where it says.
        if (reply.isError() || !pending->listen(reply.value().path()))
            pending->fail();
    });
}

void HotkeysPortal::bind() {
    // Does nothing before probe has found the portal or while a session is being opened; with a
    // session already open it only binds again.
    if (!available_ || opening_)
        return;
    if (!session_.isEmpty()) {
        bindShortcuts();
        return;
    }
    opening_ = true;
    // A new generation for this attempt: unbind or a later attempt changes generation_ and makes
    // this answer stale.
    const int generation = ++generation_;
    const QVariantMap options{{QStringLiteral("session_handle_token"), newToken()}};
    request(QStringLiteral("CreateSession"), {options},
            [this, generation](uint code, const QVariantMap& results) {
                const QVariant handle = results.value(QStringLiteral("session_handle"));
                // session_handle may arrive as an object path or as a string, and both are
                // accepted.
                const QString session = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                                            ? handle.value<QDBusObjectPath>().path()
                                            : handle.toString();
                // A stale answer's session is closed at once so that it does not keep shortcuts
                // bound.
                if (generation != generation_) {
                    closeSession(session); // given up while it was being opened
                    return;
                }
                opening_ = false;
                if (code != 0 || session.isEmpty()) {
                    // A failed session reports all nine keys as missing.
                    Q_EMIT bound({Hotkeys::kAll.begin(), Hotkeys::kAll.end()});
                    return;
                }
                session_ = session;
                bindShortcuts();
            });
}

void HotkeysPortal::bindShortcuts() {
    QList<PortalShortcut> shortcuts;
    for (const Hotkeys::Key key : Hotkeys::kAll)
        shortcuts.append({shortcutId(key),
                          {{QStringLiteral("description"), description(key)},
                           {QStringLiteral("preferred_trigger"), preferredTrigger(key)}}});
    // Taken without raising it, so a later unbind or new session attempt makes this answer stale.
    const int generation = generation_;
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
             QVariantMap()},
            [this, generation](uint code, const QVariantMap& results) {
                if (generation != generation_)
                    return;
                // Starts with every key and removes each id the portal says it bound; with a
                // non-zero code all keys stay missing.
                QList<Hotkeys::Key> missing{Hotkeys::kAll.begin(), Hotkeys::kAll.end()};
                if (code == 0) {
                    const auto boundShortcuts =
                        qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
                    for (const PortalShortcut& s : boundShortcuts)
                        missing.removeIf([&s](Hotkeys::Key key) { return shortcutId(key) == s.id; });
                }
                Q_EMIT bound(missing);
            });
}

void HotkeysPortal::unbind() {
    // Raising the generation makes any answer still on its way stale.
    ++generation_;
    opening_ = false;
    closeSession(session_);
    session_.clear();
}

void HotkeysPortal::closeSession(const QString& session) {
    if (session.isEmpty())
        return;
    // The Close call is sent without waiting for or checking its reply.
    bus().asyncCall(QDBusMessage::createMethodCall(QLatin1String(kService), session,
                                                   QStringLiteral("org.freedesktop.portal.Session"),
                                                   QStringLiteral("Close")));
}

void HotkeysPortal::onActivated(const QDBusMessage& signal) {
    const QList<QVariant> args = signal.arguments();
    // args.value gives an empty value for a missing argument, so a short signal yields an empty
    // session and is ignored below.
    const QString session = args.value(0).value<QDBusObjectPath>().path();
    const QString id = args.value(1).toString();
    if (session_.isEmpty() || session != session_)
        return;
    for (const Hotkeys::Key key : Hotkeys::kAll) {
        if (shortcutId(key) == id)
            Q_EMIT activated(key);
    }
}

#include "hotkeys_portal.moc"
