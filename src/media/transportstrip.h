#pragma once

#include "media/playbackview.h"

#include <QList>

class GaugeBar;
class QCheckBox;
class QRadioButton;
class QToolButton;

// The player's control strip: the progress bar (a press seeks), the transport buttons, mute and the
// volume, the play order and the options "Play random", "Repeat track", "Tray info" and "Show art".
// A host's own buttons (the panel's playlist operations) join the row of the transport buttons.
class TransportStrip final : public PlaybackView {
    Q_OBJECT
public:
    // `hostButtons` sit after the transport buttons, before the sound controls.
    TransportStrip(MediaPlayer& player, Workbench& workbench, const QList<QToolButton*>& hostButtons,
                   QWidget* parent = nullptr);

protected:
    void followPlayback() override;
    void showStopped() override;

private:
    void showStarted();
    void showPosition();
    void showOptions();
    void showVolume(int volume);

    GaugeBar* progress_ = nullptr;
    GaugeBar* volumeGauge_ = nullptr;
    QCheckBox* soundOnBox_ = nullptr;
    QRadioButton* orderButtons_[3] = {};
    QCheckBox* randomBox_ = nullptr;
    QCheckBox* repeatBox_ = nullptr;
    qint64 drawnElapsed_ = -1;
};
