#pragma once

#include <QString>

// What the desktop around the program offers: its task manager, run dialog and show-desktop, the
// screen's orientation and the X server's name. Each service says whether this desktop has it, so the
// menu can disable what cannot work. Must be called on the UI thread.
namespace DesktopShell {

// The desktop's task manager program, started detached; false when none is installed.
bool hasTaskManager();
bool openTaskManager();

// The desktop's "run a command" dialog (KRunner, the Xfce finder, ...); false when the desktop has none.
bool hasRunDialog();
bool openRunDialog();

// Minimizes every window to show the desktop, through the window manager's show-desktop mode (X11).
bool canShowDesktop();
bool showDesktop();

// Turns the primary screen by quarter turns (0 = unrotated .. 3 = 270 degrees) through XRandR; true
// when the screen is (now) in that orientation. The change is not saved for later sessions.
bool setScreenOrientation(int quarterTurns);

} // namespace DesktopShell
