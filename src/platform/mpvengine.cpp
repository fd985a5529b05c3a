#include "platform/mpvengine.h"

#include "platform/mpvlibrary.h"
#include "platform/mpvvideowindow.h"

#include <QFileInfo>
#include <QOpenGLContext>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// What differs between the kinds of item is data, not code paths.
struct KindProfile {
    bool video; // decodes a picture when there is somewhere to draw it
};
KindProfile profileOf(MediaEngine::Kind kind) {
    switch (kind) {
    case MediaEngine::Kind::Video:
        return {true};
    case MediaEngine::Kind::AudioFile:
    case MediaEngine::Kind::Module:
    case MediaEngine::Kind::CdTrack:
        break;
    }
    return {false};
}

} // namespace

MpvEngine::MpvEngine(QObject* parent) : MediaEngine(parent) {}

MpvEngine::~MpvEngine() {
    // Nobody listens to a dying engine's state.
    blockSignals(true);
    shutDown();
}

bool MpvEngine::start() {
    if (handle_)
        return true;
    lib_ = MpvLibrary::get();
    if (!lib_) {
        lastError_ = MPV_ERROR_UNINITIALIZED;
        return false;
    }
    if (!lib_->versionMatches()) {
        wrongVersion_ = true;
        lastError_ = MPV_ERROR_UNSUPPORTED;
        return false;
    }
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = lib_->mpv_create();
    if (!handle) {
        lastError_ = MPV_ERROR_NOMEM;
        return false;
    }
    const auto set = [&](const char* name, const char* value) {
        lib_->mpv_set_option_string(handle, name, value);
    };
    set("config", "no");
    set("terminal", "no");
    set("idle", "yes");
    // Pictures go only to our widget's renderer; without one, video tracks are not even decoded.
    set("vo", "libmpv");
    set("vid", "no");
    set("audio-display", "no");
    set("audio-fallback-to-null", "yes");
    set("input-default-bindings", "no");
    set("ytdl", "no");
    // An item is one media file: a playlist, EDL, stream list or reference file inside it is not
    // followed, so a local file can never make mpv open another file or an address.
    set("access-references", "no");
    // The user's mpv scripts and overlays are not ours to run inside the player.
    set("load-scripts", "no");
    set("osc", "no");
    set("load-stats-overlay", "no");
    set("load-osd-console", "no");
    set("load-auto-profiles", "no");
    set("volume", QByteArray::number(mpvVolume(volume_), 'f', 3).constData());
    const int rc = lib_->mpv_initialize(handle);
    if (rc < 0) {
        lastError_ = rc;
        lib_->mpv_terminate_destroy(handle);
        return false;
    }
    handle_ = handle;
    wasShutDown_ = false;
    lastError_ = 0;
    observeFromStart();
    wakeupQueued_ = false;
    lib_->mpv_set_wakeup_callback(
        handle_,
        [](void* context) {
            // Runs on one of mpv's threads: only queue a drain, at most one at a time.
            auto* engine = static_cast<MpvEngine*>(context);
            if (!engine->wakeupQueued_.exchange(true))
                QMetaObject::invokeMethod(engine, &MpvEngine::drainEvents, Qt::QueuedConnection);
        },
        this);
    // A video window that came up before us can build its renderer now.
    if (video_)
        video_->update();
    return true;
}

void MpvEngine::shutDown() {
    wasShutDown_ = true;
    if (!handle_)
        return;
    // The renderer must go before the handle it draws for.
    if (video_)
        video_->releaseRenderer();
    lib_->mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    lib_->mpv_terminate_destroy(handle_);
    handle_ = nullptr;
    startPending_ = false;
    item_ = Item::None;
    entryId_ = -1;
    metersOn_ = false;
    updateState();
}

QWidget* MpvEngine::createVideoWidget(QWidget* parent) {
    if (!lib_)
        return nullptr;
    static const bool haveOpenGl = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    if (!haveOpenGl)
        return nullptr;
    if (video_)
        video_->releaseRenderer();
    auto* window = new MpvVideoWindow(*this);
    video_ = window;
    // The holder owns the window and takes it along when it goes.
    QWidget* holder = QWidget::createWindowContainer(window, parent);
    window->setHolder(holder);
    return holder;
}

const char* MpvEngine::videoTrackChoice() const {
    return profileOf(kind_).video && videoReady_ ? "auto" : "no";
}

void MpvEngine::setVideoOutput(MpvVideoWindow* window, bool ready) {
    if (window != video_)
        return; // an old widget letting go changes nothing for the current one
    if (videoReady_ == ready)
        return;
    videoReady_ = ready;
    if (ready && startPending_ && handle_) {
        startLoading();
        return;
    }
    // A video item already under way gains (or loses) its picture without a restart.
    if (handle_ && item_ != Item::None && profileOf(kind_).video)
        lib_->mpv_set_property_string(handle_, "vid", videoTrackChoice());
}

