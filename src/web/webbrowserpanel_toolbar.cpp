// The browser's tool bar, its menus and its keys.
#include "web/webbrowserpanel_view.h"

#include "core/dragsource.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Fixed height of the whole tool bar, which holds both button rows whatever they contain.
constexpr int kToolbarHeight = 67;

// Well-known sites for the links menu.
constexpr const char* kPresetLinks[] = {"https://www.wikipedia.org/", "https://www.openstreetmap.org/",
                                        "https://archive.org/", "https://www.gutenberg.org/",
                                        "https://www.debian.org/"};

// Makes a tool button with the given object name, label and tool tip. Every tool bar button is
// made here, so they all share one minimum height.
QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumHeight(28);
    return b;
}

// Makes a line edit whose placeholder doubles as its tool tip. It has a clear button and a width
// floor, so it stays usable when its row is crowded.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& placeholder) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(placeholder);
    e->setToolTip(placeholder);
    e->setClearButtonEnabled(true);
    e->setMinimumWidth(80);
    return e;
}

} // namespace

// Builds both rows of the tool bar and wires each control to its command. placeToolbar needs
// toolbar_ from here, so the constructor runs this first.
void BrowserWidget::buildToolbar() {
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("Panel4"));
    toolbar_->setFixedHeight(kToolbarHeight);
    auto* rows = new QVBoxLayout(toolbar_);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);

    auto* first = new QHBoxLayout;
    address_ = new QComboBox(toolbar_);
    address_->setObjectName(QStringLiteral("ComboBox4"));
    address_->setEditable(true);
    // With NoInsert, typed text does not enter the list by itself: enterAddress adds an address
    // only when it is loaded in a user tab.
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->setToolTip(QStringLiteral("Address"));
    address_->lineEdit()->setPlaceholderText(QStringLiteral("Address"));
    address_->lineEdit()->setAccessibleName(QStringLiteral("Address"));
    address_->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Enter is taken here: the combo box would hand the key to its line edit a second time.
    address_->installEventFilter(this);
    address_->lineEdit()->installEventFilter(this);
    // The line edit's own context menu is replaced by showAddressMenu.
    connect(address_->lineEdit(), &QWidget::customContextMenuRequested, this,
            &BrowserWidget::showAddressMenu);
    auto* openTop = button(toolbar_, "SpeedButton144", QStringLiteral("Open in New Tab"),
                           QStringLiteral("Open in New Tab"));
    connect(openTop, &QToolButton::clicked, this, &BrowserWidget::openAddressBoxInNewTab);
    // Holds the addresses of closed tabs, which rememberClosed fills; choosing an entry reopens it
    // in a new tab.
    closed_ = new QComboBox(toolbar_);
    closed_->setObjectName(QStringLiteral("ComboBox12"));
    closed_->setPlaceholderText(QStringLiteral("Closed Tabs"));
    closed_->setToolTip(QStringLiteral("Closed Tabs"));
    closed_->setMinimumContentsLength(12);
    connect(closed_, &QComboBox::textActivated, this, [this](const QString& text) {
        // An empty entry opens nothing.
        if (!text.isEmpty())
            openInNewTab(text);
    });
    first->addWidget(address_, 1);
    first->addWidget(openTop);
    first->addWidget(closed_);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    linksButton_ =
        button(toolbar_, "SpeedButton146", QStringLiteral("Links"), QStringLiteral("Right-Click me!"));
    // A left click shows the favorites page through the host; a right click opens the preset links
    // menu at the button.
    linksButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(linksButton_, &QToolButton::clicked, this, [this] { host_.showFavoritesPage(); });
    connect(linksButton_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showLinksMenu(linksButton_->mapToGlobal(at)); });
    auto* favoriteButton = button(toolbar_, "AddToFavoritesButton", QStringLiteral("\u2605"),
                                  QStringLiteral("Add to favorites (Ctrl+Shift+D)"));
    connect(favoriteButton, &QToolButton::clicked, this, &BrowserWidget::addToFavorites);
    // The arrow shows the same links menu, but at the mouse position.
    auto* arrow = button(toolbar_, "SpeedButton33", QStringLiteral("\u25BE"), QStringLiteral("Links"));
    connect(arrow, &QToolButton::clicked, this, [this] { showLinksMenu(QCursor::pos()); });
    homeButton_ = button(toolbar_, "SpeedButton145", QStringLiteral("\u2302"), QStringLiteral("Home"));
    // A left click goes home; a right click offers only Change, which asks for a new home address.
    homeButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(homeButton_, &QToolButton::clicked, this, &BrowserWidget::home);
    connect(homeButton_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupMenu13"));
        menu.addAction(QStringLiteral("Change"), this, &BrowserWidget::changeHome);
        menu.exec(homeButton_->mapToGlobal(at));
    });
    auto* newTabButton =
        button(toolbar_, "SpeedButton143", QStringLiteral("+"), QStringLiteral("New Tab (Ctrl+T)"));
    connect(newTabButton, &QToolButton::clicked, this, &BrowserWidget::newTab);
    auto* openButton =
        button(toolbar_, "SpeedButton140", QStringLiteral("Open"), QStringLiteral("Open in New Tab"));
    connect(openButton, &QToolButton::clicked, this, &BrowserWidget::openAddressBoxInNewTab);
    auto* closeButton =
        button(toolbar_, "SpeedButton141", QStringLiteral("\u2715"), QStringLiteral("Close Tab (Ctrl+W)"));
    connect(closeButton, &QToolButton::clicked, this, &BrowserWidget::closeTab);
    auto* backButton = button(toolbar_, "BackButton", QStringLiteral("\u25C0"), QStringLiteral("Back"));
    connect(backButton, &QToolButton::clicked, this, &BrowserWidget::back);
    auto* forwardButton =
        button(toolbar_, "ForwardButton", QStringLiteral("\u25B6"), QStringLiteral("Forward"));
    connect(forwardButton, &QToolButton::clicked, this, &BrowserWidget::forward);
    auto* reloadButton =
        button(toolbar_, "ReloadButton", QStringLiteral("\u21BB"), QStringLiteral("Reload page"));
    connect(reloadButton, &QToolButton::clicked, this, &BrowserWidget::reload);
    auto* stopButton = button(toolbar_, "StopButton", QStringLiteral("\u25A0"), QStringLiteral("Stop"));
    connect(stopButton, &QToolButton::clicked, this, &BrowserWidget::stop);
    // The placeholder names the search host. Enter and the Go button both search for the box's
    // text in a new tab.
    searchBox_ =
        lineEdit(toolbar_, "ButtonedEdit11", QStringLiteral("Search on %1").arg(QLatin1String(kSearchHost)));
    connect(searchBox_, &QLineEdit::returnPressed, this, [this] { searchWeb(searchBox_->text()); });
    auto* searchButton = button(toolbar_, "SpeedButton147", QStringLiteral("Go"), QStringLiteral("Search"));
    connect(searchButton, &QToolButton::clicked, this, [this] { searchWeb(searchBox_->text()); });
    // Find runs on Enter or on the Find button and searches the current user tab.
    findBox_ = lineEdit(toolbar_, "ButtonedEdit9", QStringLiteral("Find in page"));
    connect(findBox_, &QLineEdit::returnPressed, this, &BrowserWidget::findInPage);
    auto* findButton =
        button(toolbar_, "SpeedButton39", QStringLiteral("Find"), QStringLiteral("Find in page"));
    connect(findButton, &QToolButton::clicked, this, &BrowserWidget::findInPage);
    auto* cloudButton = button(toolbar_, "SpeedButton65", QStringLiteral("\u2601"),
                               QStringLiteral("See Tag Cloud of this page"));
    connect(cloudButton, &QToolButton::clicked, this, &BrowserWidget::tagCloudOfPage);
    auto* printButton = button(toolbar_, "SpeedButton142", QStringLiteral("Print"), QStringLiteral("Print"));
    connect(printButton, &QToolButton::clicked, this, &BrowserWidget::print);
    auto* saveButton = button(toolbar_, "SpeedButton34", QStringLiteral("Save"), QStringLiteral("Save page"));
    connect(saveButton, &QToolButton::clicked, this, &BrowserWidget::savePage);

    // The second row runs left to right: navigation buttons, the search box and Go, a 6 px gap,
    // then the find box and the page commands.
    for (QWidget* w : std::initializer_list<QWidget*>{linksButton_, arrow, favoriteButton, homeButton_,
                                                      newTabButton, openButton, closeButton, backButton,
                                                      forwardButton, reloadButton, stopButton})
        second->addWidget(w);
    // The search and find boxes share the row's spare width equally.
    second->addWidget(searchBox_, 1);
    second->addWidget(searchButton);
    second->addSpacing(6);
    second->addWidget(findBox_, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{findButton, cloudButton, printButton, saveButton})
        second->addWidget(w);
    rows->addLayout(second);
}

