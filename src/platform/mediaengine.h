#pragma once

#include <QObject>
#include <QString>

// The one media engine: audio files, tracker modules, video and audio CD. Lives on the UI thread.
class MediaEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaEngine() override = default;

    // Starts the engine on the default audio output (falling back to a silent output where there is
    // none). Returns false on failure; lastErrorCode() then says why and the program goes on silently.
    virtual bool start() = 0;
    virtual bool isStarted() const = 0;
    // Releases everything; safe to call twice.
    virtual void shutDown() = 0;

    virtual int lastErrorCode() const = 0;
    virtual QString errorText(int code) const = 0;
};