QString MpvEngine::errorText(int code) const {
    if (!lib_)
        return QStringLiteral("libmpv could not be loaded: ") + MpvLibrary::loadError();
    return QString::fromUtf8(lib_->mpv_error_string(code));
}

double MpvEngine::mpvVolume(int volume) {
    // mpv's volume scale is cubic; ours is linear amplitude like a wave output's.
    return 100.0 * std::cbrt(std::clamp(volume, 0, 65000) / 65000.0);
}

// Requests to mpv are synchronous throughout: an asynchronous one could still be queued when a later
// synchronous one runs (a pause landing on the next item). They only queue work in mpv, so they are quick.
void MpvEngine::command(std::initializer_list<const char*> args) {
    if (!handle_)
        return;
    std::vector<const char*> list(args);
    list.push_back(nullptr);
    lib_->mpv_command(handle_, list.data());
}

void MpvEngine::setPaused(bool paused) {
    paused_ = paused;
    if (!handle_)
        return;
    int flag = paused ? 1 : 0;
    lib_->mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::failLater(int code) {
    lastError_ = code;
    QMetaObject::invokeMethod(
        this, [this, code] { Q_EMIT loadFailed(code, errorText(code)); }, Qt::QueuedConnection);
}

void MpvEngine::load(const QString& path, Kind kind) {
    ++loadSerial_;
    startPending_ = false;
    endedPath_.clear();
    item_ = Item::None;
    entryId_ = -1;
    stopped_ = false;
    seeking_ = false;
    meterLevels_.reset();
    pendingSeek_.reset();
    length_ = position_ = 0;
    fileSize_ = 0;
    hasVideoTrack_ = false;
    // The first item may come before the program's own start of the engine (just after the window
    // shows); an engine that was shut down stays down.
    if (!handle_ && !wasShutDown_)
        start();
    if (!handle_) {
        updateState();
        failLater(MPV_ERROR_UNINITIALIZED);
        return;
    }
    path_ = path;
    kind_ = kind;
    setPaused(false);
    if (profileOf(kind).video && video_ && !videoReady_ && video_->isVisible() && !video_->renderFailed()) {
        // The window builds its renderer when it is first exposed, just after this: start the item
        // then, so that a video without sound has its picture to play. Sound only if that never comes.
        startPending_ = true;
        item_ = Item::Loading;
        updateState();
        QTimer::singleShot(2000, this, [this, serial = loadSerial_] {
            if (startPending_ && serial == loadSerial_)
                startLoading();
        });
        return;
    }
    startLoading();
}

void MpvEngine::startLoading() {
    startPending_ = false;
    lib_->mpv_set_property_string(handle_, "vid", videoTrackChoice());
    const QString& path = path_;
    const Kind kind = kind_;

    // A file is always handed over as an absolute path, so that a name such as "http://..." stays a
    // file name and never makes mpv reach out to the network.
    const QByteArray file = (kind == Kind::CdTrack ? path : QFileInfo(path).absoluteFilePath()).toUtf8();
    const char* args[] = {"loadfile", file.constData(), "replace", nullptr};
    mpv_node result{};
    const int rc = lib_->mpv_command_ret(handle_, args, &result);
    if (rc < 0) {
        item_ = Item::None;
        updateState();
        failLater(rc);
        return;
    }
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                entryId_ = result.u.list->values[i].u.int64;
        }
    }
    lib_->mpv_free_node_contents(&result);
    item_ = Item::Loading;
    updateState();
}

void MpvEngine::unload() {
    startPending_ = false;
    endedPath_.clear();
    if (item_ != Item::None)
        command({"stop"});
    item_ = Item::None;
    entryId_ = -1;
    stopped_ = false;
    pendingSeek_.reset();
    length_ = position_ = 0;
    fileSize_ = 0;
    hasVideoTrack_ = false;
    updateState();
}

void MpvEngine::play() {
    if (item_ == Item::None) {
        // After a natural end, Play starts the item over.
        if (!endedPath_.isEmpty()) {
            const QString path = endedPath_;
            load(path, kind_);
        }
        return;
    }
    stopped_ = false;
    setPaused(false);
    updateState();
}

void MpvEngine::pause() {
    if (item_ == Item::None || stopped_)
        return;
    setPaused(true);
    updateState();
}

void MpvEngine::stop() {
    if (item_ == Item::None)
        return;
    stopped_ = true;
    setPaused(true);
    seek(0);
    updateState();
}

void MpvEngine::seek(double seconds) {
    if (item_ == Item::None || !std::isfinite(seconds))
        return;
    seconds = std::max(0.0, seconds);
    if (length_ > 0)
        seconds = std::min(seconds, length_);
    position_ = seconds;
    if (item_ == Item::Loading) {
        pendingSeek_ = seconds;
        return;
    }
    seeking_ = true;
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    command({"seek", target.constData(), "absolute+exact"});
}

void MpvEngine::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 65000);
    if (!handle_)
        return;
    double value = mpvVolume(volume_);
    lib_->mpv_set_property(handle_, "volume", MPV_FORMAT_DOUBLE, &value);
}
