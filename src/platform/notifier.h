#pragma once

#include <QString>

// Desktop notifications (org.freedesktop.Notifications), used where the desktop has no tray for balloons.
namespace Notifier {

// Returns false when no notification service answers; the caller then simply shows nothing.
bool notify(const QString& appName, const QString& title, const QString& text);
// The same with the error icon.
bool notifyError(const QString& appName, const QString& title, const QString& text);
// A failure while the program ends: waits up to `timeoutMs` until the service has taken it, so the
// message is not lost with the process. False when no service took it.
bool notifyErrorAndWait(const QString& appName, const QString& title, const QString& text, int timeoutMs);

} // namespace Notifier
