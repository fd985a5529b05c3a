/*
 * FakeEngine implements MediaEngine for tests: load records each path and kind, then either fails
 * once when failNext is set, or restarts at position 0, plays and emits loaded. State changes pass
 * through setState, and finish lets a test end the current item by stopping and emitting
 * endOfFile. Length, file size and error values are fixed.
 */
#pragma once

// Stand-ins for the main window and, in tests of the player's rules, for the engine.
#include "../support/fake_workbench.h"
#include "platform/mediaengine.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

// Loads at once and plays until told otherwise; `failNext` makes the next load fail.
class FakeEngine final : public MediaEngine {
public:
    bool start() override { return true; }
    bool isStarted() const override { return true; }
    void shutDown() override {}
    void load(const QString& path, Kind kind) override {
        loads.append(path);
        kinds.append(kind);
        // The flag is cleared first so only the next load fails; a failed load leaves no item and
        // does not change the state.
        if (failNext) {
            failNext = false;
            item_ = false;
            Q_EMIT loadFailed(-13, "unrecognized file format");
            return;
        }
        item_ = true;
        // A successful load emits stateChanged (unless already playing) before loaded.
        position_ = 0;
        setState(State::Playing);
        Q_EMIT loaded();
    }
    void unload() override { item_ = false; }
    void play() override { setState(State::Playing); }
    void pause() override { setState(State::Paused); }
    void stop() override {
        position_ = 0;
        setState(State::Stopped);
    }
    State state() const override { return state_; }
    bool hasItem() const override { return item_; }
    double length() const override { return 250; }
    double position() const override { return position_; }
    void seek(double seconds) override { position_ = seconds; }
    std::optional<Levels> levels() const override { return std::nullopt; }
    qint64 fileSize() const override { return 4000000; }
    void setVolume(int volume) override { volume_ = volume; }
    int volume() const override { return volume_; }
    int lastErrorCode() const override { return -13; }
    QString errorText(int) const override { return "unrecognized file format"; }

    void finish() {
        setState(State::Stopped);
        Q_EMIT endOfFile();
    }

    QStringList loads;
    QList<Kind> kinds;
    bool failNext = false;

private:
    // Signals only on a real change, so calling play while already playing emits nothing.
    void setState(State s) {
        if (s == state_)
            return;
        state_ = s;
        Q_EMIT stateChanged(s);
    }
    State state_ = State::Stopped;
    bool item_ = false;
    double position_ = 0;
    int volume_ = 0;
};
