/*
 * Sends desktop notifications as Notify method calls on the session bus. notifyCall builds the one
 * message all three entry points use. send posts it without waiting for an answer, while
 * notifyErrorAndWait blocks until the reply comes, so the caller knows the service took it.
 */
#include "platform/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace Notifier {

namespace {

// Arguments go in the order of the Notify signature: application name, id to replace (0 asks for a
// new notification), icon name, summary, body, an empty action list, empty hints, and the expiry
// time.
QDBusMessage notifyCall(const QString& appName, const QString& icon, const QString& title,
                        const QString& text) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Expiry time in milliseconds, so the notification closes after 5 seconds.
    const int shownMs = 5000;
    call << appName << 0u << icon << title << text << QStringList() << QVariantMap() << shownMs;
    return call;
}

bool send(const QString& appName, const QString& icon, const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Fire and forget: a desktop without the service must not slow the program down.
    return bus.send(notifyCall(appName, icon, title, text));
}

} // namespace

bool notify(const QString& appName, const QString& title, const QString& text) {
    return send(appName, QStringLiteral("dialog-information"), title, text);
}

bool notifyError(const QString& appName, const QString& title, const QString& text) {
    return send(appName, QStringLiteral("dialog-error"), title, text);
}

// Unlike send, this waits for the method reply. A timeout or an error reply both give false.
bool notifyErrorAndWait(const QString& appName, const QString& title, const QString& text, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage reply =
        bus.call(notifyCall(appName, QStringLiteral("dialog-error"), title, text), QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace Notifier
