#pragma once

#include "platform/hotkeys.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <functional>

// One shortcut as the portal speaks of it: an id and its properties ("description", "preferred_trigger").
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The desktop's global shortcuts on Wayland, through the XDG GlobalShortcuts portal on the session bus.
// Every step answers later: probe() -> available() or unavailable(); bind() -> bound().
class HotkeysPortal final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";

    // The shortcut's id at the portal, and the trigger asked for ("CTRL+d").
    static QString shortcutId(Hotkeys::Key key);
    static QString preferredTrigger(Hotkeys::Key key);

    explicit HotkeysPortal(QObject* parent = nullptr);
    ~HotkeysPortal() override;

    // Reads the interface's version property: whether this desktop offers the portal at all.
    void probe();
    bool isAvailable() const { return available_; }
    // Opens a session and binds the nine shortcuts with their preferred triggers.
    void bind();
    // Closes the session: the desktop gives the keys back.
    void unbind();

Q_SIGNALS:
    void available();
    void unavailable(const QString& reason);
    // The session's shortcuts are bound; `missing` lists the keys the desktop did not bind.
    void bound(const QList<Hotkeys::Key>& missing);
    void activated(Hotkeys::Key key);

private Q_SLOTS:
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    void onActivated(const QDBusMessage& signal);

private:
    using Response = std::function<void(uint code, const QVariantMap& results)>;
    // Calls a portal method whose answer comes as the Response signal of a request object.
    void request(const QString& method, QList<QVariant> arguments, Response onResponse);
    void bindShortcuts();
    void closeSession(const QString& session);

    bool available_ = false;
    bool opening_ = false; // a session is being created
    QString session_;
    int generation_ = 0; // answers for a session given up meanwhile are dropped
};
