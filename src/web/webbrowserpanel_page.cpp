/*
 * Turns a tab page's window requests into new tabs or blocked pop-ups through the two callbacks
 * given at construction. It also sets a browsing profile's rules on file, remote and insecure
 * content.
 */
#include "web/webbrowserpanel_page.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

BrowserPage::BrowserPage(QWebEngineProfile* profile, NewTab newTab, Blocked blocked, QObject* parent)
    : QWebEnginePage(profile, parent), newTab_(std::move(newTab)), blocked_(std::move(blocked)) {
    // createWindow() is left to return no page, so every window request arrives here with its gesture.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // A request without a user gesture is reported to blocked_, if one was given, and then
        // dropped.
        if (!request.isUserInitiated()) {
            if (blocked_)
                blocked_(request.requestedUrl());
            return;
        }
        // With no newTab_ callback, or one that returns null, the request is left unanswered.
        if (QWebEnginePage* page = newTab_ ? newTab_() : nullptr)
            request.openIn(page);
    });
}

void configureBrowsingProfile(QWebEngineProfile* profile) {
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    // Failed loads show the engine's own error page instead of a blank one.
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
}
