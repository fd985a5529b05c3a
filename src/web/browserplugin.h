#pragma once

// The seam between the program and the web engine, which is loaded as a plugin on first use. Only
// abstract classes cross it, so neither side needs the other's libraries.
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QIcon;
class QUrl;

class QWidget;

// What the browser asks of the program; the Web Browser panel answers.
class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    virtual void setStatusLine(const QString& text) = 0;
    virtual QString statusLine() const = 0;
    virtual bool confirm(const QString& text) = 0;
    virtual bool input(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual void error(const QString& text) = 0;

    // Written to the settings file at once: a confirmed address, the emptied address list, the home
    // address and the tab position ("Top" or "Bottom").
    virtual void addressConfirmed(const QString& address) = 0;
    virtual void addressesCleared() = 0;
    virtual void homeChanged(const QString& address) = 0;
    virtual void tabPositionChanged(const QString& position) = 0;

    // Fetches the icon of `page`'s site; the answer comes through BrowserView::iconFetched().
    virtual void fetchIcon(const QUrl& page) = 0;
    virtual void showTagCloud(const QString& text) = 0;
    virtual void showFavoritesPage() = 0;
    // "Add to favorites": the active tab's address and title, for the favorites to take.
    virtual void addToFavorites(const QString& address, const QString& title) = 0;
};

struct BrowserStart {
    QStringList addresses; // the address box's history
    QString home;
    QString tabPosition;
    bool toolbarTop = false;
};

// The browser itself: the tab control and its tool bar in one widget.
class BrowserView {
public:
    virtual ~BrowserView() = default;

    virtual QWidget* widget() = 0;
    // Opens `address` in a new user tab after the active one; an empty address gives a blank tab.
    virtual void openInNewTab(const QString& address) = 0;
    virtual void searchWeb(const QString& text) = 0;
    // Which icon the Help tab shows with a generated page.
    enum class PageIcon { None, Favorites };
    // Writes a generated page into the Help tab without bringing it to the front.
    virtual void showHtmlInHelpTab(const QString& html, PageIcon icon) = 0;
    virtual void activateHelpTab() = 0;
    virtual void setToolbarTop(bool top) = 0;
    // The site icon fetched for `page`, null when the site has none: the tabs showing that site take
    // it, or the default page icon.
    virtual void iconFetched(const QUrl& page, const QIcon& icon) = 0;
    // The current address of every user tab, in tab order.
    virtual QStringList tabAddresses() const = 0;
};

class BrowserFactory {
public:
    virtual ~BrowserFactory() = default;
    virtual BrowserView* create(BrowserHost& host, const BrowserStart& start, QWidget* parent) = 0;
};

#define TrevalonBrowserFactory_iid "org.trevalon.player.BrowserFactory/2"
Q_DECLARE_INTERFACE(BrowserFactory, TrevalonBrowserFactory_iid)
