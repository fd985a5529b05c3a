// What the mpv engine hears back: the followed properties, mpv's events and the level meters.
#include "platform/mpvengine.h"

#include "platform/mpvlibrary.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// Peak levels per channel, measured on the decoded audio before the volume is applied.
constexpr const char* metersFilter =
    "@meters:lavfi=[astats=metadata=1:reset=1:measure_perchannel=Peak_level:measure_overall=none]";
// Nobody has asked for levels for this long: take the filter out again.
constexpr qint64 metersIdleMs = 2000;

int toLevel(const char* decibels) {
    if (!decibels)
        return 0;
    const double db = std::strtod(decibels, nullptr);
    if (std::isnan(db))
        return 0;
    const double linear = std::pow(10.0, db / 20.0);
    return static_cast<int>(std::lround(std::clamp(linear, 0.0, 1.0) * 32768.0));
}

// The row of the level readings in the table below.
constexpr std::size_t metersRow = 4;

} // namespace

// One row per property we follow; the index is the observation's reply id.
struct MpvEngine::ObservedProperty {
    const char* name;
    mpv_format format;
    bool fromStart;                                      // otherwise followed only while wanted
    void (*apply)(MpvEngine& engine, const void* value); // value is null when the property is unavailable
};

const MpvEngine::ObservedProperty MpvEngine::observed_[] = {
    {"pause", MPV_FORMAT_FLAG, true,
     [](MpvEngine& e, const void* v) { e.paused_ = v && *static_cast<const int*>(v); }},
    {"paused-for-cache", MPV_FORMAT_FLAG, true,
     [](MpvEngine& e, const void* v) { e.stalled_ = v && *static_cast<const int*>(v); }},
    {"duration", MPV_FORMAT_DOUBLE, true,
     [](MpvEngine& e, const void* v) {
         if (v && e.item_ == Item::Loaded)
             e.length_ = *static_cast<const double*>(v);
     }},
    {"time-pos", MPV_FORMAT_DOUBLE, true,
     [](MpvEngine& e, const void* v) {
         // While halted or seeking, mpv may still report the old place; ours is the truth then.
         if (v && e.item_ == Item::Loaded && !e.stopped_ && !e.seeking_)
             e.position_ = std::max(0.0, *static_cast<const double*>(v));
         if (e.metersOn_ && e.lastLevelsAsk_.elapsed() > metersIdleMs)
             e.setMeters(false);
     }},
    // The level filter's latest reading, handed over as it passes the filter (row metersRow).
    {"af-metadata/meters", MPV_FORMAT_NODE, false,
     [](MpvEngine& e, const void* v) { e.applyMeters(static_cast<const mpv_node*>(v)); }},
};

void MpvEngine::observeFromStart() {
    for (std::size_t i = 0; i < std::size(observed_); ++i) {
        if (observed_[i].fromStart)
            lib_->mpv_observe_property(handle_, i, observed_[i].name, observed_[i].format);
    }
}

void MpvEngine::setMeters(bool on) const {
    static_assert(std::size(observed_) == metersRow + 1);
    if (!handle_ || metersOn_ == on)
        return;
    metersOn_ = on;
    meterLevels_.reset();
    const char* chain = on ? metersFilter : "";
    lib_->mpv_set_property(handle_, "af", MPV_FORMAT_STRING, &chain);
    // Followed, not read on each tick: mpv hands over each new reading as it passes the filter.
    if (on)
        lib_->mpv_observe_property(handle_, metersRow, observed_[metersRow].name,
                                   observed_[metersRow].format);
    else
        lib_->mpv_unobserve_property(handle_, metersRow);
}

std::optional<MediaEngine::Levels> MpvEngine::levels() const {
    lastLevelsAsk_.start();
    if (item_ != Item::Loaded || state_ != State::Playing)
        return std::nullopt;
    setMeters(true);
    return meterLevels_;
}

void MpvEngine::applyMeters(const mpv_node* node) {
    meterLevels_.reset();
    if (!node || node->format != MPV_FORMAT_NODE_MAP)
        return;
    const char* left = nullptr;
    const char* right = nullptr;
    for (int i = 0; i < node->u.list->num; ++i) {
        const mpv_node& value = node->u.list->values[i];
        if (value.format != MPV_FORMAT_STRING)
            continue;
        if (std::strcmp(node->u.list->keys[i], "lavfi.astats.1.Peak_level") == 0)
            left = value.u.string;
        else if (std::strcmp(node->u.list->keys[i], "lavfi.astats.2.Peak_level") == 0)
            right = value.u.string;
    }
    if (left)
        meterLevels_ = Levels{toLevel(left), toLevel(right ? right : left)}; // mono: both meters alike
}

