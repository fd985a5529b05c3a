/*
 * Keeps a tab widget whose tab 0 is always the Help view, which shows generated pages from their
 * own profile. Every later tab is a user web view on an off-the-record profile. Typed text flows
 * from the address box through addressUrl into a tab, and each tab's URL and title flow back into
 * the box, the tab caption and the status line. Settings changes, dialogs, icons and favorites go
 * out through the BrowserHost given at construction. The destructor tears pages down before the
 * profiles the widget owns.
 */
#include "web/webbrowserpanel_view.h"

#include "web/webbrowserpanel_downloads.h"
#include "web/webbrowserpanel_generated.h"
#include "web/webbrowserpanel_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

BrowserWidget::BrowserWidget(BrowserHost& host, const BrowserStart& start, QWidget* parent)
    : QWidget(parent), host_(host), home_(start.home), toolbarTop_(start.toolbarTop) {
    // Registers the webbrowserpanel resources before anything here uses them.
    Q_INIT_RESOURCE(webbrowserpanel);
    // Off the record: nothing of the browsing is written outside the program folder.
    profile_ = new QWebEngineProfile(this);
    configureBrowsingProfile(profile_);
    GeneratedPages::refuseIn(profile_);
    downloads_ = new BrowserDownloads(profile_, host_, this);

    // Tabs start at the bottom; the saved position may move them to the top further down.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl3"));
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->tabBar()->setUsesScrollButtons(true);
    tabs_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The Help tab is made first, so it sits at index 0 for the widget's life: createTab inserts
    // after the current tab and closeTab never removes it.
    helpView_ = new QWebEngineView(tabs_);
    helpView_->setObjectName(QStringLiteral("WebBrowser1"));
    // Generated pages get a profile of their own, apart from profile_, which the user tabs use.
    generatedProfile_ = new QWebEngineProfile(this);
    generatedPages_ = GeneratedPages::serveIn(generatedProfile_);
    // Links followed in the Help page open as new user tabs.
    helpView_->setPage(new GeneratedPage(
        generatedProfile_, [this](const QUrl& link) { openInNewTab(link.toString()); }, helpView_));
    tabs_->addTab(helpView_, QStringLiteral("Help"));
    connect(tabs_, &QTabWidget::currentChanged, this, &BrowserWidget::tabChanged);
    // Changes in the Help page update the address box only while the Help tab is current.
    const auto helpChanged = [this] {
        if (tabs_->currentWidget() == helpView_)
            addressFromHelpTab();
    };
    connect(helpView_, &QWebEngineView::titleChanged, this, helpChanged);
    connect(helpView_, &QWebEngineView::urlChanged, this, helpChanged);

    buildToolbar();
    buildMenus();
    // Saved addresses fill the drop-down, and the box starts with the search host's front page as
    // its text.
    address_->addItems(start.addresses);
    address_->setEditText(QStringLiteral("https://%1/").arg(QLatin1String(kSearchHost)));
    // Only the exact string Top moves the tabs up; any other saved value leaves them at the
    // bottom.
    if (start.tabPosition == QLatin1String("Top"))
        tabs_->setTabPosition(QTabWidget::North);
    placeToolbar();
}

// The application-wide filter is removed first, so no event reaches a widget that is being
// destroyed.
BrowserWidget::~BrowserWidget() {
    qApp->removeEventFilter(this);
    // Pages must go before the profile they belong to.
    while (tabs_->count() > 0) {
        QWidget* page = tabs_->widget(0);
        tabs_->removeTab(0);
        delete page;
    }
}

// Turns typed text into the URL to load. Empty text gives an empty URL, and an invalid one becomes
// a search. An explicit scheme or a local file is kept; a guessed web address is kept only when it
// looks like a host.
QUrl BrowserWidget::addressUrl(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QUrl();
    // An existing local path (absolute, or relative to the folder the program was started in) is a file;
    // anything else Qt reads as a web address, guessing http:// where no scheme was typed.
    const QUrl url = QUrl::fromUserInput(text, QDir::currentPath());
    if (!url.isValid())
        return searchUrl(text);
    if (url.isLocalFile() || text.startsWith(url.scheme() + QLatin1Char(':'), Qt::CaseInsensitive))
        return url;
    // A guessed address must look like a host: a dotted name, an IP address, localhost or a port.
    // Single words and phrases are what the user wants searched for.
    const QString host = url.host();
    const bool looksLikeHost = !host.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("\\s"))) &&
                               (host.contains(QLatin1Char('.')) || host.contains(QLatin1Char(':')) ||
                                host == QLatin1String("localhost") || url.port() != -1);
    return looksLikeHost ? url : searchUrl(text);
}

