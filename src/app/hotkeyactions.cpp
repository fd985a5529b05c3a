/*
 * run maps each hotkey to a MediaPlayer call, to a volume step that is shown in a balloon, or to a
 * screenshot; the screenshot key is first offered to a focused text box as undo.
 */
#include "app/hotkeyactions.h"

#include "app/screenshots.h"
#include "media/mediaplayer.h"
#include "ui/workbench.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

HotkeyActions::HotkeyActions(Workbench& workbench, MediaPlayer& player, Screenshots& screenshots,
                             QObject* parent)
    : QObject(parent), workbench_(workbench), player_(player), screenshots_(screenshots) {}

void HotkeyActions::run(Hotkeys::Key key) {
    switch (key) {
    case Hotkeys::Key::Play:
        // With no current file, play would have nothing to start, so the player steps to the next
        // entry instead.
        if (player_.currentFile().isEmpty())
            player_.next();
        else
            player_.play();
        break;
    case Hotkeys::Key::Pause:
        player_.togglePause();
        break;
    case Hotkeys::Key::Stop:
        player_.stop();
        break;
    case Hotkeys::Key::Next:
        player_.next();
        break;
    case Hotkeys::Key::Back:
        player_.previous();
        break;
    case Hotkeys::Key::PlaylistFirst:
        player_.playFirstEntry();
        break;
    case Hotkeys::Key::VolumeUp:
        changeVolume(kVolumeStep);
        break;
    case Hotkeys::Key::VolumeDown:
        changeVolume(-kVolumeStep);
        break;
    case Hotkeys::Key::TakeScreenshot:
        // A screenshot is taken only when Ctrl+Z was not passed on as undo.
        if (!passUndoToFocusedTextBox())
            screenshots_.take();
        break;
    }
}

bool HotkeyActions::passUndoToFocusedTextBox() {
    // The global grab takes Ctrl+Z from our own window too; where the user is typing it means undo.
    QWidget* focus = QApplication::focusWidget();
    // All three must hold: a focused widget exists, one of the program's windows is active, and
    // the widget takes text input.
    if (!focus || !QApplication::activeWindow() || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    // A press followed by a release gives the widget a whole keystroke; sendEvent delivers each
    // one before returning.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        QCoreApplication::sendEvent(focus, &key);
    }
    return true;
}

void HotkeyActions::changeVolume(int step) {
    player_.setVolumeLevel(player_.volumeLevel() + step);
    // The product is taken in 64 bits so it cannot overflow int, and the division rounds down. A
    // level at half of kMaxVolume shows 50.
    const int percent = int(qint64(player_.volumeLevel()) * 100 / MediaPlayer::kMaxVolume);
    workbench_.showBalloon(QStringLiteral("Volume"), QString::number(percent));
}
