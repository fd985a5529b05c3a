// The media player panel driven as a user drives it: clicks on the playlist, its menu and the
// strip's buttons, folders dropped on the list, the panel at the widths a window can have.
#include "core/mainsettings.h"
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media/mediawidgets.h"
#include "media/model/mediatime.h"
#include "media/model/playlistmodel.h"
#include "media/playlistview.h"
#include "media_fakes.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Every dialog request made during a test, in order. init clears it and the responder installed in
// initTestCase appends to it, so tests can read what the panel asked the user.
QList<Dialogs::Request> g_boxes;

// Creates the parent folders first, then opens the file for writing, which leaves an empty file.
// Returns false only when the open fails.
bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// A panel in a window of its own, as the main window holds it: the host gives it its size, whatever
// the panel's layout would like.
struct Fixture {
    // Members are initialized in declaration order (host, engine, bench, panel), so host, engine
    // and bench already exist when panel is built from them. The Playlists folder is made under
    // the program folder before any test runs. If the window is never exposed, QVERIFY records the
    // failure and leaves the constructor early.
    explicit Fixture(const QString& programFolder) : bench(programFolder), panel(bench, engine, &host) {
        QDir().mkpath(programFolder + "/Playlists");
        // Host and panel both start at 1100x760, so every test lays out from the same size;
        // controlsFitEveryWidth later narrows only the panel.
        host.resize(1100, 760);
        panel.setGeometry(0, 0, 1100, 760);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    // Looked up by object name on each call instead of being stored; findChild returns null when
    // no child has that name.
    PlaylistView* view() { return panel.findChild<PlaylistView*>("CheckListBox1"); }
    // Waits up to five seconds for the row to get a valid rectangle, because rows may not be laid
    // out right after addPaths. A timeout is not reported; the centre of whatever rectangle exists
    // then is returned.
    QPoint rowCentre(int row) {
        (void)QTest::qWaitFor([&] { return view()->visualRect(panel.playlist().index(row)).isValid(); },
                              5000);
        return view()->visualRect(panel.playlist().index(row)).center();
    }
    QString counters() { return panel.findChild<QLabel*>("CountersLabel")->text(); }
    // When no tool button has that name, or it is hidden, QVERIFY fails the test and returns
    // before clicking. A control squeezed out of view is therefore reported, not clicked.
    void click(const char* button) {
        auto* b = panel.findChild<QToolButton*>(QLatin1String(button));
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // What a double-click delivers: press, release, double-click, release.
    void doubleClick(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    // What the window system sends on a right-click: the panel opens its menu.
    void rightClick(QWidget* widget, QPoint at) {
        // The event carries both the widget-local point and its screen position, derived from the
        // widget so the two agree.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }

    // Members are destroyed in reverse order, so panel goes before the bench, engine and host it
    // was built with.
    QWidget host;
    FakeEngine engine;
    FakeWorkbench bench;
    MediaPlayerPanel panel;
};

// Collects each entry's text in list order. The end marker is one of the entries, which is why
// randomizeTakesMarksAlong appends PlaylistModel::endMarker() to its expected list.
QStringList texts(const PlaylistModel& list) {
    QStringList out;
    for (const auto& e : list.entries())
        out.append(e.text);
    return out;
}

// Returns the first action whose text matches exactly, or null when none does; callers check the
// result with QVERIFY.
QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TestMediaPanelUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Each test sees only the dialog requests it caused itself.
    void init() { g_boxes.clear(); }
    void countersFollowNewAndClear();
    void randomizeTakesMarksAlong();
    void droppedFolderFollowsLinks();
    void findOnInternetWaitsForTheBrowser();
    void controlsFitEveryWidth_data();
    void controlsFitEveryWidth();
    void artButtonsStayUnderThePointer();
    void displaysFollowPlaybackWhileShown();

private:
    QTemporaryDir dir_;
};

void TestMediaPanelUi::initTestCase() {
    QVERIFY(dir_.isValid());
    // Accepts every dialog and answers input dialogs with "Party", which is why the playlist made
    // by NewPlaylistButton is expected to carry that name.
    Dialogs::setResponder([](const Dialogs::Request& r) {
        g_boxes.append(r);
        return Dialogs::Answer{true, r.kind == Dialogs::Kind::Input ? QString("Party") : QString()};
    });
}

void TestMediaPanelUi::countersFollowNewAndClear() {
    // Each test uses its own program folder under dir_, so playlists saved by one test stay apart
    // from the others.
    Fixture f(dir_.filePath("prog-counters"));
    f.panel.applySettings(MainSettings());
    f.panel.deferredStart();
    // /m/A and /m/B are two folders, giving two albums for three files. These paths are never
    // created on disk, yet the test expects all three to be counted.
    f.panel.addPaths({"/m/A/1.mp3", "/m/A/2.mp3", "/m/B/3.mp3"});
    QCOMPARE(f.counters(), QString("Albums: 2    Files: 3"));
    f.click("NewPlaylistButton");
    QCOMPARE(f.panel.playlistName(), QString("Party"));
    QCOMPARE(f.counters(), QString("Albums: 0    Files: 0"));
    // The new playlist starts empty, and ComboBox6 is expected to have no items with it.
    QCOMPARE(f.panel.findChild<QComboBox*>("ComboBox6")->count(), 0);
    f.panel.addPaths({"/m/C/4.mp3"});
    QCOMPARE(f.counters(), QString("Albums: 1    Files: 1"));
    // The responder accepts the question, so the list is cleared and both counters drop to zero.
    f.click("ClearPlaylistButton");
    QCOMPARE(g_boxes.last().text, QString("Clear playlist?"));
    QCOMPARE(f.counters(), QString("Albums: 0    Files: 0"));
}

void TestMediaPanelUi::randomizeTakesMarksAlong() {
    Fixture f(dir_.filePath("prog-shuffle"));
    QStringList songs;
    // 24 files in four folders of six, since i / 6 runs from 0 to 3. All of them are created on
    // disk.
    for (int i = 0; i < 24; ++i) {
        songs.append(dir_.filePath(QString("shuffle/%1/%2.mp3").arg(i / 6).arg(i)));
        QVERIFY(touch(songs.last()));
    }
    f.panel.addPaths(songs);
    PlaylistModel& list = f.panel.playlist();
    QWidget* viewport = f.view()->viewport();
    // A point eight pixels in from the row's left edge, where the test expects the check box. A
    // click there toggles the mark instead of selecting the row.
    const auto checkBox = [&](int row) {
        const QRect r = f.view()->visualRect(list.index(row));
        return QPoint(r.left() + 8, r.center().y());
    };

    // Double-clicking row 5 starts it, so the rounds below can check that nowPlaying still points
    // at that song after each shuffle.
    f.doubleClick(viewport, f.rowCentre(5));
    QCOMPARE(list.nowPlaying(), 5);
    // Marks rows 1, 2 and 9. Their paths, shuffle/0/1.mp3, shuffle/0/2.mp3 and shuffle/1/9.mp3,
    // already sort in this order, so the sorted checkedTexts can be compared with checked however
    // the rows move.
    for (int row : {1, 2, 9})
        QTest::mouseClick(viewport, Qt::LeftButton, {}, checkBox(row));
    // A plain click selects row 7 without playing it. The selection is a third piece of state that
    // has to survive the shuffle.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.rowCentre(7));
    QCOMPARE(f.panel.player().selectedIndex(), 7);
    const QStringList checked{songs[1], songs[2], songs[9]};
    const auto checkedTexts = [&] {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            if (list.isChecked(i))
                out.append(list.text(i));
        out.sort();
        return out;
    };
    QCOMPARE(checkedTexts(), checked);

    // Once from the playlist's menu, once from the strip's button.
    f.rightClick(viewport, f.rowCentre(7));
    auto* menu = f.panel.findChild<QMenu*>("PlaylistMenu");
    QTRY_VERIFY(menu->isVisible());
    QAction* randomize = actionNamed(menu, "Randomize playlist");
    QVERIFY(randomize);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(randomize).center());
    QTRY_VERIFY(!menu->isVisible());
    // Compared as whole lists, so the check passes as soon as any entry has moved from its added
    // position.
    QVERIFY(texts(list) != songs + QStringList{PlaylistModel::endMarker()});
    // Round 0 checks the state left by the menu's Randomize and then presses the button; round 1
    // checks the result of that press. Each time the end marker must still be last.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(list.text(list.nowPlaying()), songs[5]);
        QCOMPARE(checkedTexts(), checked);
        QCOMPARE(list.text(f.panel.player().selectedIndex()), songs[7]);
        QVERIFY(list.isEndMarker(list.count() - 1));
        f.click("RandomizeButton");
    }
    // "Play checked" goes on with the checked songs only.
    f.panel.findChild<QAbstractButton*>("PlayCheckedButton")->click();
    f.click("NextButton");
    // engine.loads records every file handed to the engine, so its last item is what NextButton
    // started. That row must be one of the three marked ones.
    QCOMPARE(list.text(list.nowPlaying()), f.engine.loads.last());
    QVERIFY(list.isChecked(list.nowPlaying()));
}

void TestMediaPanelUi::droppedFolderFollowsLinks() {
    Fixture f(dir_.filePath("prog-links"));
    // Layout: own/a.mp3 is a real file. linked and linked again both point at elsewhere/Album,
    // which holds b.mp3. own/loop points back at library itself, making a cycle.
    const QString lib = dir_.filePath("library");
    QVERIFY(touch(lib + "/own/a.mp3"));
    QVERIFY(touch(dir_.filePath("elsewhere/Album/b.mp3")));
    QVERIFY(QFile::link(dir_.filePath("elsewhere/Album"), lib + "/linked"));
    QVERIFY(QFile::link(dir_.filePath("elsewhere/Album"), lib + "/linked again"));
    QVERIFY(QFile::link(lib, lib + "/own/loop"));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(lib)});
    // What a drag from the file manager delivers: enter, move, drop.
    QWidget* viewport = f.view()->viewport();
    const QPoint at(20, 20);
    // Each event is sent straight to the viewport. The enter event must be accepted there, meaning
    // the view takes the URL list.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    // The spy is made before the drop so no emission of folderAdded is missed; wait then allows up
    // to ten seconds for it.
    QSignalSpy added(&f.panel, &MediaPlayerPanel::folderAdded);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(added.wait(10000));

    // The linked folder's song comes once, under one of its links; the loop ends at once.
    const QStringList got = texts(f.panel.playlist());
    // Three entries: a.mp3, one b.mp3 and the end marker. The counters see two files in two
    // folders, own and one of the linked names.
    QCOMPARE(got.size(), 3);
    QVERIFY(got.contains(lib + "/own/a.mp3"));
    QVERIFY(got.contains(lib + "/linked/b.mp3") || got.contains(lib + "/linked again/b.mp3"));
    QCOMPARE(f.counters(), QString("Albums: 2    Files: 2"));
}

