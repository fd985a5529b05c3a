// The web browser against a loopback HTTP server: tabs, addresses, history, find, print, downloads,
// the saved tab set, the help page and what a web page may not read.
#include "../support/drag_and_drop.h"
#include "../support/fake_workbench.h"
#include "core/mainsettings.h"
#include "core/settingsstore.h"
#include "files/model/filelistmodel.h"
#include "support/loopbackserver.h"
#include "ui/dialogs.h"
#include "web/model/favoritesfile.h"
#include "web/webbrowserpanel.h"
#include "web/webbrowserpanel_factory.h"
#include "web/webbrowserpanel_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <QUrlQuery>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

constexpr int kWait = 30000;
QString homeFolder; // the test's own home, set in main()

// Names the page "blocked" unless it could read a local file.
const QByteArray kReadFileScript = "<p>reader</p><script>try { const x = new XMLHttpRequest();"
                                   " x.open('GET', 'file:///etc/hostname', false); x.send();"
                                   " document.title = 'read ' + x.responseText.length; }"
                                   " catch (e) { document.title = 'blocked'; }</script>";

QByteArray page(const QByteArray& title, const QByteArray& body = {}) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Runs `script` in `page` and waits for its result.
QVariant runScript(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kWait))
        return QStringLiteral("no answer");
    return result;
}

QImage iconImage(const QIcon& icon) {
    return icon.pixmap(16).toImage();
}

QColor iconColor(const QIcon& icon) {
    return iconImage(icon).pixelColor(8, 8);
}

QString plainText(QWebEnginePage* page) {
    QString text;
    bool done = false;
    page->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kWait))
        return QString();
    return text;
}

// Clicks the middle of the element with `id` in `view`, the way the user does.
void clickElement(QWebEngineView* view, const QString& id) {
    const QVariantList at =
        runScript(view->page(), QStringLiteral("(() => { const r = document.getElementById('%1')"
                                               ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                               "r.y + r.height / 2]; })()")
                                    .arg(id))
            .toList();
    QVERIFY(at.size() == 2);
    const QPoint point(at.at(0).toInt(), at.at(1).toInt());
    QWidget* target = view->focusProxy();
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
}