// Builds the search address on kSearchHost with the text as its q item. The text is
// percent-encoded first, so characters such as & or # stay inside the value.
QUrl BrowserWidget::searchUrl(const QString& text) {
    QUrl url(QStringLiteral("https://%1/search").arg(QLatin1String(kSearchHost)));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    url.setQuery(query);
    return url;
}

// Tab captions are cut to kCaptionLength characters; createTab puts the full title in the tool
// tip.
QString BrowserWidget::caption(const QString& title) {
    return title.left(kCaptionLength);
}

QIcon BrowserWidget::defaultPageIcon() {
    return QIcon(QStringLiteral(":/browser/page.svg"));
}

QIcon BrowserWidget::favoritesPageIcon() {
    return QIcon(QStringLiteral(":/browser/favorites.svg"));
}

// Gives null for the Help tab, for an index with no tab (such as -1) and for any widget that is
// not a web view.
QWebEngineView* BrowserWidget::userView(int index) const {
    auto* view = qobject_cast<QWebEngineView*>(tabs_->widget(index));
    return view == helpView_ ? nullptr : view;
}

QWebEngineView* BrowserWidget::activeUserView() const {
    return userView(tabs_->currentIndex());
}

// Makes a blank user tab right after the current one and makes it current. For example, from tab 2
// the new tab becomes tab 3 and the later tabs move up by one. tabs_ owns the returned view.
QWebEngineView* BrowserWidget::createTab() {
    auto* view = new QWebEngineView(tabs_);
    // Window requests the user makes from this page come back through createTab, so each one lands
    // beside the tab that is current then. Pop-ups made by scripts only show in the status line.
    auto* page = new BrowserPage(
        profile_, [this] { return createTab()->page(); },
        [this](const QUrl& popUp) {
            host_.setStatusLine(QStringLiteral("Pop-up blocked: %1").arg(popUp.toDisplayString()));
        },
        view);
    view->setPage(page);
    // The page icon until the site's own is fetched.
    const int index = tabs_->insertTab(tabs_->currentIndex() + 1, view, defaultPageIcon(), QString());
    tabs_->setCurrentIndex(index);
    // The index is looked up on every change, because tabs shift as others open and close; a view
    // no longer in tabs_ is skipped.
    connect(view, &QWebEngineView::titleChanged, this, [this, view](const QString& title) {
        const int at = tabs_->indexOf(view);
        if (at >= 0) {
            tabs_->setTabText(at, caption(title));
            tabs_->setTabToolTip(at, title);
        }
    });
    connect(view, &QWebEngineView::urlChanged, this, [this, view] { addressFromView(view); });
    // URL changes and finished loads both refresh the box, which addressFromView limits to the
    // current tab. The site icon is asked for only after a successful load.
    connect(view, &QWebEngineView::loadFinished, this, [this, view](bool ok) {
        addressFromView(view);
        if (ok)
            host_.fetchIcon(view->url());
    });
    // The hovered link is kept in lastStatus_ and shown in the status line.
    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& link) {
        lastStatus_ = link;
        host_.setStatusLine(link);
    });
    return view;
}

// Background tabs, and tabs with no URL yet, leave the address box alone.
void BrowserWidget::addressFromView(QWebEngineView* view) {
    if (view == activeUserView() && !view->url().isEmpty())
        address_->setEditText(view->url().toString());
}

// The address goes through the box, so the box shows it and it is read there like typed text.
void BrowserWidget::openInNewTab(const QString& address) {
    address_->setEditText(address);
    openAddressBoxInNewTab();
}

void BrowserWidget::openAddressBoxInNewTab() {
    const QString text = address_->currentText();
    QWebEngineView* view = createTab();
    // Blank text leaves the new tab empty instead of searching for nothing.
    if (!text.trimmed().isEmpty())
        view->setUrl(addressUrl(text));
}

// Opens a blank tab with focus in the emptied address box, ready for typing.
void BrowserWidget::newTab() {
    address_->setEditText(QString());
    address_->setFocus();
    openAddressBoxInNewTab();
    address_->setFocus();
}

// Handles Enter in the address box. Empty text opens a blank tab, text on the Help tab opens a new
// tab, and text on a user tab loads in that tab.
void BrowserWidget::enterAddress() {
    const QString text = address_->currentText();
    if (text.isEmpty()) {
        newTab();
        return;
    }
    QWebEngineView* view = activeUserView();
    if (!view) {
        // What the Help tab shows there names no address.
        if (text != helpAddress_)
            openAddressBoxInNewTab();
        return;
    }
    // An address new to the list is added and handed to the host, which saves it. The typed text
    // is what gets stored, not the URL addressUrl makes of it.
    if (address_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        address_->addItem(text);
        host_.addressConfirmed(text);
    }
    view->setUrl(addressUrl(text));
}

