#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

// The one media engine: audio files, tracker modules, video and audio CD. A facade on the UI thread:
// every signal is delivered on the UI thread. One item is loaded at a time.
class MediaEngine : public QObject {
    Q_OBJECT
public:
    enum class Kind { AudioFile, Module, Video, CdTrack };
    enum class State { Stopped, Playing, Stalled, Paused };
    struct Levels {
        int left = 0;  // 0 .. 32768
        int right = 0; // 0 .. 32768
    };

    using QObject::QObject;
    ~MediaEngine() override = default;

    // Starts the engine on the default audio output (falling back to a silent output where there is
    // none). Returns false on failure; lastErrorCode() then says why and the program goes on silently.
    virtual bool start() = 0;
    virtual bool isStarted() const = 0;
    // start() failed because the engine's library has an incompatible version: the program cannot run.
    virtual bool wrongLibraryVersion() const { return false; }
    // Releases everything; safe to call twice.
    virtual void shutDown() = 0;

    // Loads `path` and starts playing it (starting the engine first if it never ran). Asynchronous:
    // loaded() or loadFailed() follows.
    virtual void load(const QString& path, Kind kind) = 0;
    // Frees the current item (nothing loaded afterwards).
    virtual void unload() = 0;
    virtual void play() = 0;  // resume without restart
    virtual void pause() = 0; // keeps the position
    virtual void stop() = 0;  // halts and rewinds to 0
    virtual State state() const = 0;
    virtual bool hasItem() const = 0;

    virtual double length() const = 0;   // seconds, 0 when unknown
    virtual double position() const = 0; // seconds
    virtual void seek(double seconds) = 0;
    // Peak levels of the last moments; nullopt when no level is available.
    virtual std::optional<Levels> levels() const = 0;
    // File size in bytes of the loaded item, for the bit rate; 0 when unknown.
    virtual qint64 fileSize() const = 0;
    // The loaded item holds a moving picture (a cover picture does not count), whatever its kind.
    virtual bool hasVideoTrack() const { return false; }

    // 0 .. 65000, the player's own volume.
    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;

    // The widget that shows the picture of video items, owned by `parent`; null where the engine draws
    // no video (video items then play their sound only).
    virtual QWidget* createVideoWidget(QWidget* parent) {
        Q_UNUSED(parent);
        return nullptr;
    }

    virtual int lastErrorCode() const = 0;
    virtual QString errorText(int code) const = 0;

Q_SIGNALS:
    void loaded(); // length and position are known now
    void loadFailed(int code, const QString& text);
    void stateChanged(MediaEngine::State state);
    void endOfFile(); // the item played to its end (not on stop or unload)
};
