/*
 * Serves generated HTML from memory under a private URL scheme and shows it in a restricted page.
 * registerScheme() must run before the web engine starts. serveIn() installs a handler that serves
 * whatever publish() stored last. refuseIn() installs one that never publishes and so denies every
 * request. GeneratedPage loads only that scheme in its own frame and passes followed links to a
 * callback.
 */
#include "web/webbrowserpanel_generated.h"

#include <QBuffer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

void GeneratedPages::registerScheme() {
    // Returns early when the scheme is already known, so a second call does not register it again.
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme)
        return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: pages from the web may not load it. Not allowed local access: it loads no file either.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

GeneratedPages* GeneratedPages::serveIn(QWebEngineProfile* profile) {
    auto* pages = new GeneratedPages(profile);
    profile->installUrlSchemeHandler(kScheme, pages);
    return pages;
}

void GeneratedPages::refuseIn(QWebEngineProfile* profile) {
    profile->installUrlSchemeHandler(kScheme, new GeneratedPages(profile));
}

QUrl GeneratedPages::publish(const QString& html) {
    html_ = html.toUtf8();
    // Each publish gets a new path ("1", "2", ...), so a request for an older page no longer
    // matches and gets UrlNotFound.
    path_ = QString::number(++serial_);
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setPath(path_);
    return url;
}

void GeneratedPages::requestStarted(QWebEngineUrlRequestJob* job) {
    // Only a handler that never published, such as the one installed by refuseIn(), has an empty
    // path.
    if (path_.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (job->requestMethod() != "GET" || job->requestUrl().path() != path_) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is a child of the job and is freed with it. The body is the UTF-8 bytes stored by
    // publish(), matching the charset given in the reply.
    auto* body = new QBuffer(job);
    body->setData(html_);
    job->reply("text/html;charset=utf-8", body);
}

GeneratedPage::GeneratedPage(QWebEngineProfile* profile, OpenLink openLink, QObject* parent)
    : QWebEnginePage(profile, parent), openLink_(std::move(openLink)) {
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A link with a target (the favorites page's) asks for a window: it becomes a tab.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (request.isUserInitiated())
            openLink_(request.requestedUrl());
    });
}

bool GeneratedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Only generated pages load in this page, and any other address is refused. A link clicked in
    // the main frame is handed to openLink_ instead of loading here.
    if (url.scheme() == QLatin1String(GeneratedPages::kScheme))
        return true;
    if (isMainFrame && type == NavigationTypeLinkClicked)
        openLink_(url);
    return false;
}
