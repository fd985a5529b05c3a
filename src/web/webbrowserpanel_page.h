#pragma once

#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

// A user tab's page: a window the page asks for (a link with a target, a script, a middle click)
// becomes a new tab through `newTab`, which returns that tab's page.
class BrowserPage final : public QWebEnginePage {
    Q_OBJECT
public:
    using NewTab = std::function<QWebEnginePage*()>;
    BrowserPage(QWebEngineProfile* profile, NewTab newTab, QObject* parent = nullptr);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    // Silent: scripts' console output and errors stay inside the page.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    NewTab newTab_;
};

// Pages from the web and local files: no file access beyond the page itself.
void configureBrowsingProfile(QWebEngineProfile* profile);