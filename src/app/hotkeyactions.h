#pragma once

#include "platform/hotkeys.h"

#include <QObject>

class MediaPlayer;
class Screenshots;
class Workbench;

// What each of the nine global hotkeys does: the player's transport, the volume and a screenshot.
class HotkeyActions final : public QObject {
    Q_OBJECT
public:
    static constexpr int kVolumeStep = 650; // one hundredth of the full volume

    HotkeyActions(Workbench& workbench, MediaPlayer& player, Screenshots& screenshots,
                  QObject* parent = nullptr);

    void run(Hotkeys::Key key);

    // Ctrl+Z goes to the focused text box of our active window as its undo key; false when there is
    // no such box, so the key takes its screenshot.
    static bool passUndoToFocusedTextBox();

private:
    void changeVolume(int step);

    Workbench& workbench_;
    MediaPlayer& player_;
    Screenshots& screenshots_;
};
