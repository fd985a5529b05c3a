#pragma once

#include "platform/mediaengine.h"

#include <QElapsedTimer>
#include <QPointer>

#include <atomic>

struct mpv_handle;
struct mpv_event;
struct mpv_node;
struct MpvLibrary;
class MpvVideoWindow;

// The engine over libmpv's client API, loaded when the engine first starts (MpvLibrary). mpv runs on its own
// threads; its events are drained on the UI thread after mpv's wake-up callback queues a call, so every
// signal arrives on the UI thread.
class MpvEngine final : public MediaEngine {
    Q_OBJECT
public:
    explicit MpvEngine(QObject* parent = nullptr);
    ~MpvEngine() override;

    bool start() override;
    bool isStarted() const override { return handle_ != nullptr; }
    bool wrongLibraryVersion() const override { return wrongVersion_; }
    void shutDown() override;

    void load(const QString& path, Kind kind) override;
    void unload() override;
    void play() override;
    void pause() override;
    void stop() override;
    State state() const override { return state_; }
    bool hasItem() const override { return item_ != Item::None; }

    double length() const override { return length_; }
    double position() const override { return position_; }
    void seek(double seconds) override;
    std::optional<Levels> levels() const override;
    qint64 fileSize() const override { return fileSize_; }
    bool hasVideoTrack() const override { return hasVideoTrack_; }

    void setVolume(int volume) override;
    int volume() const override { return volume_; }

    // One video window at a time draws the picture; a newer one takes over.
    QWidget* createVideoWidget(QWidget* parent) override;

    int lastErrorCode() const override { return lastError_; }
    QString errorText(int code) const override;

private:
    friend class MpvVideoWindow;
    // The window's renderer came up (or is about to go): video items get their picture (or lose it).
    void setVideoOutput(MpvVideoWindow* window, bool ready);
    const char* videoTrackChoice() const;
    void startLoading(); // hands the item of load() to mpv

    enum class Item { None, Loading, Loaded };
    struct ObservedProperty;
    static const ObservedProperty observed_[];

    // Follows the properties of the table that are followed from the start.
    void observeFromStart();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void failLater(int code);
    static double mpvVolume(int volume);
    void updateState();
    void setPaused(bool paused);
    void command(std::initializer_list<const char*> args);
    void setMeters(bool on) const;
    void applyMeters(const mpv_node* node);
    void readLoadedFacts();

    const MpvLibrary* lib_ = nullptr; // loaded by the first start()
    bool wrongVersion_ = false;
    bool wasShutDown_ = false;
    mpv_handle* handle_ = nullptr;
    std::atomic<bool> wakeupQueued_{false};
    bool draining_ = false;
    bool drainAgain_ = false;

    Item item_ = Item::None;
    // The playlist entry of the last load; events of replaced entries are ignored.
    qint64 entryId_ = -1;
    qint64 startedId_ = -1;
    QString path_;
    QString endedPath_; // the item that last played to its end, for a later play()
    Kind kind_ = Kind::AudioFile;
    bool paused_ = false;
    bool stalled_ = false;
    bool stopped_ = false; // halted and rewound, waiting for play()
    bool seeking_ = false;
    std::optional<double> pendingSeek_;
    State state_ = State::Stopped;
    double length_ = 0;
    double position_ = 0;
    qint64 fileSize_ = 0;
    bool hasVideoTrack_ = false;
    int volume_ = 65000;
    int lastError_ = 0;
    QPointer<MpvVideoWindow> video_;
    bool videoReady_ = false;
    bool startPending_ = false; // a video waits for its window's renderer
    quint64 loadSerial_ = 0;

    // The level filter costs CPU, so it runs only while levels() is being asked for.
    mutable bool metersOn_ = false;
    mutable QElapsedTimer lastLevelsAsk_;
    mutable std::optional<Levels> meterLevels_;
};
