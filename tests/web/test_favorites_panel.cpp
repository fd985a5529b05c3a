/*
 * Drives InternetFavoritesPanel through FakeWorkbench with real clicks and keys on its named child
 * widgets. The tests cover loading and saving the favorites file in the workbench folder and
 * keeping the node box tied to the selection. They also cover refusing to save files that were
 * cut, filtered or replaced by a link, and handing only web addresses to the browser or the
 * desktop. Boxes replaces the global dialog responder for its lifetime, so every question or
 * message the panel shows can be checked.
 */
#include "../support/fake_workbench.h"
#include "core/textfile.h"
#include "ui/dialogs.h"
#include "web/internetfavoritespanel.h"
#include "web/model/favoritestree.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every box with `yes` and records what it asked or said.
struct Boxes {
    // The responder returns r.initial unchanged, so an input box accepts whatever the panel
    // proposed.
    explicit Boxes(bool yes = true) {
        Dialogs::setResponder([this, yes](const Dialogs::Request& r) {
            asked.append(r.text);
            return Dialogs::Answer{yes, r.initial};
        });
    }
    // Clearing the responder at scope end keeps later dialogs from calling a lambda that captured
    // this destroyed object.
    ~Boxes() { Dialogs::setResponder({}); }
    QStringList asked;
};

// Collects URLs that QDesktopServices hands to a registered slot, so opening an address can be
// checked without launching a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// Scrolls first so the node's rectangle lies inside the viewport before a click at its centre.
QRect rectOf(QTreeView* view, const QModelIndex& node) {
    view->scrollTo(node);
    return view->visualRect(node);
}

} // namespace

class TestFavoritesPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickAddSaveAndReload();
    void fileNotReadWholeIsNeverSavedOver();
    void nodeBoxFollowsTheSelection();
    void handOversCarryOnlyWebAddresses();
    void offeredLinkGoesUnderTheChosenHeader();
};

// The way a user keeps a new link: click a header, type the address, add it, save, show the panel again.
void TestFavoritesPanel::clickAddSaveAndReload() {
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.txt");
    QVERIFY(TextFile::writeLines(
        path, {"http://orphan.example", "=News=", "http://a.example - A", "=Tools=", "ftp://t.example"}));
    FakeWorkbench bench(dir.path());
    InternetFavoritesPanel panel(bench);
    // The panel builds nothing until it is shown and chosen.
    QVERIFY(!panel.isBuilt());
    panel.resize(900, 600);
    panel.show();
    // chosen() builds the panel and loads fav.txt from the workbench folder.
    panel.chosen();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* view = panel.findChild<QTreeView*>("TreeView1");
    auto* count = panel.findChild<QLabel*>("Label36");
    // Four nodes: the orphan link before the first header is dropped, leaving two headers with one
    // link each.
    QCOMPARE(count->text(), "Total: 4");
    QCOMPARE(panel.currentFile(), path);

    const QModelIndex tools = panel.tree()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rectOf(view, tools).center());
    auto* nodeText = panel.findChild<QLineEdit*>("Edit23");
    // Clicking a node puts its text in the node box and moves focus there.
    QCOMPARE(nodeText->text(), "=Tools=");
    QVERIFY(nodeText->hasFocus());

    auto* newLink = panel.findChild<QLineEdit*>("Edit20");
    QCOMPARE(newLink->text(), "http://");
    QTest::keyClicks(newLink, "new.example - New");
    QTest::mouseClick(panel.findChild<QToolButton*>("SpeedButton125"), Qt::LeftButton);
    // The new link joins the clicked header's group, giving five nodes.
    QCOMPARE(count->text(), "Total: 5");

    Boxes boxes;
    QTest::mouseClick(panel.findChild<QPushButton*>("SpeedButton63"), Qt::LeftButton);
    // Saving asks once, naming the path; the yes answer lets it write, and the orphan link is gone
    // from the saved bytes.
    QCOMPARE(boxes.asked, QStringList{"Save this file?\n" + path});
    const QStringList saved{"=News=", "http://a.example - A", "=Tools=", "ftp://t.example",
                            "http://new.example - New"};
    QCOMPARE(readRaw(path), TextFile::encode(TextFile::joinLines(saved)));

    // Unsaved changes go when the panel is shown again.
    panel.tree()->addHeader("UNSAVED");
    panel.chosen();
    // chosen() reloads from disk, so the unsaved header is lost and the count goes back to five.
    QCOMPARE(panel.tree()->lines(), saved);
    QCOMPARE(count->text(), "Total: 5");

    // Del on the tree asks first.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rectOf(view, panel.tree()->index(0, 0)).center());
    view->setFocus();
    // Deleting the "=News=" header takes its link too, leaving the last three saved lines.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(boxes.asked.last(), "Are you sure you want to delete this link?");
    QCOMPARE(panel.tree()->lines(), saved.mid(2));
    QCOMPARE(count->text(), "Total: 3");
}

