#pragma once

#include <QWidget>

class MediaPlayer;
class Workbench;

// A view of what plays that follows it as it plays (the time, the meters, the progress bar). It takes
// the window's display tick only while something plays and the view is shown, so a stopped player or
// one whose views are hidden wakes nothing for them.
class PlaybackView : public QWidget {
    Q_OBJECT
public:
    PlaybackView(MediaPlayer& player, Workbench& workbench, QWidget* parent = nullptr);

protected:
    // On each tick while an item plays and the window is not minimized.
    virtual void followPlayback() = 0;
    // Once when playback stops or pauses: where it stopped.
    virtual void showStopped() = 0;
    // An item has played since the start: there is a position to show.
    bool hasPlayed() const;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    MediaPlayer& player() const { return player_; }
    Workbench& workbench() const { return workbench_; }

private:
    void followTicks();
    void onTick();

    MediaPlayer& player_;
    Workbench& workbench_;
    bool ticking_ = false;
};
