#include "web/webbrowserpanel_page.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

BrowserPage::BrowserPage(QWebEngineProfile* profile, NewTab newTab, QObject* parent)
    : QWebEnginePage(profile, parent), newTab_(std::move(newTab)) {}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    return newTab_ ? newTab_() : nullptr;
}

void configureBrowsingProfile(QWebEngineProfile* profile) {
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
}