void TestMediaPanelUi::findOnInternetWaitsForTheBrowser() {
    Fixture f(dir_.filePath("prog-find"));
    auto* artist = f.panel.findChild<QLineEdit*>("ArtistField");
    artist->setText("Some Band");
    // Right-clicks the field and answers its menu; the menu runs its own loop until it closes.
    const auto openMenu = [&](bool choose) {
        bool enabled = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* find = actionNamed(menu, "Find on Internet");
            QVERIFY(find);
            enabled = find->isEnabled();
            if (choose)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(find).center());
            else
                menu->close();
        });
        f.rightClick(artist, QPoint(5, 5));
        return enabled;
    };
    // With nothing yet connected to webSearchRequested, the action is expected to be disabled even
    // though the field has text.
    QVERIFY(!openMenu(false));

    QStringList searches;
    connect(&f.panel, &MediaPlayerPanel::webSearchRequested, this, [&](const QString& t) { searches << t; });
    // Once a receiver is connected the action is enabled, and choosing it sends the field's text
    // exactly once.
    QVERIFY(openMenu(true));
    QCOMPARE(searches, QStringList{"Some Band"});
}

void TestMediaPanelUi::controlsFitEveryWidth_data() {
    QTest::addColumn<int>("width");
    // From the narrowest window (with the file panel beside it) to a wide one.
    for (int width : {90, 260, 420, 560, 700, 800, 1200})
        QTest::newRow(qPrintable(QString::number(width))) << width;
}

