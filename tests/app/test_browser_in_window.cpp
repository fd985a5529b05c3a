// The browser in the main window, loaded from its plugin as the program does: a page bookmarked from a
// tab reaches the favorites, and files dropped on a page open in tabs or go to the window's drop handler.
#include "../support/drag_and_drop.h"
#include "../web/support/loopbackserver.h"
#include "app/chooserbar.h"
#include "app/mainwindow.h"
#include "core/textfile.h"
#include "files/filepanel.h"
#include "files/model/filelistmodel.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"
#include "web/internetfavoritespanel.h"
#include "web/model/favoritestree.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Timeout in milliseconds for waits that depend on the web engine loading a page or the window
// finishing start-up.
constexpr int kWait = 30000;

// Replaces any file already at `path` with `bytes`. QVERIFY records a test failure if the file
// cannot be opened for writing.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each slot builds its own MainWindow on a fresh temporary directory, so the favorites file and
// the file list start the same in both slots.
class TestBrowserInWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookmarkAndDropFiles();
    void favoriteOpenedWithThisProgramShowsTheBrowser();

private:
    // Handed to every MainWindow the slots build. It lives as long as the test object, so both
    // slots share one engine.
    MpvEngine engine_;
};

void TestBrowserInWindow::bookmarkAndDropFiles() {
    LoopbackServer server;
    server.add("/a", "<html><head><title>First page</title></head><body>apple</body></html>");
    QTemporaryDir dir;
    // The new link is expected to land after the link already under "=News=" and before "=Tools=":
    // News, A, the new link, Tools.
    QVERIFY(TextFile::writeLines(dir.filePath("fav.txt"), {"=News=", "http://a.example - A", "=Tools="}));
    writeFile(dir.filePath("one.html"), "<html><head><title>One</title></head><body>one</body></html>");
    writeFile(dir.filePath("note.txt"), "a note");
    // Every dialog is answered yes with the text it proposes, so no box blocks the test. The scope
    // guard removes the responder even when a QVERIFY leaves the slot early.
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    auto restore = qScopeGuard([] { Dialogs::setResponder({}); });

    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The panel chosen at start-up must already be in place; otherwise choosing the browser below
    // could be undone.
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), kWait);
    QTest::mouseClick(w.chooserBar()->button(PanelId::WebBrowser), Qt::LeftButton);
    Panel* browser = w.panel(PanelId::WebBrowser);
    QTRY_VERIFY(browser->isVisible());
    // The "BrowserMissing" label only shows when the browser could not be loaded from its plugin.
    QVERIFY(!browser->findChild<QLabel*>("BrowserMissing"));
    // Index 0 is the permanent Help tab, so the first user tab is at index 1.
    auto* tabs = browser->findChild<QTabWidget*>("PageControl3");
    QVERIFY(tabs);

    // A page typed into the address box, kept with Control+Shift+D under the first header.
    QLineEdit* address = browser->findChild<QComboBox*>("ComboBox4")->lineEdit();
    address->setFocus();
    address->clear();
    QTest::keyClicks(address, server.url("/a").toString());
    QTest::keyClick(address, Qt::Key_Return);
    // The tab's header takes the page's title. The wait covers the page loading through the
    // loopback server.
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QString("First page"), kWait);
    // The keys go to the address box, yet the browser handles them: the window switches to the
    // favorites panel, which holds the proposed entry in Edit20.
    QTest::keyClick(address, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.pageIndex(), int(PanelId::InternetFavorites));
    auto* favorites = static_cast<InternetFavoritesPanel*>(w.panel(PanelId::InternetFavorites));
    // The favorites entry format: address, " - ", then the page title.
    const QString link = server.url("/a").toString() + " - First page";
    QCOMPARE(favorites->findChild<QLineEdit*>("Edit20")->text(), link);
    // SpeedButton125 adds the edit's text to the tree under the first header.
    QTest::mouseClick(favorites->findChild<QToolButton*>("SpeedButton125"), Qt::LeftButton);
    QCOMPARE(favorites->tree()->lines(), (QStringList{"=News=", "http://a.example - A", link, "=Tools="}));

    // A file dragged from the file list onto the page opens in a tab of its own.
    QTest::mouseClick(w.chooserBar()->button(PanelId::WebBrowser), Qt::LeftButton);
    QTRY_VERIFY(tabs->isVisible());
    tabs->setCurrentIndex(1);
    // The page widget inside the view takes focus and receives drops, not the QWebEngineView
    // itself.
    QWidget* page = tabs->currentWidget()->focusProxy();
    QVERIFY(page);
    FileListModel* list = w.filePanel()->fileModel();
    QTRY_VERIFY(list->names().contains("one.html"));
    // mimeData returns a new object. The unique_ptr owns it for the drag.
    std::unique_ptr<QMimeData> fromList(list->mimeData({list->index(list->names().indexOf("one.html"))}));
    dragAndDrop(page, fromList.get());
    // Three tabs: Help, the first page, and the new tab for one.html.
    QCOMPARE(tabs->count(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(2), QString("One"), kWait);

    // A text file dropped from outside the program goes to the window's drop handler: the editor.
    tabs->setCurrentIndex(1);
    QMimeData fromOutside;
    fromOutside.setUrls({QUrl::fromLocalFile(dir.filePath("note.txt"))});
    // This is a plain URL list, not the file list's own data, so the drop counts as coming from
    // outside the program.
    dragAndDrop(page, &fromOutside);
    QCOMPARE(w.pageIndex(), int(PanelId::TextEditor));
    // No tab was added for note.txt: the count stays at Help, the first page and one.html.
    QCOMPARE(tabs->count(), 3);
}