// Rebuilds the outer layout so the tool bar sits above or below the tabs, as toolbarTop_ says.
// Runs at construction and from setToolbarTop.
void BrowserWidget::placeToolbar() {
    // A widget holds one layout at a time, so the old one is deleted before the new one attaches.
    // The tool bar and tabs stay children of this widget and are simply added again.
    delete layout();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (toolbarTop_)
        column->addWidget(toolbar_);
    // The tabs take all the spare height.
    column->addWidget(tabs_, 1);
    if (!toolbarTop_)
        column->addWidget(toolbar_);
}

// Builds the preset links menu and the tab bar's context menu. tabs_ must already exist, because
// its tab bar is connected here.
void BrowserWidget::buildMenus() {
    linksMenu_ = new QMenu(this);
    linksMenu_->setObjectName(QStringLiteral("PopupMenu14"));
    for (const char* link : kPresetLinks) {
        const QString address = QLatin1String(link);
        // Each action keeps its own copy of the address it opens.
        linksMenu_->addAction(address, this, [this, address] { openInNewTab(address); });
    }

    tabMenu_ = new QMenu(this);
    tabMenu_->setObjectName(QStringLiteral("PopupMenu10"));
    tabMenu_->addAction(QStringLiteral("Close tab (Ctrl+W)"), this, &BrowserWidget::closeTab);
    tabMenu_->addAction(QStringLiteral("New tab (Ctrl+T)"), this, &BrowserWidget::newTab);
    tabMenu_->addSeparator();
    tabMenu_->addAction(QStringLiteral("Close all"), this, &BrowserWidget::closeAll);
    tabMenu_->addSeparator();
    // Neither is ticked at start: the tick shows a choice made during this run.
    auto* group = new QActionGroup(tabMenu_);
    topAction_ = tabMenu_->addAction(QStringLiteral("Top"), this, [this] { setTabsTop(true); });
    bottomAction_ = tabMenu_->addAction(QStringLiteral("Bottom"), this, [this] { setTabsTop(false); });
    // Both actions are checkable and share one group; the group is exclusive, so ticking Top
    // unticks Bottom and the other way round.
    for (QAction* a : {topAction_, bottomAction_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // popup does not block, unlike the exec used by the other menus. The menu lives as long as the
    // widget.
    connect(tabs_->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { tabMenu_->popup(tabs_->tabBar()->mapToGlobal(at)); });
}

// Shared by the Links button's right click and the arrow button, each of which passes its own
// screen position.
void BrowserWidget::showLinksMenu(const QPoint& at) {
    linksMenu_->popup(at);
}

// Builds a fresh menu each time. exec blocks until an entry is chosen or the menu closes, and the
// menu is then destroyed.
void BrowserWidget::showAddressMenu(const QPoint& at) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu16"));
    menu.addAction(QStringLiteral("Copy"), this,
                   [this] { QApplication::clipboard()->setText(address_->currentText()); });
    menu.addAction(QStringLiteral("Paste"), this,
                   [this] { address_->setEditText(QApplication::clipboard()->text()); });
    // Paste and Go opens the pasted text in a new tab rather than the current one, read the way
    // addressUrl reads typed text.
    menu.addAction(QStringLiteral("Paste and Go"), this, [this] {
        address_->setEditText(QApplication::clipboard()->text());
        openAddressBoxInNewTab();
    });
    menu.addSeparator();
    // Asks first; see clearAddressList.
    menu.addAction(QStringLiteral("Clear this list"), this, &BrowserWidget::clearAddressList);
    menu.exec(address_->lineEdit()->mapToGlobal(at));
}

// Sees events of the address box and, while the browser shows, of every object in the application
// (see showEvent). Drags go to filterDrop; key presses go first to the address box's Enter
// handling, then to keyCommand; everything else passes on.
bool BrowserWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return filterDrop(watched, static_cast<QDropEvent*>(event));
    case QEvent::KeyPress:
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // The box itself has the focus (its line edit's focus proxy) and hands keys on to the line edit.
    const bool inAddressBox = watched == address_ || watched == address_->lineEdit();
    // Ctrl+Enter is not taken here; it goes on to keyCommand, which does not claim it.
    if (inAddressBox && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & Qt::ControlModifier)) {
        enterAddress();
        return true;
    }
    // While hidden, the browser claims no key but the address box's Enter.
    if (!isVisible())
        return QWidget::eventFilter(watched, event);
    // Only Ctrl chords in this browser's own window reach keyCommand. Keys in other windows and
    // plain typing are left alone.
    if (!widget || widget->window() != window() || !(key->modifiers() & Qt::ControlModifier))
        return QWidget::eventFilter(watched, event);
    // keyCommand's result decides whether the key is consumed.
    return keyCommand(key, widget);
}

