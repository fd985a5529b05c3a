// What the browser asks of the program, and loading the browser's plugin.
#include "core/settingsstore.h"
#include "ui/dialogs.h"
#include "ui/workbench.h"
#include "web/faviconfetcher.h"
#include "web/webbrowserpanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>

// Qt GUI exports this; it is what the application does at its start when asked to share OpenGL contexts.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

const QString kAddresses = QStringLiteral("WebBrowserAddresses");
const QString kMain = QStringLiteral("Main");

} // namespace

bool shareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext())
        return true;
    // The web engine draws only into contexts shared with this one. Made here, when the browser first
    // starts, instead of with the application, so a start without the browser loads no OpenGL driver.
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return false;
    }
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}

// The plugin beside the program, else the one of the build tree or of the installation.
BrowserFactory* loadBrowserPlugin(QString* error) {
    static QPluginLoader loader;
    if (loader.isLoaded())
        return qobject_cast<BrowserFactory*>(loader.instance());
    // Every symbol at once: a plugin that lacks one is refused here instead of failing when it is used.
    loader.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    const QString name = QStringLiteral("trevalon-browser.so");
    const QStringList folders = {QCoreApplication::applicationDirPath(),
                                 QStringLiteral(TREVALON_BROWSER_BUILD_DIR),
                                 QStringLiteral(TREVALON_BROWSER_INSTALL_DIR)};
    QStringList tried;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        loader.setFileName(path);
        if (auto* factory = qobject_cast<BrowserFactory*>(loader.instance()))
            return factory;
        tried.append(loader.errorString());
        loader.unload();
    }
    *error = tried.isEmpty() ? QStringLiteral("%1 was not found beside the program.").arg(name)
                             : tried.join(QLatin1Char('\n'));
    return nullptr;
}

void WebBrowserPanel::setStatusLine(const QString& text) {
    workbench().setStatusLine(text);
}

QString WebBrowserPanel::statusLine() const {
    return workbench().statusLine();
}

bool WebBrowserPanel::confirm(const QString& text) {
    return Dialogs::confirm(this, text);
}

bool WebBrowserPanel::input(const QString& caption, const QString& prompt, QString& value) {
    return Dialogs::input(this, caption, prompt, value);
}

void WebBrowserPanel::error(const QString& text) {
    Dialogs::error(this, text);
}

void WebBrowserPanel::writeSetting(const std::function<void(SettingsStore&)>& change) {
    SettingsStore store = SettingsStore::open(workbench().programFolder() + QStringLiteral("/Settings.ini"));
    change(store);
    QString reason;
    if (!store.save(&reason))
        Dialogs::error(this, QStringLiteral("Could not save the settings file \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(store.path()), reason));
}

void WebBrowserPanel::addressConfirmed(const QString& address) {
    start_.addresses.append(address);
    writeSetting([&](SettingsStore& s) { s.writeString(kAddresses, address, QString()); });
}

void WebBrowserPanel::addressesCleared() {
    start_.addresses.clear();
    writeSetting([](SettingsStore& s) { s.eraseSection(kAddresses); });
}

void WebBrowserPanel::homeChanged(const QString& address) {
    start_.home = address;
    if (SettingsStore::hasLineBreak(address)) {
        Dialogs::error(this, QStringLiteral("The home address was not saved: it holds a line break."));
        return;
    }
    writeSetting([&](SettingsStore& s) { s.writeString(kMain, QStringLiteral("WebHome"), address); });
}

void WebBrowserPanel::tabPositionChanged(const QString& position) {
    start_.tabPosition = position;
    writeSetting([&](SettingsStore& s) { s.writeString(kMain, QStringLiteral("TabPos"), position); });
}

void WebBrowserPanel::fetchIcon(const QUrl& page) {
    // Pages of other schemes (local files) have no site icon: they show the default one.
    if (FaviconFetcher::iconAddress(page).isEmpty()) {
        view_->iconFetched(page, QIcon());
        return;
    }
    if (!icons_) {
        icons_ = new FaviconFetcher(this);
        connect(icons_, &FaviconFetcher::fetched, this, [this](const QUrl& fetched, const QIcon& icon) {
            if (view_)
                view_->iconFetched(fetched, icon);
        });
        connect(icons_, &FaviconFetcher::failed, this, [this](const QUrl& page) {
            if (view_)
                view_->iconFetched(page, QIcon());
        });
    }
    icons_->fetch(page);
}

void WebBrowserPanel::showTagCloud(const QString& text) {
    Q_EMIT tagCloudRequested(text);
}

void WebBrowserPanel::showFavoritesPage() {
    Q_EMIT favoritesPageRequested();
}

void WebBrowserPanel::addToFavorites(const QString& address, const QString& title) {
    Q_EMIT addToFavoritesRequested(address, title);
}
