#include "platform/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace Notifier {

bool notify(const QString& appName, const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const int timeoutMs = 5000;
    call << appName << 0u << QStringLiteral("dialog-information") << title << text << QStringList()
         << QVariantMap() << timeoutMs;
    // Fire and forget: a desktop without the service must not slow the program down.
    return bus.send(call);
}

} // namespace Notifier