// Answers the next modal dialog of type T with `answer` once it shows.
template <typename T> void answerDialog(std::function<void(T*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// Stands in for the main window around the browser: takes every drop that reaches it.
class DropCatcher final : public QWidget {
public:
    DropCatcher() { setAcceptDrops(true); }
    QList<QUrl> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        dropped += event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

} // namespace

class TestWebBrowser : public QObject {
    Q_OBJECT

private:
    struct Browser {
        explicit Browser(const QString& folder, const MainSettings& settings = MainSettings(),
                         QWidget* window = nullptr)
            : workbench(folder), panel(workbench, window, &factory) {
            panel.applySettings(settings);
            panel.resize(1000, 700);
            panel.show();
            if (window)
                window->show();
            view = static_cast<BrowserWidget*>(panel.view());
        }
        QWebEngineView* active() const { return view->activeUserView(); }
        bool loaded(const QUrl& url) const {
            // A page still blank has not started loading yet: every test page has some text.
            return active() && active()->url() == url && !active()->page()->isLoading() &&
                   !plainText(active()->page()).isEmpty();
        }
        QStringList settingsKeys(const QString& section) const {
            return SettingsStore::open(workbench.folder + "/Settings.ini").keys(section);
        }

        WebEngineBrowserFactory factory;
        FakeWorkbench workbench;
        WebBrowserPanel panel;
        BrowserWidget* view = nullptr;
    };

    LoopbackServer server_;

    // Clicks the box as a user does, so that keys go where that click puts the focus.
    static QWidget* focusAddressBox(Browser& b) {
        QLineEdit* box = b.view->addressBox()->lineEdit();
        if (!QTest::qWaitForWindowExposed(&b.panel))
            return nullptr;
        b.panel.activateWindow();
        if (!QTest::qWaitForWindowActive(&b.panel))
            return nullptr;
        QTest::mouseClick(box, Qt::LeftButton);
        return QApplication::focusWidget();
    }
    static void typeAddress(Browser& b, QWidget* focus, const QUrl& url) {
        QVERIFY(focus);
        b.view->addressBox()->lineEdit()->clear();
        QTest::keyClicks(focus, url.toString());
        QTest::keyClick(focus, Qt::Key_Return);
    }
    static void clickButton(Browser& b, const char* name) {
        auto* button = b.view->findChild<QToolButton*>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void clickTab(QTabWidget* tabs, int index) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        QCOMPARE(tabs->currentIndex(), index);
    }
    // Opens the widget's context menu as a right click does and picks the entry named `text`.
    static void chooseFromContextMenu(QWidget* widget, const char* text, QPoint at = QPoint(5, 5)) {
        bool chosen = false;
        QTimer::singleShot(0, [&chosen, text] {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String(text)) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    chosen = true;
                }
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QTRY_VERIFY(chosen);
    }
    // Three user tabs: a, b, a; returns the two addresses.
    std::pair<QString, QString> openThreeTabs(Browser& b) {
        const QString a = server_.url("/a").toString();
        const QString second = server_.url("/b").toString();
        b.panel.openInNewTab(a);
        b.panel.openInNewTab(second);
        b.panel.openInNewTab(a);
        [&] {
            QCOMPARE(b.view->tabs()->count(), 4);
            QCOMPARE(b.workbench.current, PanelId::WebBrowser);
            QTRY_COMPARE_WITH_TIMEOUT(b.view->tabAddresses(), (QStringList{a, second, a}), kWait);
        }();
        return {a, second};
    }

private Q_SLOTS:
    void initTestCase() {
        server_.add("/a", page("First page", "<p>apple banana apple</p><a id=l href=/b target=_blank>b</a>"));
        server_.add("/b", page("Second page", "<p>cherry</p>"));
        server_.add("/popup", page("Pop-ups", "<button id=o onclick=\"window.open('/b')\">open</button>"
                                              "<script>window.open('/b?unasked');</script>"));
        server_.add("/long", page("A title of forty characters, not shorter", "<p>long</p>"));
        server_.add("/readfile", page("Reader", kReadFileScript));
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        icon.save(&png, "PNG");
        server_.add("/favicon.ico", LoopbackServer::Reply{"image/png", png.data(), {}});
        QByteArray big(3 * 1024 * 1024, 'x');
        server_.add("/file.bin",
                    LoopbackServer::Reply{"application/octet-stream", big,
                                          "Content-Disposition: attachment; filename=\"file.bin\"\r\n"});
    }

    void cleanup() { Dialogs::setResponder({}); }

    // The user's way: type an address into the box and press Enter.
    void typedAddressesOpenTabs() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QTabWidget* tabs = b.view->tabs();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Help"));

        // With only the Help tab, Enter opens a new tab instead of navigating the Help tab.
        QWidget* focus = focusAddressBox(b);
        typeAddress(b, focus, server_.url("/a"));
        QCOMPARE(tabs->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QString("First page"), kWait);

        // On a user tab Enter navigates it and records the address once, in the list and the file.
        for (int i = 0; i < 2; ++i)
            typeAddress(b, focus, server_.url("/long"));
        QCOMPARE(tabs->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/long")), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QString("A title of forty characte"), kWait);
        QCOMPARE(b.view->addressBox()->count(), 1);
        QCOMPARE(b.settingsKeys("WebBrowserAddresses"), QStringList{server_.url("/long").toString()});
    }

    void backAndForwardButtonsWalkTheTabsHistory() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QWidget* focus = focusAddressBox(b);
        typeAddress(b, focus, server_.url("/a"));
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        typeAddress(b, focus, server_.url("/long"));
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/long")), kWait);

        clickButton(b, "BackButton");
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(b.view->addressBox()->currentText(), server_.url("/a").toString(), kWait);
        clickButton(b, "ForwardButton");
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/long")), kWait);
    }

    // "Clear this list" from the address box's menu asks, then empties the list and the section.
    void clearThisListEmptiesTheAddresses() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QWidget* focus = focusAddressBox(b);
        // The first address opens a tab; the second, typed on that tab, goes into the list.
        typeAddress(b, focus, server_.url("/a"));
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        typeAddress(b, focus, server_.url("/b"));
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);
        QCOMPARE(b.view->addressBox()->count(), 1);

        Dialogs::setResponder([](const Dialogs::Request& r) {
            return Dialogs::Answer{r.text == "Are you sure?", {}};
        });
        chooseFromContextMenu(b.view->addressBox()->lineEdit(), "Clear this list");
        QCOMPARE(b.view->addressBox()->count(), 0);
        QVERIFY(b.settingsKeys("WebBrowserAddresses").isEmpty());
    }

    // Typed as into any browser: no scheme, a host and port, a file beside the start folder, plain words.
    void addressesTypedWithoutAScheme() {
        QTemporaryDir folder;
        QVERIFY(QFile(folder.filePath("local.html")).open(QIODevice::WriteOnly));
        const QString startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        auto back = qScopeGuard([&] { QDir::setCurrent(startFolder); });
        // Beside the start folder but not a file there: still the web site of that name.
        QVERIFY(!QFileInfo::exists("www.example.org"));

        Browser b(folder.path());
        QVERIFY(QTest::qWaitForWindowExposed(&b.panel));
        b.panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.panel));
        QLineEdit* box = b.view->addressBox()->lineEdit();
        const auto type = [&](const QString& text) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        const QString hostAndPort = QStringLiteral("127.0.0.1:%1").arg(server_.url("/").port());
        type(hostAndPort + "/a");
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(b.view->tabs()->tabText(1), QString("First page"), kWait);

        const QUrl search = BrowserWidget::searchUrl("two words");
        const struct {
            QString typed;
            QUrl opened;
        } cases[] = {
            {"www.example.org", QUrl("http://www.example.org/")},
            {QStringLiteral("localhost:%1/b").arg(server_.url("/").port()),
             QUrl(QStringLiteral("http://localhost:%1/b").arg(server_.url("/").port()))},
            {"local.html", QUrl::fromLocalFile(folder.filePath("local.html"))},
            {"two words", search},
            {"oneword", BrowserWidget::searchUrl("oneword")},
            {"https://www.example.org/x", QUrl("https://www.example.org/x")},
        };
        for (const auto& c : cases) {
            type(c.typed);
            QTRY_COMPARE_WITH_TIMEOUT(b.active()->page()->requestedUrl(), c.opened, kWait);
        }
        QCOMPARE(search.host(), QLatin1String(BrowserWidget::kSearchHost));
        QCOMPARE(QUrlQuery(search).queryItemValue("q", QUrl::FullyDecoded), QString("two words"));
    }

    // Ctrl+Left stops at the first user tab, Ctrl+T opens a blank tab, Ctrl+W closes it.
    void tabKeys() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QTabWidget* tabs = b.view->tabs();
        openThreeTabs(b);
        b.panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.panel));
        clickTab(tabs, 1);
        QTest::keyClick(b.view->findBox(), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        QTest::keyClick(b.view->findBox(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 2);
        QTest::keyClick(b.view->findBox(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->currentIndex(), 3);
        QVERIFY(b.view->addressBox()->lineEdit()->hasFocus());
        QTest::keyClick(b.view->findBox(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(tabs->count(), 4);
    }

    // The close button closes the tab shown, but never the Help tab.
    void closeButtonSparesTheHelpTab() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QTabWidget* tabs = b.view->tabs();
        openThreeTabs(b);
        clickTab(tabs, 2);
        clickButton(b, "SpeedButton141");
        QCOMPARE(tabs->count(), 3);
        clickTab(tabs, 0);
        clickButton(b, "SpeedButton141");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("Help"));
    }

    // "Close all" from the tab bar's menu leaves each address once in the closed-tabs box; a closed
    // tab chosen there opens again.
    void closeAllThenReopenFromTheClosedTabsBox() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QTabWidget* tabs = b.view->tabs();
        const auto [a, second] = openThreeTabs(b);
        Dialogs::setResponder([](const Dialogs::Request& r) {
            return Dialogs::Answer{r.text == "Are you sure you want to close all tabs?", {}};
        });
        chooseFromContextMenu(tabs->tabBar(), "Close all", tabs->tabBar()->tabRect(1).center());
        QCOMPARE(tabs->count(), 1);
        QComboBox* closed = b.view->closedTabsBox();
        QCOMPARE(closed->count(), 2);
        QCOMPARE(closed->itemText(0), a);
        QCOMPARE(closed->itemText(1), second);

        QTest::mouseClick(closed, Qt::LeftButton);
        QAbstractItemView* list = closed->view();
        QTRY_VERIFY(list->isVisible());
        // The box ignores a release that follows its opening closer than a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect row = list->visualRect(closed->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_COMPARE(tabs->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);
    }

    void pageWindowsBecomeTabsAndFindWorks() {
        QTemporaryDir folder;
        Browser b(folder.path());
        b.panel.openInNewTab(server_.url("/a").toString());
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);

        // The site's icon comes to the tab header.
        QTRY_COMPARE_WITH_TIMEOUT(iconColor(b.view->tabs()->tabIcon(1)), QColor(Qt::red), kWait);

        QSignalSpy found(b.active()->page(), &QWebEnginePage::findTextFinished);
        b.view->findBox()->setText("APPLE");
        QTest::keyClick(b.view->findBox(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty(), kWait);
        QCOMPARE(found.last().at(0).value<QWebEngineFindTextResult>().numberOfMatches(), 2);

        // A window the page opens by itself is a pop-up: blocked, and the status line says so.
        runScript(b.active()->page(), "window.open('/b'); true");
        QTRY_VERIFY_WITH_TIMEOUT(b.workbench.status.startsWith("Pop-up blocked: "), kWait);
        QVERIFY(b.workbench.status.contains(server_.url("/b").toString()));
        QTest::qWait(500);
        QCOMPARE(b.view->tabs()->count(), 2);

        // A link with a target that the user clicks becomes a tab right after it.
        clickElement(b.active(), "l");
        QTRY_COMPARE_WITH_TIMEOUT(b.view->tabs()->count(), 3, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);
        QCOMPARE(b.view->tabs()->currentIndex(), 2);
    }

    // A page that opens a window as it loads is blocked; the same page's button, clicked, opens one.
    void popUpsOnlyFromAClick() {
        QTemporaryDir folder;
        Browser b(folder.path());
        b.panel.openInNewTab(server_.url("/popup").toString());
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/popup")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(b.workbench.status.contains("/b?unasked"), kWait);
        QVERIFY(b.workbench.status.startsWith("Pop-up blocked: "));
        QCOMPARE(b.view->tabs()->count(), 2);
        clickElement(b.active(), "o");
        QTRY_COMPARE_WITH_TIMEOUT(b.view->tabs()->count(), 3, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);
    }

    // A user tab shows the page icon until its site's icon comes, and keeps it when the site has none
    // or is a local file; the Help tab shows the favorites icon with the favorites page only.
    void tabIconsOfPagesAndOfTheFavoritesPage() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QTabWidget* tabs = b.view->tabs();
        QVERIFY(tabs->tabIcon(0).isNull());
        const QImage pageIcon = iconImage(BrowserWidget::defaultPageIcon());
        QVERIFY(!pageIcon.isNull());

        b.panel.openInNewTab(server_.url("/a").toString());
        QCOMPARE(iconImage(tabs->tabIcon(1)), pageIcon);
        QTRY_COMPARE_WITH_TIMEOUT(iconColor(tabs->tabIcon(1)), QColor(Qt::red), kWait);

        LoopbackServer noIcon;
        noIcon.add("/p", page("No icon", "<p>plain</p>"));
        b.panel.openInNewTab(noIcon.url("/p").toString());
        QTRY_VERIFY_WITH_TIMEOUT(noIcon.requested.contains("/favicon.ico"), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(noIcon.url("/p")), kWait);
        QCOMPARE(iconImage(tabs->tabIcon(2)), pageIcon);

        // The red icon goes when its tab moves to a local page.
        QFile local(folder.filePath("local.html"));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(page("Local", "<p>local</p>"));
        local.close();
        tabs->setCurrentIndex(1);
        b.view->addressBox()->setEditText(local.fileName());
        b.view->enterAddress();
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(QUrl::fromLocalFile(local.fileName())), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(iconImage(tabs->tabIcon(1)), pageIcon, kWait);

        b.panel.showFavoritesInHelpTab("<html><body>favorites</body></html>");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(iconImage(tabs->tabIcon(0)), iconImage(BrowserWidget::favoritesPageIcon()));
        b.panel.showHelpPage();
        QVERIFY(tabs->tabIcon(0).isNull());
    }

    // Files dragged from the file list open in tabs of their own, in list order; files dragged from outside
    // the program go past the page to the main window, and the page does not open them.
    void filesDroppedOnAPage() {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("files");
        for (const QString& name : QStringList{"one", "two", "three"}) {
            QFile f(folder.filePath("files/" + name + ".html"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(page(name.toUtf8()));
        }
        DropCatcher window;
        window.resize(1000, 700);
        Browser b(folder.path(), MainSettings(), &window);
        b.panel.openInNewTab(server_.url("/b").toString());
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);
        QWebEngineView* dropped = b.active();
        QWidget* target = dropped->childAt(dropped->rect().center());
        QVERIFY(target);

        FileListModel list;
        list.setFolder(QFile::encodeName(folder.filePath("files")));
        list.rereadNow();
        QCOMPARE(list.names(), (QStringList{"one.html", "three.html", "two.html"}));
        std::unique_ptr<QMimeData> fromList(list.mimeData({list.index(2), list.index(0)}));
        dragAndDrop(target, fromList.get());
        const QString one = QUrl::fromLocalFile(folder.filePath("files/one.html")).toString();
        const QString two = QUrl::fromLocalFile(folder.filePath("files/two.html")).toString();
        QTRY_COMPARE_WITH_TIMEOUT(b.view->tabAddresses(),
                                  (QStringList{server_.url("/b").toString(), one, two}), kWait);
        QVERIFY(window.dropped.isEmpty());

        QMimeData fromOutside;
        fromOutside.setUrls({QUrl::fromLocalFile(folder.filePath("files/three.html"))});
        b.view->tabs()->setCurrentWidget(dropped);
        dragAndDrop(target, &fromOutside);
        QCOMPARE(window.dropped, fromOutside.urls());
        QCOMPARE(b.view->tabs()->count(), 4);
        QCOMPARE(dropped->url(), server_.url("/b"));
    }

    // "Add to favorites" hands the active tab's address and title over, by its key or its button.
    void addToFavoritesByKeyAndButton() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QSignalSpy offered(&b.panel, &WebBrowserPanel::addToFavoritesRequested);
        auto* button = b.view->findChild<QToolButton*>("AddToFavoritesButton");
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(offered.isEmpty()); // the Help tab has nothing to keep

        b.panel.openInNewTab(server_.url("/a").toString());
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(b.active()->title(), QString("First page"), kWait);
        b.panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.panel));
        QTest::keyClick(b.view->findBox(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(offered.isEmpty()); // Control+D alone is the global Play key
        QTest::keyClick(b.view->findBox(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first(), (QVariantList{server_.url("/a").toString(), QString("First page")}));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(offered.size(), 2);
    }

    void webPagesCannotReadFiles() {
        QTemporaryDir folder;
        Browser b(folder.path());
        b.panel.openInNewTab(server_.url("/readfile").toString());
        QTRY_COMPARE_WITH_TIMEOUT(b.active()->title(), QString("blocked"), kWait);

        // A local page cannot read other local files either.
        QFile local(folder.filePath("local.html"));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(page("Local", kReadFileScript));
        local.close();
        b.panel.openInNewTab(local.fileName());
        QTRY_COMPARE_WITH_TIMEOUT(b.active()->title(), QString("blocked"), kWait);
    }

    void helpPageAndGeneratedPages() {
        QTemporaryDir folder;
        Browser b(folder.path());
        b.panel.openInNewTab(server_.url("/b").toString());

        // A generated page goes into the Help tab without bringing it to the front; its scripts do not run.
        b.panel.showHtmlInHelpTab("<html><body><p id=p>preview</p><script>document.title = 'ran';</script>"
                                  "</body></html>");
        QCOMPARE(b.view->tabs()->currentIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(plainText(b.view->helpView()->page()), QString("preview"), kWait);
        QVERIFY(b.view->helpView()->title() != "ran");

        // Meanwhile the address box still names the user tab's page.
        QCOMPARE(b.view->addressBox()->currentText(), server_.url("/b").toString());

        b.panel.showHelpPage();
        QCOMPARE(b.view->tabs()->currentIndex(), 0);
        // The address box names the generated page by its title, not by any web address.
        QTRY_COMPARE_WITH_TIMEOUT(b.view->addressBox()->currentText(), QString("Help"), kWait);
        // Enter on it opens no tab.
        QTest::keyClick(b.view->addressBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(b.view->tabs()->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(plainText(b.view->helpView()->page()).contains("Ctrl+T or Ctrl+Insert"),
                                 kWait);
        const QString help = plainText(b.view->helpView()->page());
        QVERIFY(help.contains("Web browser"));
        QVERIFY(help.contains("Take a screenshot"));
        QCOMPARE(b.view->tabs()->count(), 2);
    }

    // A favorites page of over 5 MB shows whole in the Help tab, and its links open in new tabs; no user
    // tab can load a generated page.
    void largeGeneratedPageAndItsLinks() {
        QTemporaryDir folder;
        Browser b(folder.path());
        QStringList lines{"=BIG="};
        lines.append(server_.url("/b").toString() + " - the first");
        for (int i = 1; i <= 50000; ++i)
            lines.append(QString("http://127.0.0.1/%1 - link number %1").arg(i));
        const QString html = FavoritesFile::page(lines);
        QVERIFY(html.toUtf8().size() > 5 * 1024 * 1024);
        QWebEnginePage* help = b.view->helpView()->page();
        QSignalSpy loaded(help, &QWebEnginePage::loadFinished);
        b.panel.showFavoritesInHelpTab(html);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 4 * kWait); // a page this large takes a while
        QCOMPARE(loaded.first().at(0).toBool(), true);
        const QString text = plainText(help).trimmed();
        QVERIFY(text.startsWith("=BIG="));
        QVERIFY(text.endsWith("link number 50000"));

        // The user clicks the first link.
        QVariant rect;
        help->runJavaScript("const r = document.querySelector('a[target]').getBoundingClientRect(); [r.x + "
                            "5, r.y + r.height / 2]",
                            QWebEngineScript::ApplicationWorld, [&rect](const QVariant& v) { rect = v; });
        QTRY_VERIFY_WITH_TIMEOUT(rect.isValid(), kWait);
        const QPoint at(rect.toList().value(0).toInt(), rect.toList().value(1).toInt());
        QWidget* surface = b.view->helpView()->focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE_WITH_TIMEOUT(b.view->tabs()->count(), 2, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);
        QCOMPARE(b.view->tabs()->currentIndex(), 1);
        QVERIFY(b.view->helpView()->url().scheme() == "trevalon-page");

        // A user tab cannot show a generated page.
        b.active()->setUrl(b.view->helpView()->url());
        QTRY_COMPARE_WITH_TIMEOUT(b.active()->url(), b.view->helpView()->url(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!b.active()->page()->isLoading(), kWait);
        QVERIFY(!plainText(b.active()->page()).contains("link number"));
    }

    void homeAndTabPositionAreWrittenAtOnce() {
        QTemporaryDir folder;
        Browser b(folder.path());
        const QString address = server_.url("/b").toString();
        // Without a home address Home asks for one and opens nothing; the next Home opens it.
        Dialogs::setResponder([&](const Dialogs::Request& r) {
            return Dialogs::Answer{r.caption == "Setting Home address" || r.kind == Dialogs::Kind::Input,
                                   address};
        });
        b.view->home();
        QCOMPARE(b.view->tabs()->count(), 1);
        const SettingsStore store = SettingsStore::open(folder.filePath("Settings.ini"));
        QCOMPARE(store.readString(u"Main", u"WebHome", {}), address);
        b.view->home();
        QCOMPARE(b.view->tabs()->count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/b")), kWait);

        b.view->setTabsTop(true);
        QCOMPARE(b.view->tabs()->tabPosition(), QTabWidget::North);
        QCOMPARE(SettingsStore::open(folder.filePath("Settings.ini")).readString(u"Main", u"TabPos", {}),
                 QString("Top"));
    }

    void tabSetComesBackAfterARestart() {
        QTemporaryDir folder;
        const QString a = server_.url("/a").toString();
        const QString second = server_.url("/b").toString();
        SettingsStore store = SettingsStore::open(folder.filePath("Settings.ini"));
        {
            Browser b(folder.path());
            b.panel.openInNewTab(a);
            b.panel.openInNewTab(second);
            b.panel.openInNewTab(a);
            QTRY_COMPARE_WITH_TIMEOUT(b.view->tabAddresses().size(), 3, kWait);
            QTRY_COMPARE_WITH_TIMEOUT(b.view->tabAddresses().last(), a, kWait);
            MainSettings s;
            b.panel.storeSettings(s);
            s.write(store);
        }
        // Two tabs on one address are one key, so they come back as one tab.
        const MainSettings read = MainSettings::read(store, folder.path());
        QCOMPARE(read.webBrowserTabs, (QStringList{a, second}));
        {
            Browser b(folder.path(), read);
            QCOMPARE(b.view->tabs()->count(), 3);
            QTRY_COMPARE_WITH_TIMEOUT(b.view->tabAddresses(), (QStringList{a, second}), kWait);

            // All tabs closed: the next start has none.
            Dialogs::setResponder([](const Dialogs::Request&) { return Dialogs::Answer{true, {}}; });
            b.view->closeAll();
            MainSettings s = read;
            b.panel.storeSettings(s);
            s.write(store);
            QVERIFY(store.keys(u"WebBrowserTabs").isEmpty());
        }
        // A browser never shown keeps the saved tabs as they were.
        FakeWorkbench workbench(folder.path());
        WebBrowserPanel hidden(workbench);
        hidden.applySettings(read);
        MainSettings s = read;
        hidden.storeSettings(s);
        QCOMPARE(s.webBrowserTabs, read.webBrowserTabs);
        QVERIFY(!hidden.view());
    }

    void printToFileGivesPdf() {
        QTemporaryDir folder;
        Browser b(folder.path());
        b.panel.openInNewTab(server_.url("/a").toString());
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        const QString pdf = folder.filePath("page.pdf");
        answerDialog<QPrintDialog>([pdf](QPrintDialog* dialog) {
            auto* file = dialog->findChild<QLineEdit*>("filename");
            QVERIFY(file);
            file->setText(pdf);
            dialog->accept();
        });
        QSignalSpy printed(b.view, &BrowserWidget::pdfPrinted);
        b.view->print();
        QTRY_COMPARE_WITH_TIMEOUT(printed.size(), 1, kWait);
        QCOMPARE(printed.first().at(1).toBool(), true);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
    }

    void downloadAsksForAFreshNameAndCompletes() {
        QTemporaryDir folder;
        Browser b(folder.path());
        const QString downloads = homeFolder + "/Downloads";
        QVERIFY(QDir().mkpath(downloads));
        QFile old(downloads + "/file.bin");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        QString proposed;
        answerDialog<QFileDialog>([&proposed](QFileDialog* dialog) {
            proposed = dialog->selectedFiles().value(0);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        });
        b.panel.openInNewTab(server_.url("/a").toString());
        QTRY_VERIFY_WITH_TIMEOUT(b.loaded(server_.url("/a")), kWait);
        b.active()->page()->download(server_.url("/file.bin"));
        QTRY_VERIFY_WITH_TIMEOUT(b.workbench.status.startsWith("Downloaded: "), kWait);
        // A name no file has: the old file.bin is neither offered nor touched.
        QCOMPARE(QFileInfo(proposed).absolutePath(), downloads);
        QVERIFY(QFileInfo(proposed).fileName() != "file.bin");
        QCOMPARE(QFileInfo(proposed).size(), qint64(3 * 1024 * 1024));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QCOMPARE(QDir(downloads).entryList(QDir::Files).size(), 2); // no partial file left
    }
};

int main(int argc, char* argv[]) {
    // Downloads are offered in the home folder's Downloads; the test's home is a fresh folder.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    homeFolder = home.path();
    TestWebBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_browser.moc"