void TestMediaPanelUi::controlsFitEveryWidth() {
    QFETCH(int, width);
    // Every row reuses the folder name prog-strip, and a fresh Fixture is built for each width.
    Fixture f(dir_.filePath("prog-strip"));
    f.panel.addPaths({"/m/A/1.mp3", "/m/B/2.mp3"});
    // The panel's height in a window of the default height.
    f.panel.setGeometry(0, 0, width, 760);
    // Waits for the new layout, taken as done once the strip's bottom lies inside the 760-pixel
    // height.
    QTRY_VERIFY(f.panel.findChild<QWidget*>("ControlStrip")->geometry().bottom() < 760);
    QList<QWidget*> controls;
    // Gathers the visible, named widgets under the strip and the playlist area. It skips Qt's
    // internal children (names starting with qt_ or _q), item views and PlaylistStack, which the
    // test does not count as controls.
    for (const char* area : {"ControlStrip", "PlaylistArea"})
        for (QWidget* w : f.panel.findChild<QWidget*>(QLatin1String(area))->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_") &&
                !w->objectName().startsWith("_q") && !qobject_cast<QAbstractItemView*>(w) &&
                w->objectName() != "PlaylistStack")
                controls.append(w);
    // Makes sure the filter matched something; otherwise the loops below would check nothing and
    // pass.
    QVERIFY(controls.size() >= 30);
    const QRect inside = f.panel.rect();
    for (QWidget* c : controls) {
        // Rectangles are mapped into panel coordinates so that controls with different parents can
        // be compared.
        const QRect r(c->mapTo(&f.panel, QPoint(0, 0)), c->size());
        QVERIFY2(inside.contains(r), qPrintable(c->objectName() + " lies outside the panel"));
        // Nothing is cut: every button has the width its text and icon need.
        if (qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c))
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName() + " is cut"));
        for (QWidget* other : controls) {
            const QRect o(other->mapTo(&f.panel, QPoint(0, 0)), other->size());
            // A container always overlaps the widgets inside it, so parent-child pairs are
            // skipped. Every other pair must not intersect; each pair is checked twice, once from
            // each side.
            if (other != c && !c->isAncestorOf(other) && !other->isAncestorOf(c))
                QVERIFY2(!r.intersects(o), qPrintable(c->objectName() + " overlaps " + other->objectName()));
        }
    }
}