// The box follows the current tab; a blank user tab leaves it unchanged.
void BrowserWidget::tabChanged(int) {
    if (QWebEngineView* view = activeUserView(); view && !view->url().isEmpty())
        address_->setEditText(view->url().toString());
    else if (tabs_->currentWidget() == helpView_)
        addressFromHelpTab();
}

void BrowserWidget::addressFromHelpTab() {
    // A generated page has no address anyone could open: its title (or its scheme) stands there
    // instead. A blank Help tab leaves the box as it was.
    const QUrl url = helpView_->url();
    if (url.scheme() != QLatin1String(GeneratedPages::kScheme))
        return;
    const QString title = helpView_->title();
    // A generated page with a title shows that title. An untitled page, or one whose title is its
    // own address, shows its scheme and a colon. helpAddress_ keeps this text so enterAddress can
    // tell it apart from a typed address.
    helpAddress_ = !title.isEmpty() && title != url.toString() ? title : url.scheme() + u':';
    address_->setEditText(helpAddress_);
}

// Duplicates and empty addresses are skipped, so each closed address appears once.
void BrowserWidget::rememberClosed(const QString& address) {
    if (!address.isEmpty() && closed_->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        closed_->addItem(address);
}

// Closes only the current user tab, never the Help tab. Its address goes to the closed list before
// the view is deleted.
void BrowserWidget::closeTab() {
    QWebEngineView* view = activeUserView();
    if (tabs_->count() < 2 || !view)
        return;
    rememberClosed(view->url().toString());
    tabs_->removeTab(tabs_->indexOf(view));
    delete view;
}

// Once the user confirms, closes tab 1 again and again until only the Help tab is left; each
// closed address lands in the closed list.
void BrowserWidget::closeAll() {
    if (!host_.confirm(QStringLiteral("Are you sure you want to close all tabs?")))
        return;
    while (tabs_->count() > 1) {
        tabs_->setCurrentIndex(1);
        closeTab();
    }
}

// Lists the user tabs' addresses in tab order, skipping the Help tab; a blank tab gives an empty
// string.
QStringList BrowserWidget::tabAddresses() const {
    QStringList addresses;
    for (int i = 0; i < tabs_->count(); ++i)
        if (QWebEngineView* view = userView(i))
            addresses.append(view->url().toString());
    return addresses;
}

void BrowserWidget::iconFetched(const QUrl& page, const QIcon& icon) {
    const auto site = [](const QUrl& url) {
        return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                            QUrl::RemoveUserInfo);
    };
    for (int i = 0; i < tabs_->count(); ++i)
        if (QWebEngineView* view = userView(i); view && site(view->url()) == site(page))
            tabs_->setTabIcon(i, icon.isNull() ? defaultPageIcon() : icon);
}

// With no home address yet, asks for one instead of opening anything.
void BrowserWidget::home() {
    if (home_.isEmpty()) {
        changeHome();
        return;
    }
    openInNewTab(home_);
}

// A cancelled dialog keeps the old value, but homeChanged is called either way, so the host always
// gets the current home address.
void BrowserWidget::changeHome() {
    QString value = home_;
    if (host_.input(QStringLiteral("Setting Home address"), QStringLiteral("Enter address:"), value))
        home_ = value;
    host_.homeChanged(home_);
}

// Saves Top or Bottom, the same strings the constructor reads back.
void BrowserWidget::setTabsTop(bool top) {
    (top ? topAction_ : bottomAction_)->setChecked(true);
    tabs_->setTabPosition(top ? QTabWidget::North : QTabWidget::South);
    host_.tabPositionChanged(top ? QStringLiteral("Top") : QStringLiteral("Bottom"));
}

void BrowserWidget::back() {
    if (QWebEngineView* view = activeUserView())
        view->back();
}

void BrowserWidget::forward() {
    if (QWebEngineView* view = activeUserView())
        view->forward();
}

void BrowserWidget::reload() {
    if (QWebEngineView* view = activeUserView())
        view->reload();
}

void BrowserWidget::stop() {
    if (QWebEngineView* view = activeUserView())
        view->stop();
}

// Stops at the last tab instead of wrapping around.
void BrowserWidget::nextTab() {
    if (tabs_->currentIndex() < tabs_->count() - 1)
        tabs_->setCurrentIndex(tabs_->currentIndex() + 1);
}