void MpvEngine::updateState() {
    State now = State::Playing;
    if (item_ == Item::None || stopped_)
        now = State::Stopped;
    else if (paused_)
        now = State::Paused;
    else if (stalled_)
        now = State::Stalled;
    if (now == state_)
        return;
    state_ = now;
    Q_EMIT stateChanged(now);
}

void MpvEngine::drainEvents() {
    wakeupQueued_ = false;
    // A slot may open a modal box whose event loop calls us again: finish the outer round first.
    if (draining_) {
        drainAgain_ = true;
        return;
    }
    QPointer<MpvEngine> self(this);
    draining_ = true;
    do {
        drainAgain_ = false;
        while (self && handle_) {
            mpv_event* event = lib_->mpv_wait_event(handle_, 0);
            if (event->event_id == MPV_EVENT_NONE)
                break;
            handleEvent(*event);
        }
    } while (self && handle_ && drainAgain_);
    if (self)
        draining_ = false;
}

namespace {

// A track-list entry of type "video" that is not a still (the cover of an audio file is one).
bool isMovingPicture(const mpv_node& track) {
    if (track.format != MPV_FORMAT_NODE_MAP)
        return false;
    bool video = false;
    bool still = false;
    const mpv_node_list& fields = *track.u.list;
    for (int i = 0; i < fields.num; ++i) {
        const std::string_view key = fields.keys[i];
        const mpv_node& value = fields.values[i];
        if (key == "type" && value.format == MPV_FORMAT_STRING)
            video = std::string_view(value.u.string) == "video";
        else if ((key == "albumart" || key == "image") && value.format == MPV_FORMAT_FLAG)
            still = still || value.u.flag != 0;
    }
    return video && !still;
}

} // namespace

void MpvEngine::readLoadedFacts() {
    double duration = 0;
    if (lib_->mpv_get_property(handle_, "duration", MPV_FORMAT_DOUBLE, &duration) >= 0 && duration > 0)
        length_ = duration;
    int64_t size = 0;
    if (lib_->mpv_get_property(handle_, "file-size", MPV_FORMAT_INT64, &size) >= 0 && size > 0)
        fileSize_ = size;
    hasVideoTrack_ = false;
    mpv_node tracks{};
    if (lib_->mpv_get_property(handle_, "track-list", MPV_FORMAT_NODE, &tracks) < 0)
        return;
    if (tracks.format == MPV_FORMAT_NODE_ARRAY)
        for (int i = 0; i < tracks.u.list->num && !hasVideoTrack_; ++i)
            hasVideoTrack_ = isMovingPicture(tracks.u.list->values[i]);
    lib_->mpv_free_node_contents(&tracks);
}

// Handles one event; the event's memory belongs to mpv and is not touched after a signal goes out,
// since a slot may shut the engine down.
void MpvEngine::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        startedId_ = start->playlist_entry_id;
        if (entryId_ < 0 && item_ == Item::Loading)
            entryId_ = startedId_; // an mpv that does not report the id of a load
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (item_ != Item::Loading || startedId_ != entryId_)
            break;
        item_ = Item::Loaded;
        readLoadedFacts();
        if (pendingSeek_) {
            const double target = *pendingSeek_;
            pendingSeek_.reset();
            seek(target);
        }
        updateState();
        Q_EMIT loaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (item_ == Item::None || end->playlist_entry_id != entryId_)
            break;
        const int reason = end->reason;
        const int error = end->error;
        const bool wasLoaded = item_ == Item::Loaded;
        item_ = Item::None;
        entryId_ = -1;
        stopped_ = false;
        seeking_ = false;
        if (reason == MPV_END_FILE_REASON_ERROR) {
            lastError_ = error;
            updateState();
            Q_EMIT loadFailed(error, errorText(error));
        } else if (reason == MPV_END_FILE_REASON_EOF) {
            if (!wasLoaded) {
                // Nothing playable in it: mpv calls that an end, we call it a failed load.
                lastError_ = MPV_ERROR_NOTHING_TO_PLAY;
                updateState();
                Q_EMIT loadFailed(lastError_, errorText(lastError_));
                break;
            }
            // The item stays at its end, as a finished stream does.
            position_ = length_;
            endedPath_ = path_;
            updateState();
            Q_EMIT endOfFile();
        } else if (reason == MPV_END_FILE_REASON_REDIRECT) {
            // A playlist in disguise: mpv would go on to its entries, but we play single files only.
            command({"stop"});
            lastError_ = MPV_ERROR_UNKNOWN_FORMAT;
            updateState();
            Q_EMIT loadFailed(lastError_, errorText(lastError_));
        } else {
            updateState();
        }
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        seeking_ = false;
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (event.reply_userdata < std::size(observed_)) {
            const ObservedProperty& row = observed_[event.reply_userdata];
            row.apply(*this, property->format == row.format ? property->data : nullptr);
            updateState();
        }
        break;
    }
    default:
        break;
    }
}
