#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

class QWebEngineProfile;

// Generated pages (the help page, the favorites page, the editor's preview) are served from memory
// under a scheme of their own, so their size has no limit. The scheme is a local one and only the
// Help tab's own profile serves it: no web page can load a generated page.
class GeneratedPages final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kScheme = "trevalon-page";

    // Makes the scheme known to the web engine: before the engine starts, once.
    static void registerScheme();
    // Serves the generated pages in `profile`, which is the Help tab's alone.
    static GeneratedPages* serveIn(QWebEngineProfile* profile);
    // Refuses every generated page in `profile` (the browsing one), so its tabs never ask the desktop
    // for a program that opens the scheme.
    static void refuseIn(QWebEngineProfile* profile);

    // The address that serves `html` from now on; an earlier page is no longer served.
    QUrl publish(const QString& html);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    explicit GeneratedPages(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    QByteArray html_;
    QString path_; // empty: nothing is served
    quint64 serial_ = 0;
};

// The Help tab's page: no scripts, no pop-ups, no file access. A link the user follows opens in a new
// tab through `openLink`; the Help tab itself shows only generated pages.
class GeneratedPage final : public QWebEnginePage {
    Q_OBJECT
public:
    using OpenLink = std::function<void(const QUrl&)>;
    GeneratedPage(QWebEngineProfile* profile, OpenLink openLink, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    OpenLink openLink_;
};