// Climbs from the watched object through its parents to the first web view, so events on the
// engine's inner widgets are traced back to their tab. That view counts only if it is in tabs_;
// anything else gives null.
QWebEngineView* BrowserWidget::tabViewOf(QObject* object) const {
    for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget())
        if (auto* view = qobject_cast<QWebEngineView*>(w))
            return tabs_->indexOf(view) >= 0 ? view : nullptr;
    return nullptr;
}

// The file list's files open in tabs of their own. Any other drag from outside the page never reaches it
// (a page must not open a local file by itself): ignored here, it goes on to the main window's drop
// handler. A drag that began in the page (text or a link moved within it) stays the page's.
bool BrowserWidget::filterDrop(QObject* watched, QDropEvent* event) {
    // Only drags over a tab's page are handled; anywhere else the event goes on unchanged.
    QWebEngineView* view = tabViewOf(watched);
    if (!view)
        return false;
    // The drag started inside this very page.
    if (auto* source = qobject_cast<QWidget*>(event->source());
        source && (source == view || view->isAncestorOf(source)))
        return false;
    // The event is ignored and consumed, so the page never sees a drag that is not a file list.
    if (!DragSource::isFileList(event->mimeData())) {
        event->ignore();
        return true;
    }
    // Every enter and move event is accepted, so the copy cursor keeps showing; files open only on
    // the final drop.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->type() == QEvent::Drop) {
        // Each local file gets its own new tab; non-file URLs in the list are skipped.
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile())
                openInNewTab(url.toLocalFile());
    }
    return true;
}