void BrowserWidget::previousTab() {
    // The Help tab is not reached this way.
    if (tabs_->currentIndex() >= 2)
        tabs_->setCurrentIndex(tabs_->currentIndex() - 1);
}

// Also copies the text into the search box, then runs the search in a new tab through the address
// box.
void BrowserWidget::searchWeb(const QString& text) {
    searchBox_->setText(text);
    openInNewTab(searchUrl(text).toString());
}

// A page that is still loading is not searched.
void BrowserWidget::findInPage() {
    if (QWebEngineView* view = activeUserView(); view && !view->page()->isLoading())
        view->findText(findBox_->text());
}

void BrowserWidget::tagCloudOfPage() {
    QWebEngineView* view = activeUserView();
    if (!view || view->page()->isLoading())
        return;
    // toPlainText answers later; the guard drops the answer if the widget is gone by then.
    QPointer<BrowserWidget> self(this);
    view->page()->toPlainText([self](const QString& text) {
        if (self)
            self->host_.showTagCloud(text);
    });
}

// Loads the HTML in the Help tab at the address publish gives out in the generated profile. Only
// the favorites page gets a tab icon.
void BrowserWidget::showHtmlInHelpTab(const QString& html, PageIcon icon) {
    helpView_->setUrl(generatedPages_->publish(html));
    tabs_->setTabIcon(0, icon == PageIcon::Favorites ? favoritesPageIcon() : QIcon());
}

void BrowserWidget::activateHelpTab() {
    tabs_->setCurrentIndex(0);
}

// Moves the tool bar to the top or bottom by rebuilding the layout.
void BrowserWidget::setToolbarTop(bool top) {
    toolbarTop_ = top;
    placeToolbar();
}

// Proposes a file name made from the page title (page when it has none) in the home folder.
void BrowserWidget::savePage() {
    QWebEngineView* view = activeUserView();
    if (!view)
        return;
    QFileDialog dialog(this, QStringLiteral("Save page as"));
    dialog.setObjectName(QStringLiteral("SavePageDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(
        {QStringLiteral("Web page, complete (*.html *.htm)"), QStringLiteral("Web archive (*.mhtml)")});
    const QString title = view->title().isEmpty() ? QStringLiteral("page") : view->title();
    dialog.selectFile(BrowserDownloads::freshPath(QDir::homePath(), title + QStringLiteral(".html")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The format follows the chosen file's ending, not the selected filter: .mhtml in any case
    // gives a web archive, and any other ending gives complete HTML.
    view->page()->save(path, path.endsWith(QLatin1String(".mhtml"), Qt::CaseInsensitive)
                                 ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                                 : QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

// A set printer_ means a print is still running, so a second request does nothing until that one
// finishes.
void BrowserWidget::print() {
    QWebEngineView* view = activeUserView();
    if (!view || printer_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        printer_.reset();
        return;
    }
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        // "Print to file": the engine writes the PDF itself.
        const QString path = printer_->outputFileName();
        const QPageLayout layout = printer_->pageLayout();
        // Path and layout are copied out, so the printer can be released at once. The one-shot
        // connection reports the result in the status line or as an error, then emits pdfPrinted.
        printer_.reset();
        connect(
            view->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString& file, bool success) {
                if (success)
                    host_.setStatusLine(QStringLiteral("Printed to %1").arg(QDir::toNativeSeparators(file)));
                else
                    host_.error(
                        QStringLiteral("Could not print to \"%1\".").arg(QDir::toNativeSeparators(file)));
                Q_EMIT pdfPrinted(file, success);
            },
            Qt::SingleShotConnection);
        view->page()->printToPdf(path, layout);
        return;
    }
    // view->print works in the background, so printer_ must live until printFinished, where the
    // one-shot connection releases it.
    connect(
        view, &QWebEngineView::printFinished, this,
        [this](bool success) {
            printer_.reset();
            if (!success)
                host_.error(QStringLiteral("The page could not be printed."));
        },
        Qt::SingleShotConnection);
    view->print(printer_.get());
}

// The Help tab and blank tabs add nothing.
void BrowserWidget::addToFavorites() {
    QWebEngineView* view = activeUserView();
    if (!view || view->url().isEmpty())
        return;
    host_.addToFavorites(view->url().toString(), view->title());
}

// After confirmation, empties both the list and the box, and the host drops the saved addresses.
void BrowserWidget::clearAddressList() {
    if (!host_.confirm(QStringLiteral("Are you sure?")))
        return;
    address_->clear();
    address_->setEditText(QString());
    host_.addressesCleared();
}