// A page bookmarked in the browser waits in the new-link box: under the first header unless the user
// picks another before adding it.
void TestFavoritesPanel::offeredLinkGoesUnderTheChosenHeader() {
    QTemporaryDir dir;
    QVERIFY(TextFile::writeLines(dir.filePath("fav.txt"), {"=News=", "http://a.example - A", "=Tools="}));
    FakeWorkbench bench(dir.path());
    InternetFavoritesPanel panel(bench);
    panel.resize(900, 600);
    panel.show();
    panel.chosen();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* view = panel.findChild<QTreeView*>("TreeView1");
    auto* newLink = panel.findChild<QLineEdit*>("Edit20");
    auto* add = panel.findChild<QToolButton*>("SpeedButton125");

    // Tabs and newlines in the title each become a space, and the title follows the address after
    // " - ".
    panel.offerLink("http://b.example/page", "Page\ttitle\nsplit");
    QCOMPARE(newLink->text(), "http://b.example/page - Page title split");
    // With no header clicked, the link goes under the first header, which is then shown expanded.
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(panel.tree()->lines(), (QStringList{"=News=", "http://a.example - A",
                                                 "http://b.example/page - Page title split", "=Tools="}));
    QVERIFY(view->isExpanded(panel.tree()->index(0, 0)));

    // An empty title leaves the address alone in the box.
    panel.offerLink("http://c.example/", QString());
    QCOMPARE(newLink->text(), "http://c.example/");
    // Clicking "=Tools=" first sends the next added link to the end of that group, which is the
    // last line.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rectOf(view, panel.tree()->index(1, 0)).center());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(panel.tree()->lines().last(), "http://c.example/");
    QCOMPARE(panel.tree()->lines().at(3), "=Tools=");
}

void TestFavoritesPanel::fileNotReadWholeIsNeverSavedOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.txt");
    // A single link line long enough to be cut on reading, so the file is not read whole.
    const QByteArray original = "=H=\nhttp://long.example/" + QByteArray(20'000, 'p') + "\n";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(original) == original.size());
    f.close();
    FakeWorkbench bench(dir.path());
    InternetFavoritesPanel panel(bench);
    {
        Boxes boxes;
        panel.loadFavorites();
        QCOMPARE(boxes.asked.size(), 1);
        QVERIFY(boxes.asked[0].contains("not read whole"));
        QCOMPARE(panel.tree()->nodeCount(), 2);
        // A file that was cut is not written back: save returns false and says so, and the bytes
        // on disk stay as written.
        QVERIFY(!panel.save());
        QCOMPARE(boxes.asked.size(), 2);
        QVERIFY(boxes.asked[1].contains("not saved over"));
    }
    QCOMPARE(readRaw(path), original);

    // A link out of the folder is refused by name and left alone, and the failure is reported.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("target.txt");
    QVERIFY(TextFile::writeLines(outside, {"=Other="}));
    QVERIFY(QFile::remove(path));
    // fav.txt becomes a symbolic link to a file in another folder.
    QVERIFY(QFile::link(outside, path));
    Boxes boxes;
    panel.loadFavorites();
    QVERIFY(!panel.save());
    QCOMPARE(boxes.asked.size(), 2);
    QVERIFY2(boxes.asked[1].startsWith("Could not save"), qPrintable(boxes.asked[1]));
    QCOMPARE(readRaw(outside), TextFile::encode(TextFile::joinLines({"=Other="})));
}