void TestMediaPanelUi::artButtonsStayUnderThePointer() {
    Fixture f(dir_.filePath("prog-art"));
    auto* art = f.panel.findChild<QLabel*>("AlbumArt");
    // Three presses of each button in turn. The art's size carries over from one button to the
    // next, because the same Fixture is used throughout.
    for (const char* name : {"ArtSizeButton", "ArtGrowButton", "ArtShrinkButton"}) {
        auto* button = f.panel.findChild<QToolButton*>(QLatin1String(name));
        for (int press = 0; press < 3; ++press) {
            const QPoint before = button->mapTo(&f.panel, QPoint(0, 0));
            const QRect artBefore(art->mapTo(&f.panel, QPoint(0, 0)), art->size());
            QTest::mouseClick(button, Qt::LeftButton);
            // Laid out again: the art keeps its right edge and has its new size.
            QTRY_VERIFY(art->mapTo(&f.panel, QPoint(0, 0)).x() != artBefore.x());
            // Mapping (width - 1, 0) gives the top-right pixel, which matches QRect::topRight,
            // also left + width - 1.
            QCOMPARE(art->mapTo(&f.panel, QPoint(art->width() - 1, 0)), artBefore.topRight());
            QCOMPARE(button->mapTo(&f.panel, QPoint(0, 0)), before);
        }
    }
    // The tooltip shows the final width twice, so the art is expected to be square: a 200-wide art
    // would read 200x200.
    QCOMPARE(art->toolTip(), QString("%1x%1").arg(art->width()));
}

void TestMediaPanelUi::displaysFollowPlaybackWhileShown() {
    Fixture f(dir_.filePath("prog-ticks"));
    const QString song = dir_.filePath("ticks/song.mp3");
    QVERIFY(touch(song));
    f.panel.addPaths({song});
    auto* view = f.panel.findChild<QWidget*>("NowPlayingView");
    auto* strip = f.panel.findChild<QWidget*>("ControlStrip");
    auto* time = f.panel.findChild<QLabel*>("TimeLabel");
    auto* progress = f.panel.findChild<GaugeBar*>("ProgressBar");
    QVERIFY(view && strip && time && progress);
    QVERIFY(f.bench.tickClients.isEmpty()); // nothing plays

    f.click("PlayButton");
    // Per the comments below, panel stands for the window caption, view for the time and meters,
    // and strip for the progress bar; all three follow playback while everything is shown.
    QCOMPARE(f.bench.tickClients, (QSet<const QObject*>{&f.panel, view, strip}));
    // display takes the position and the 250-second length, so after seek(42) both the label and
    // the bar land on 42.
    f.engine.seek(42);
    QTRY_COMPARE(time->text(), MediaTime::display(42, 250));
    QTRY_COMPARE(progress->value(), 42);

    // The information area hidden: its time and meters rest, the progress bar goes on.
    f.click("HideInfoButton");
    QCOMPARE(f.bench.tickClients, (QSet<const QObject*>{&f.panel, strip}));
    f.engine.seek(100);
    QTRY_COMPARE(progress->value(), 100);
    // The label keeps its last value of 42 because NowPlayingView no longer follows playback,
    // while the bar in the strip already shows 100.
    QCOMPARE(time->text(), MediaTime::display(42, 250));
    f.click("HideInfoButton");
    // Showing the area again brings the label up to the current 100 without another seek.
    QTRY_COMPARE(time->text(), MediaTime::display(100, 250));

    // Another panel shown: only the window caption follows what plays.
    f.panel.hide();
    QCOMPARE(f.bench.tickClients, QSet<const QObject*>{&f.panel});
    f.panel.show();
    // Stop empties the set and still resets both displays to 0 of 250, even though nothing follows
    // playback afterwards.
    f.click("StopButton");
    QVERIFY(f.bench.tickClients.isEmpty());
    QCOMPARE(time->text(), MediaTime::display(0, 250));
    QCOMPARE(progress->value(), 0);
}

QTEST_MAIN(TestMediaPanelUi)
#include "test_media_panel_ui.moc"