void TestBrowserInWindow::favoriteOpenedWithThisProgramShowsTheBrowser() {
    LoopbackServer server;
    server.add("/a", "<html><head><title>First page</title></head><body>apple</body></html>");
    QTemporaryDir dir;
    // The entry's title "A" differs from the page's title. A tab named "First page" therefore
    // shows that the page itself was loaded.
    const QString link = server.url("/a").toString() + " - A";
    QVERIFY(TextFile::writeLines(dir.filePath("fav.txt"), {"=News=", link}));
    Dialogs::setResponder([](const Dialogs::Request& r) { return Dialogs::Answer{true, r.initial}; });
    auto restore = qScopeGuard([] { Dialogs::setResponder({}); });

    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), kWait);
    QTest::mouseClick(w.chooserBar()->button(PanelId::InternetFavorites), Qt::LeftButton);
    auto* favorites = static_cast<InternetFavoritesPanel*>(w.panel(PanelId::InternetFavorites));
    auto* view = favorites->findChild<QTreeView*>("TreeView1");
    QTRY_VERIFY(view && view->isVisible());
    view->expandAll();
    // The first child of the first top-level row: the link under "=News=".
    const QModelIndex node = favorites->tree()->index(0, 0, favorites->tree()->index(0, 0));
    QCOMPARE(node.data().toString(), link);

    // A right click on the link, then the menu item.
    const QPoint at = view->visualRect(node).center();
    // The left click selects the link so the menu acts on it. A context menu event is then sent
    // directly, since the mouse click alone does not bring up the menu.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &rightClick);
    auto* menu = favorites->findChild<QMenu*>("PopupMenu8");
    QTRY_VERIFY(menu->isVisible());
    QAction* goTo = nullptr;
    // The action is found by its visible text. Its geometry gives the point to click inside the
    // menu.
    for (QAction* a : menu->actions())
        if (a->text() == "Go To URL (with this program)")
            goTo = a;
    QVERIFY(goTo);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(goTo).center());

    // The browser comes to the front with the page in a new tab.
    QCOMPARE(w.pageIndex(), int(PanelId::WebBrowser));
    Panel* browser = w.panel(PanelId::WebBrowser);
    QTRY_VERIFY(browser->isVisible());
    auto* tabs = browser->findChild<QTabWidget*>("PageControl3");
    QVERIFY(tabs);
    // The new tab is in front, so the current tab's header is the one that changes to the page
    // title.
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(tabs->currentIndex()), QString("First page"), kWait);
}

// Creates the QApplication that the widgets and the web engine need, then runs both slots.
QTEST_MAIN(TestBrowserInWindow)
#include "test_browser_in_window.moc"
