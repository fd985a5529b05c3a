#pragma once

#include <QString>

// Progress on the program's taskbar or dock entry, through the launcher-entry D-Bus signal that
// desktop docks and task managers understand. Without a session bus nothing happens.
namespace TaskbarProgress {

// `fraction` 0.0 .. 1.0 shows a bar; a negative value hides it.
void report(const QString& desktopFile, double fraction);

} // namespace TaskbarProgress
