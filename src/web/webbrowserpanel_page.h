#pragma once

#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

// A user tab's page: a window the user asks for (a link with a target, a middle click, a script run by
// a click) becomes a new tab through `newTab`, which returns that tab's page. A window a script asks
// for by itself is a pop-up: it is blocked and `blocked` gets its address.
class BrowserPage final : public QWebEnginePage {
    Q_OBJECT
public:
    using NewTab = std::function<QWebEnginePage*()>;
    using Blocked = std::function<void(const QUrl&)>;
    BrowserPage(QWebEngineProfile* profile, NewTab newTab, Blocked blocked, QObject* parent = nullptr);

protected:
    // Silent: scripts' console output and errors stay inside the page.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    NewTab newTab_;
    Blocked blocked_;
};

// Pages from the web and local files: no file access beyond the page itself.
void configureBrowsingProfile(QWebEngineProfile* profile);
