#pragma once

#include "web/browserplugin.h"

#include <QUrl>
#include <QWidget>

#include <memory>

class BrowserDownloads;
class GeneratedPages;
class QAction;
class QComboBox;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPrinter;
class QTabWidget;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

// The tab control with the permanent Help tab and the user tabs, and the tool bar around it.
class BrowserWidget final : public QWidget, public BrowserView {
    Q_OBJECT
public:
    // The web search service; the search box names its host.
    static constexpr const char* kSearchHost = "www.bing.com";
    static constexpr int kCaptionLength = 25;

    BrowserWidget(BrowserHost& host, const BrowserStart& start, QWidget* parent = nullptr);
    ~BrowserWidget() override;

    // BrowserView
    QWidget* widget() override { return this; }
    void openInNewTab(const QString& address) override;
    void searchWeb(const QString& text) override;
    void showHtmlInHelpTab(const QString& html, PageIcon icon) override;
    void activateHelpTab() override;
    void setToolbarTop(bool top) override;
    QStringList tabAddresses() const override;
    void iconFetched(const QUrl& page, const QIcon& icon) override;

    // The commands of the tool bar, the menus and the keys.
    void newTab();
    void closeTab();
    void closeAll();
    void enterAddress();
    void home();
    void changeHome();
    void setTabsTop(bool top);
    void back();
    void forward();
    void reload();
    void stop();
    void findInPage();
    void tagCloudOfPage();
    void savePage();
    void print();
    void nextTab();
    void previousTab();
    void clearAddressList();
    // Hands the active user tab's address and title to the favorites.
    void addToFavorites();

    // The user tab's browser at `index`; null for the Help tab.
    QWebEngineView* userView(int index) const;
    QWebEngineView* activeUserView() const;
    QWebEngineView* helpView() const { return helpView_; }
    QTabWidget* tabs() const { return tabs_; }
    QComboBox* addressBox() const { return address_; }
    QComboBox* closedTabsBox() const { return closed_; }
    QLineEdit* findBox() const { return findBox_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QWebEngineProfile* profile() const { return profile_; }
    QString lastStatusText() const { return lastStatus_; }

    // The page address that the address box's text stands for, read as browsers read it: an address
    // with its scheme, an existing local path, a host or host:port (http:// is added), else a web search.
    static QUrl addressUrl(const QString& text);
    static QUrl searchUrl(const QString& text);
    static QString caption(const QString& title);
    // The two icons of the tab headers besides the sites' own: a page, and the favorites page.
    static QIcon defaultPageIcon();
    static QIcon favoritesPageIcon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

Q_SIGNALS:
    // A PDF from "Print" is written (or failed): for the status line and the tests.
    void pdfPrinted(const QString& path, bool success);

private:
    void buildToolbar();
    void buildMenus();
    // The keys of the browser with Control held; true when `key` was one of them.
    bool keyCommand(const QKeyEvent* key, QWidget* focus);
    // A drag over one of the pages; true when the page must not see it.
    bool filterDrop(QObject* watched, QDropEvent* event);
    // The browser of a tab that `object` belongs to, the Help tab's included; null for any other.
    QWebEngineView* tabViewOf(QObject* object) const;
    QWebEngineView* createTab();
    void openAddressBoxInNewTab();
    void tabChanged(int index);
    // While the Help tab is in front, the address box names its generated page.
    void addressFromHelpTab();
    void addressFromView(QWebEngineView* view);
    void rememberClosed(const QString& address);
    void placeToolbar();
    void showLinksMenu(const QPoint& at);
    void showAddressMenu(const QPoint& at);

    BrowserHost& host_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineProfile* generatedProfile_ = nullptr; // the Help tab's: it alone serves generated pages
    GeneratedPages* generatedPages_ = nullptr;
    BrowserDownloads* downloads_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWebEngineView* helpView_ = nullptr; // `WebBrowser1`
    // What the address box shows for the Help tab's generated page: Enter on it opens nothing.
    QString helpAddress_;
    QWidget* toolbar_ = nullptr;     // `Panel4`
    QComboBox* address_ = nullptr;   // `ComboBox4`
    QComboBox* closed_ = nullptr;    // `ComboBox12`
    QLineEdit* searchBox_ = nullptr; // `ButtonedEdit11`
    QLineEdit* findBox_ = nullptr;   // `ButtonedEdit9`
    QToolButton* linksButton_ = nullptr;
    QToolButton* homeButton_ = nullptr;
    QMenu* linksMenu_ = nullptr; // `PopupMenu14`
    QMenu* tabMenu_ = nullptr;   // `PopupMenu10`
    QAction* topAction_ = nullptr;
    QAction* bottomAction_ = nullptr;
    QString home_;
    QString lastStatus_;
    bool toolbarTop_ = false;
    std::unique_ptr<QPrinter> printer_; // while a page prints
};
