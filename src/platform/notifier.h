#pragma once

#include <QString>

// Desktop notifications (org.freedesktop.Notifications), used where the desktop has no tray for balloons.
namespace Notifier {

// Returns false when no notification service answers; the caller then simply shows nothing.
bool notify(const QString& appName, const QString& title, const QString& text);

} // namespace Notifier
