#pragma once

#include "platform/mediaengine.h"

struct mpv_handle;

// The engine over libmpv's client API.
class MpvEngine final : public MediaEngine {
    Q_OBJECT
public:
    explicit MpvEngine(QObject* parent = nullptr);
    ~MpvEngine() override;

    // The client API major version we were built against must match the loaded library's.
    static bool loadedVersionMatches();

    bool start() override;
    bool isStarted() const override { return handle_ != nullptr; }
    void shutDown() override;
    int lastErrorCode() const override { return lastError_; }
    QString errorText(int code) const override;

private:
    mpv_handle* handle_ = nullptr;
    int lastError_ = 0;
};
