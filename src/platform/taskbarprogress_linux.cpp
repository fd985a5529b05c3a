/*
 * Sends one launcher-entry Update signal on the session bus per call, addressed to the application
 * URI built from the desktop file name. It carries a property map that shows the progress bar or
 * hides it. Nothing is kept between calls.
 */
#include "platform/taskbarprogress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace TaskbarProgress {

void report(const QString& desktopFile, double fraction) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/trevalon/player/launcher"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    // Zero still shows an empty bar. Values above 1 are clamped, so 1.7 is sent as 1.0.
    const bool visible = fraction >= 0.0;
    QVariantMap properties{{QStringLiteral("progress-visible"), visible}};
    if (visible)
        properties.insert(QStringLiteral("progress"), qBound(0.0, fraction, 1.0));
    signal << QStringLiteral("application://%1.desktop").arg(desktopFile) << properties;
    bus.send(signal);
}

} // namespace TaskbarProgress