// The node box always shows the selected node, so typing never writes one node's text into another.
void TestFavoritesPanel::nodeBoxFollowsTheSelection() {
    QTemporaryDir dir;
    FakeWorkbench bench(dir.path());
    InternetFavoritesPanel panel(bench);
    panel.show();
    // load fills the tree directly, so no file is created on disk.
    panel.tree()->load({"=A=", "http://a1 - first", "=B=", "http://b1 - second"});
    auto* nodeText = panel.findChild<QLineEdit*>("Edit23");
    auto* find = panel.findChild<QLineEdit*>("ButtonedEdit5");
    QTest::mouseClick(find, Qt::LeftButton);
    QVERIFY(find->text().isEmpty());
    // Typing in the find box selects the first matching node, case ignored, and the node box
    // follows it.
    QTest::keyClicks(find, "SECOND");
    QCOMPARE(nodeText->text(), "http://b1 - second");
    // Typing in the node box changes the selected node's text in the tree at once.
    QTest::keyClicks(nodeText, "!");
    QCOMPARE(panel.tree()->lines(), QStringList({"=A=", "http://a1 - first", "=B=", "http://b1 - second!"}));

    // Del in the node box asks, then deletes the selected node.
    Boxes no(false);
    // With the answer no, Del in the node box deletes nothing.
    QTest::keyClick(nodeText, Qt::Key_Delete);
    QCOMPARE(panel.tree()->nodeCount(), 4);
    Boxes yes;
    QTest::keyClick(nodeText, Qt::Key_Delete);
    QCOMPARE(yes.asked, QStringList{"Are you sure you want to delete this link?"});
    QCOMPARE(panel.tree()->lines(), QStringList({"=A=", "http://a1 - first", "=B="}));
    QCOMPARE(panel.findChild<QLabel*>("Label36")->text(), "Total: 3");

    // A filter leaves no selection: the box is empty and typing changes nothing.
    auto* filterBox = panel.findChild<QLineEdit*>("ButtonedEdit6");
    QTest::mouseClick(filterBox, Qt::LeftButton);
    QTest::keyClicks(filterBox, "a1");
    // Typing in the filter box applies the filter: only the one matching link is left, flat, with
    // nothing selected.
    QCOMPARE(panel.tree()->lines(), QStringList{"http://a1 - first"});
    QVERIFY(nodeText->text().isEmpty());
    QTest::keyClicks(nodeText, "x");
    QCOMPARE(panel.tree()->lines(), QStringList{"http://a1 - first"});

    // Written, a list without headers would read back empty: a filtered tree is not saved.
    QVERIFY(!panel.save());
    QVERIFY(yes.asked.last().contains("filtered"));
    // Nothing is written, so the file never comes into existence.
    QVERIFY(!QFile::exists(panel.favoritesPath()));
}

void TestFavoritesPanel::handOversCarryOnlyWebAddresses() {
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.txt");
    QVERIFY(
        TextFile::writeLines(path, {"=<b>H</b>=", "https://s.example/x - secure", "javascript:alert(1)"}));
    FakeWorkbench bench(dir.path());
    InternetFavoritesPanel panel(bench);
    // openInBrowserRequested carries an address for the program's own browser; showPageRequested
    // carries the HTML of the favorites page.
    QSignalSpy open(&panel, &InternetFavoritesPanel::openInBrowserRequested);
    QSignalSpy page(&panel, &InternetFavoritesPanel::showPageRequested);

    // The page is made from the file without building the panel.
    panel.showFavoritesPage();
    QVERIFY(!panel.isBuilt());
    QCOMPARE(page.size(), 1);
    const QString html = page[0][0].toString();
    // The header is escaped and the script line does not appear, just as in the page tests of the
    // model.
    QVERIFY(html.contains("<a href=\"https://s.example/x\" target=_blank>"));
    QVERIFY(html.contains("&lt;b&gt;H&lt;/b&gt;"));
    QVERIFY(!html.contains("javascript"));

    panel.show();
    panel.chosen();
    // The action is found by its text among the popup menu's actions.
    auto* menu = panel.findChild<QMenu*>("PopupMenu8");
    QAction* goTo = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == "Go To URL (with this program)")
            goTo = a;
    }
    QVERIFY(goTo);
    auto* view = panel.findChild<QTreeView*>("TreeView1");
    QTest::mouseClick(panel.findChild<QToolButton*>("SpeedButton104"), Qt::LeftButton);
    // Go To URL is triggered on each of the two links in turn: only the https line emits, and the
    // javascript line emits nothing.
    for (int row = 0; row < 2; ++row) {
        const QModelIndex node = panel.tree()->index(row, 0, panel.tree()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rectOf(view, node).center());
        goTo->trigger();
    }
    QCOMPARE(open.size(), 1);
    QCOMPARE(open[0][0].toString(), "https://s.example/x");

    // A double click opens the address alone with the desktop's browser; other lines open nothing.
    UrlCatcher catcher;
    // A handler is set for both schemes so the catcher would also record a javascript address if
    // the panel passed one on.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("javascript", &catcher, "open");
    for (int row = 0; row < 2; ++row) {
        const QModelIndex node = panel.tree()->index(row, 0, panel.tree()->index(0, 0));
        const QPoint at = rectOf(view, node).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // The handlers are removed while the catcher still exists.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("javascript");
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://s.example/x")});

    QTest::mouseClick(panel.findChild<QPushButton*>("SpeedButton54"), Qt::LeftButton);
    // This button switches the workbench to the web browser and asks for the page again, which is
    // the second page signal.
    QCOMPARE(bench.current, PanelId::WebBrowser);
    QCOMPARE(page.size(), 2);
}

QTEST_MAIN(TestFavoritesPanel)
#include "test_favorites_panel.moc"
