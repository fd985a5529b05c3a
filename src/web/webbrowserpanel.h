#pragma once

#include "ui/panel.h"
#include "web/browserplugin.h"

#include <functional>

class SettingsStore;

// The tabbed web browser. The web engine itself is a plugin, loaded when the panel is first shown or an
// operation needs it; until then the panel keeps only the settings it was handed.
class WebBrowserPanel final : public Panel, private BrowserHost {
    Q_OBJECT
public:
    // `factory` makes the browser (tests); without one the plugin `trevalon-browser` is loaded.
    explicit WebBrowserPanel(Workbench& workbench, QWidget* parent = nullptr,
                             BrowserFactory* factory = nullptr);
    ~WebBrowserPanel() override;

    void applySettings(const MainSettings& settings) override;
    void storeSettings(MainSettings& settings) const override;
    void chosen() override;

    // Shows the panel and opens `address` in a new tab after the active one.
    void openInNewTab(const QString& address);
    // Shows the panel and opens a web search for `text` in a new tab.
    void searchWeb(const QString& text);
    // Writes a generated page into the Help tab; neither the panel nor the tab comes to the front.
    void showHtmlInHelpTab(const QString& html);
    // Shows the panel with its Help tab in front, showing `html`.
    void showPageInHelpTab(const QString& html, BrowserView::PageIcon icon = BrowserView::PageIcon::None);
    // The Internet favorites as a page: in the Help tab, brought to the front with the favorites icon.
    void showFavoritesInHelpTab(const QString& html);
    // Help > "Help and shortcuts": the help page in the Help tab.
    void showHelpPage();
    // A page file opened by type: remembered as the current HTML file and opened in a new tab.
    void openHtmlFile(const QString& path);
    const QString& currentHtmlFile() const { return currentHtmlFile_; }
    void setToolbarTop(bool top);

    // The browser once built; null before, or when the web engine could not be loaded.
    BrowserView* view() const { return view_; }

Q_SIGNALS:
    // "See Tag Cloud of this page": the page's plain text.
    void tagCloudRequested(const QString& text);
    // A left click on the links button: the Internet favorites as a page.
    void favoritesPageRequested();
    // "Add to favorites": the active tab's address and page title.
    void addToFavoritesRequested(const QString& address, const QString& title);

protected:
    void build() override;

private:
    // BrowserHost
    void setStatusLine(const QString& text) override;
    QString statusLine() const override;
    bool confirm(const QString& text) override;
    bool input(const QString& caption, const QString& prompt, QString& value) override;
    void error(const QString& text) override;
    void addressConfirmed(const QString& address) override;
    void addressesCleared() override;
    void homeChanged(const QString& address) override;
    void tabPositionChanged(const QString& position) override;
    void fetchIcon(const QUrl& page) override;
    void showTagCloud(const QString& text) override;
    void showFavoritesPage() override;
    void addToFavorites(const QString& address, const QString& title) override;

    void writeSetting(const std::function<void(SettingsStore&)>& change);

    BrowserFactory* factory_;
    class FaviconFetcher* icons_ = nullptr;
    BrowserView* view_ = nullptr;
    BrowserStart start_;
    QStringList savedTabs_;
    QString currentHtmlFile_;
};
