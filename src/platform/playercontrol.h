#pragma once

#include <QObject>
#include <QString>

// What the desktop's media controls (MPRIS) may see and do; implemented by the media player. Every
// command runs the same operation as the player's own button.
class PlayerControl : public QObject {
    Q_OBJECT
public:
    enum class Status { Stopped, Playing, Paused };
    enum class Loop { None, Track, Playlist };
    struct Track {
        QString path; // empty when nothing is current
        QString title;
        QString artist;
        QString album;
        qint64 lengthUs = 0;
        QString artPath; // a local picture file, or empty
    };

    using QObject::QObject;
    ~PlayerControl() override = default;

    virtual Status status() const = 0;
    virtual Track track() const = 0;
    virtual qint64 positionUs() const = 0;
    virtual double volume() const = 0; // 0.0 .. 1.0
    virtual void setVolume(double volume) = 0;
    virtual Loop loop() const = 0;
    virtual void setLoop(Loop loop) = 0;
    virtual bool shuffle() const = 0;
    virtual void setShuffle(bool on) = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    // A jump past the end of the track goes on to the next one.
    virtual void seekBy(qint64 offsetUs) = 0;
    virtual void setPositionUs(qint64 positionUs) = 0;
    // Plays a local file or file:// address of a kind the player plays; anything else is refused and
    // the answer says why (empty when the file is being loaded).
    virtual QString openUri(const QString& uri) = 0;

    // Set while a command of another program runs (the desktop's media controls): what it causes is
    // reported in the status line and a notification, never in a message box, so no program on the bus
    // can raise a box in front of the user.
    void setRemoteCaller(bool remote) { remoteCaller_ = remote; }

Q_SIGNALS:
    void statusChanged();
    // A file was loaded (each load is a track of its own), or a load failed and nothing is current.
    void trackChanged();
    void volumeChanged();
    void loopOrShuffleChanged();
    void seeked(qint64 positionUs); // after a jump, not during normal playback

protected:
    bool remoteCaller_ = false;
};
