/*
 * Hosts the web browser inside a workbench panel and builds it only when needed. applySettings()
 * only stores the start settings and the last tabs. build() makes the browser view from them,
 * through the given factory or the loaded plugin, and reopens the saved tabs. The public
 * operations bring the panel forward where needed and build it on demand. They then act only if a
 * view exists, since building can fail and leave a message label instead.
 */
#include "web/webbrowserpanel.h"

#include "core/mainsettings.h"
#include "core/statustext.h"
#include "ui/workbench.h"
#include "web/helppage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

// Fills error and returns null when the plugin cannot be loaded. It is called only when no factory
// was passed to the constructor.
BrowserFactory* loadBrowserPlugin(QString* error);
// Makes the OpenGL context the web engine shares, once; false when OpenGL cannot be had.
bool shareOpenGLContexts();

WebBrowserPanel::WebBrowserPanel(Workbench& workbench, QWidget* parent, BrowserFactory* factory)
    : Panel(PanelId::WebBrowser, workbench, parent), factory_(factory) {}

WebBrowserPanel::~WebBrowserPanel() {
    // The browser's pages call back into this panel while they go.
    if (view_)
        delete view_->widget();
}

void WebBrowserPanel::applySettings(const MainSettings& s) {
    start_.addresses = s.webBrowserAddresses;
    start_.home = s.webHome;
    start_.tabPosition = s.tabPos;
    start_.toolbarTop = s.webBrowserTop;
    savedTabs_ = s.webBrowserTabs;
}

void WebBrowserPanel::storeSettings(MainSettings& s) const {
    // Before the browser was built the tabs read at start are still the tab set.
    if (!view_)
        return;
    s.webBrowserTabs = view_->tabAddresses();
    s.rewriteWebBrowserTabs = true;
}

void WebBrowserPanel::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString error;
    BrowserFactory* factory = nullptr;
    // OpenGL is checked first. Without the shared context, the plugin is not loaded at all and the
    // label gives the reason.
    if (!shareOpenGLContexts())
        error = QStringLiteral("no OpenGL context could be created for it.");
    else
        factory = factory_ ? factory_ : loadBrowserPlugin(&error);
    if (!factory) {
        auto* label = new QLabel(QStringLiteral("The web browser could not be started: %1").arg(error), this);
        label->setObjectName(QStringLiteral("BrowserMissing"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        return;
    }
    // start_ carries the settings gathered so far, including a toolbar position set before the
    // build.
    view_ = factory->create(*this, start_, this);
    layout->addWidget(view_->widget());
    view_->widget()->show();
    // The tabs of the last run, in their order, each after the one before.
    for (const QString& address : std::as_const(savedTabs_))
        view_->openInNewTab(address);
}

void WebBrowserPanel::chosen() {
    if (!currentHtmlFile_.isEmpty())
        workbench().setStatusLine(StatusText::withLastChange(currentHtmlFile_));
}

void WebBrowserPanel::openInNewTab(const QString& address) {
    workbench().choosePanel(PanelId::WebBrowser);
    ensureBuilt();
    // The browser may still be missing after ensureBuilt() when the web engine could not be
    // loaded, so every operation checks view_.
    if (view_)
        view_->openInNewTab(address);
}

void WebBrowserPanel::searchWeb(const QString& text) {
    workbench().choosePanel(PanelId::WebBrowser);
    ensureBuilt();
    if (view_)
        view_->searchWeb(text);
}

void WebBrowserPanel::showHtmlInHelpTab(const QString& html) {
    ensureBuilt();
    if (view_)
        view_->showHtmlInHelpTab(html, BrowserView::PageIcon::None);
}

void WebBrowserPanel::showPageInHelpTab(const QString& html, BrowserView::PageIcon icon) {
    workbench().choosePanel(PanelId::WebBrowser);
    ensureBuilt();
    if (!view_)
        return;
    view_->activateHelpTab();
    view_->showHtmlInHelpTab(html, icon);
}

void WebBrowserPanel::showFavoritesInHelpTab(const QString& html) {
    showPageInHelpTab(html, BrowserView::PageIcon::Favorites);
}

void WebBrowserPanel::showHelpPage() {
    showPageInHelpTab(helpPageHtml());
}

// The path is stored before the page is opened, so chosen() can show the same status line when the
// panel is picked again.
void WebBrowserPanel::openHtmlFile(const QString& path) {
    currentHtmlFile_ = path;
    openInNewTab(path);
    workbench().setStatusLine(StatusText::withLastChange(path));
}

void WebBrowserPanel::setToolbarTop(bool top) {
    // Stored in start_ as well, so a browser built later starts with the same toolbar position.
    start_.toolbarTop = top;
    if (view_)
        view_->setToolbarTop(top);
}