// Runs a Ctrl key command and returns true when it took the key; focus is the widget that received
// the event.
bool BrowserWidget::keyCommand(const QKeyEvent* key, QWidget* focus) {
    // Runs a tab command, then puts focus in the address box so the next keys type an address.
    const auto thenAddressBox = [this](void (BrowserWidget::*command)()) {
        (this->*command)();
        address_->setFocus();
        return true;
    };
    switch (key->key()) {
    case Qt::Key_D:
        // Control+D alone is the global Play key.
        if (!(key->modifiers() & Qt::ShiftModifier))
            return false;
        addToFavorites();
        return true;
    case Qt::Key_T:
    case Qt::Key_Insert:
        // Ctrl+T and Ctrl+Insert open a blank new tab.
        return thenAddressBox(&BrowserWidget::newTab);
    // Ctrl+W and Ctrl+Delete close the current user tab; Ctrl+H opens the home address in a new
    // tab.
    case Qt::Key_W:
    case Qt::Key_Delete:
        return thenAddressBox(&BrowserWidget::closeTab);
    case Qt::Key_H:
        return thenAddressBox(&BrowserWidget::home);
    // Ctrl+Right and Ctrl+Left move between tabs, and are taken even from a focused text field.
    case Qt::Key_Right:
        nextTab();
        return true;
    case Qt::Key_Left:
        previousTab();
        return true;
    // Ctrl+G moves focus to the search box.
    case Qt::Key_G:
        searchBox_->setFocus();
        return true;
    case Qt::Key_F:
        // In the file panel's lists Ctrl+F searches for files.
        if (qobject_cast<QAbstractItemView*>(focus) && !isAncestorOf(focus))
            return false;
        // Anywhere else, including the browser's own lists, Ctrl+F moves focus to the find box.
        findBox_->setFocus();
        return true;
    // Any other Ctrl key is passed on.
    default:
        return false;
    }
}

void BrowserWidget::showEvent(QShowEvent* event) {
    // The browser's keys work wherever the focus is in the window, as long as the browser shows.
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

// Once the browser is hidden, its Ctrl keys and drop handling stop and are left to the rest of the
// window.
void BrowserWidget::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}
