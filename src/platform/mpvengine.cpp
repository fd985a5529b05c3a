#include "platform/mpvengine.h"

#include <mpv/client.h>

#include <clocale>

MpvEngine::MpvEngine(QObject* parent) : MediaEngine(parent) {}

MpvEngine::~MpvEngine() {
    shutDown();
}

bool MpvEngine::loadedVersionMatches() {
    return (mpv_client_api_version() >> 16) == (MPV_CLIENT_API_VERSION >> 16);
}

bool MpvEngine::start() {
    if (handle_)
        return true;
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* handle = mpv_create();
    if (!handle) {
        lastError_ = MPV_ERROR_NOMEM;
        return false;
    }
    const auto set = [&](const char* name, const char* value) { mpv_set_option_string(handle, name, value); };
    set("config", "no");
    set("terminal", "no");
    set("idle", "yes");
    set("vo", "null");
    set("audio-display", "no");
    set("audio-fallback-to-null", "yes");
    set("input-default-bindings", "no");
    set("ytdl", "no");
    const int rc = mpv_initialize(handle);
    if (rc < 0) {
        lastError_ = rc;
        mpv_terminate_destroy(handle);
        return false;
    }
    handle_ = handle;
    lastError_ = 0;
    return true;
}

void MpvEngine::shutDown() {
    if (!handle_)
        return;
    mpv_terminate_destroy(handle_);
    handle_ = nullptr;
}

QString MpvEngine::errorText(int code) const {
    return QString::fromUtf8(mpv_error_string(code));
}
