/*
 * Tests the desktop tools reached from the main menu: magnifier geometry, system facts read from a
 * fake root directory, the pseudo console and CPU info boxes, the magnifying glass and snip
 * windows, and screen orientation. Each window test builds its own MainWindow on a temporary
 * directory and answers every dialog through a BoxRecorder, so no box waits for a user and each
 * box's text can be checked. Mouse events for the snip overlay are sent straight to the widget.
 * Every event states both the button that changed and the buttons still held, as a real
 * right-button drag does.
 */
#include "app/desktoptools.h"
#include "app/magnifierwindow.h"
#include "app/mainmenu.h"
#include "app/mainwindow.h"
#include "app/model/magnifiergeometry.h"
#include "app/model/systeminfo.h"
#include "app/snipoverlay.h"
#include "files/filelistview.h"
#include "files/filepanel.h"
#include "images/imageviewerpanel.h"
#include "images/pictureview.h"
#include "platform/desktopshell.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Installs a responder that answers yes with the proposed text and keeps each box's text in call
// order. The destructor removes the responder, so it must not outlive the test's windows' last
// dialog.
struct BoxRecorder {
    QStringList texts;
    BoxRecorder() {
        Dialogs::setResponder([this](const Dialogs::Request& r) {
            texts.append(r.text);
            return Dialogs::Answer{true, r.initial};
        });
    }
    ~BoxRecorder() { Dialogs::setResponder({}); }
};

// Creates the parent folders first, because the fake /sys paths several levels deep do not exist
// under the temporary root.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// sendEvent delivers synchronously, so the overlay has handled the event before the next one is
// built.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A right-button drag as the user makes it: press, two moves, release.
void rightDrag(QWidget* w, QPoint from, QPoint to) {
    // Press: the right button changes and is the only one held.
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    // Moves change no button but report the right button held. The midpoint gives the drag an
    // intermediate position.
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    // Release: the right button changes and none remain held.
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
}

// Counts the Escape presses that reach a widget.
struct EscapeCounter : QObject {
    // Only counts. Returning false lets every event, Escape included, still reach the widget.
    explicit EscapeCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

class TestDesktopTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void magnifierSourceRect_data();
    void magnifierSourceRect();
    void systemInfoFromProcAndSysfs();
    void pseudoConsoleAndCpuInfoFromTheMenu();
    void magnifierOnlyHidesTheWindowUntilEscape();
    void escapeInTheMainWindowTurnsTheMagnifierOff();
    void snipCutsTheDraggedRectangle();
    void snipDraggedUpAndLeftCutsNothing();
    void defaultOrientationOnAnUnturnedScreenChangesNothing();

private:
    MpvEngine engine_;
};

// The glass is 484 by 466 and the screen 1600 by 1000. The source rectangle is the glass size
// divided by the magnification, centred at the pointer plus (9, 14), kept inside the screen.
void TestDesktopTools::magnifierSourceRect_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QString>("magnification");
    QTest::addColumn<QRect>("source");
    // 484 / 4 = 121 and 466 / 4 = 116: centred at pointer + (9, 14); 466 / 4 = 116.5 rounds to 116.
    QTest::newRow("centred") << QPoint(500, 400) << "2" << QRect(509 - 121, 414 - 116, 242, 232);
    // 484 / 8 = 60.5 rounds down to 60 and 466 / 8 = 58.25 to 58: a rectangle of 120 by 116.
    QTest::newRow("magnification 4") << QPoint(500, 400) << "4" << QRect(509 - 60, 414 - 58, 120, 116);
    // 9 - 121 and 14 - 116 are negative, so the rectangle is pushed to the origin with its size
    // kept.
    QTest::newRow("top left clamps") << QPoint(0, 0) << "2" << QRect(0, 0, 242, 232);
    // 1599 + 121 passes 1600, so the left edge becomes 1600 - 242 = 1358. The vertical position
    // stays 414 - 116 = 298.
    QTest::newRow("right edge stops at the edge")
        << QPoint(1590, 400) << "2" << QRect(1600 - 242, 298, 242, 232);
    // 1009 + 116 passes 1000, so the top becomes 1000 - 232 = 768. The horizontal position stays
    // 509 - 121 = 388.
    QTest::newRow("bottom edge") << QPoint(500, 995) << "2" << QRect(388, 1000 - 232, 242, 232);
    // Text that is not a positive number gives a null rectangle, both for "two" and for zero.
    QTest::newRow("not a number") << QPoint(500, 400) << "two" << QRect();
    QTest::newRow("zero") << QPoint(500, 400) << "0" << QRect();
}

void TestDesktopTools::magnifierSourceRect() {
    QFETCH(QPoint, pointer);
    QFETCH(QString, magnification);
    QFETCH(QRect, source);
    QCOMPARE(MagnifierGeometry::sourceRect(pointer, MagnifierGeometry::magnification(magnification),
                                           QSize(1600, 1000)),
             source);
}

void TestDesktopTools::systemInfoFromProcAndSysfs() {
    QTemporaryDir root;
    // Two processors at 2000 and 3000.5 MHz: their average is 2500.25.
    writeFile(root.filePath("proc/cpuinfo"), "processor\t: 0\ncpu MHz\t\t: 2000.000\n\n"
                                             "processor\t: 1\ncpu MHz\t\t: 3000.500\n\n");
    // 8388608 kB / 1024 = 8192 Mb total and 2097152 kB = 2048 Mb free. Used is 8192 - 2048 = 6144:
    // MemAvailable counts as free and MemFree is not used.
    writeFile(root.filePath("proc/meminfo"), "MemTotal:       8388608 kB\nMemFree:  100 kB\n"
                                             "MemAvailable:   2097152 kB\n");
    // A network card first, then the display controller.
    writeFile(root.filePath("sys/bus/pci/devices/0000:00:01.0/class"), "0x020000\n");
    writeFile(root.filePath("sys/bus/pci/devices/0000:00:02.0/class"), "0x030000\n");
    writeFile(root.filePath("sys/bus/pci/devices/0000:00:02.0/vendor"), "0x8086\n");
    writeFile(root.filePath("sys/bus/pci/devices/0000:00:02.0/device"), "0x3e92\n");
    // The device id also appears under another vendor. The expected name shows it is looked up
    // only under the card's own vendor, with vendor and device names joined by a space.
    writeFile(root.filePath("usr/share/misc/pci.ids"), "# comment\n1002  AMD\n\t3e92  Not this one\n"
                                                       "8086  Intel Corporation\n\t1234  Other\n"
                                                       "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n");
    SystemInfo info = SystemInfo::read(root.path());
    // Set directly so the last line does not depend on the machine's screen.
    info.screen = QSize(1600, 1000);
    QCOMPARE(info.message().split('\n'),
             (QStringList{"Current CPU speed: 2500.25 MHz", "Number of processors: 2", "RAM total: 8192 Mb",
                          "RAM used: 6144 Mb", "RAM free: 2048 Mb",
                          "Video card: Intel Corporation CoffeeLake-S GT2 [UHD Graphics 630]",
                          "Screen resolution: 1600x1000"}));

    // Without the id database the ids themselves name the card.
    QFile::remove(root.filePath("usr/share/misc/pci.ids"));
    QCOMPARE(SystemInfo::read(root.path()).videoCard, QStringLiteral("PCI 8086:3e92"));
}

void TestDesktopTools::pseudoConsoleAndCpuInfoFromTheMenu() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    // Any boxes shown while the window was built are dropped, so only the menu command's box is
    // counted.
    boxes.texts.clear();
    w.mainMenu()->pseudoConsole->trigger();
    QCOMPARE(boxes.texts.size(), 1);
    const QStringList lines = boxes.texts.first().split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("Pseudo console:"));
    // No text file is open, so the value after the label is empty.
    QCOMPARE(lines.value(1), QStringLiteral("Text File: "));
    QVERIFY(lines.contains("Program Path: " + QCoreApplication::applicationFilePath()));
    QVERIFY(lines.contains("Screenshots: " + QDir(dir.path()).filePath("Screenshots")));

    boxes.texts.clear();
    // The spy is made before the trigger because the info arrives through cpuInfoReady, and the
    // wait allows up to ten seconds.
    QSignalSpy ready(w.desktopTools(), &DesktopTools::cpuInfoReady);
    w.mainMenu()->cpuInfo->trigger();
    QVERIFY(ready.wait(10000));
    QCOMPARE(boxes.texts.size(), 1);
    const QString text = boxes.texts.first();
    QVERIFY2(text.contains(QStringLiteral("Number of processors: %1").arg(QThread::idealThreadCount())),
             qPrintable(text));
    // The expected size is that of the screen the tests run on, the same 1600 by 1000 the geometry
    // rows use.
    QVERIFY2(text.contains("Screen resolution: 1600x1000"), qPrintable(text));
}

void TestDesktopTools::magnifierOnlyHidesTheWindowUntilEscape() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    MagnifierWindow* glass = w.desktopTools()->magnifier();
    w.mainMenu()->magnifierOnly->trigger();
    QVERIFY(glass->isVisible());
    QVERIFY(glass->running());
    QVERIFY(!w.isVisible());
    // The glass size is the size the source rectangles in the geometry rows are divided from.
    QCOMPARE(glass->size(), QSize(484, 466));
    QCOMPARE(glass->windowTitle(), QStringLiteral("Magnifying Glass"));

    glass->follow(QPoint(300, 400));
    // QTRY because the glass may move only once events are processed.
    QTRY_COMPARE(glass->pos().x(), 435);

    // Escape stops the glass, hides it and brings the main window back, all before keyClick
    // returns.
    QTest::keyClick(glass, Qt::Key_Escape);
    QVERIFY(!glass->isVisible());
    QVERIFY(!glass->running());
    QVERIFY(w.isVisible());

    // "Set magnification" edits the text the glass works from.
    Dialogs::setResponder([](const Dialogs::Request& r) {
        return r.caption == "Magnification" ? Dialogs::Answer{true, "3"} : Dialogs::Answer{true, r.initial};
    });
    w.mainMenu()->magnification->trigger();
    QCOMPARE(glass->magnificationText(), QStringLiteral("3"));
}

void TestDesktopTools::escapeInTheMainWindowTurnsTheMagnifierOff() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Start-up must be finished before the glass is switched on, so it cannot change the panel or
    // focus afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    MagnifierWindow* glass = w.desktopTools()->magnifier();
    w.mainMenu()->magnifierOn->trigger();
    QVERIFY(glass->running());

    // The user works on in the main window, where the keys go; Escape there turns the glass off and
    // goes no further.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* list = w.filePanel()->fileView()->viewport();
    // A click in the file list gives a control of the main window the focus.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, 5));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == &w);
    EscapeCounter reached(focus);
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(!glass->running());
    QVERIFY(!glass->isVisible());
    // The first Escape was taken before reaching the focused control.
    QCOMPARE(reached.count, 0);

    // Off, Escape belongs to the controls again.
    QTest::keyClick(focus, Qt::Key_Escape);
    // With the glass off, the second Escape reaches the control.
    QCOMPARE(reached.count, 1);
}

void TestDesktopTools::snipCutsTheDraggedRectangle() {
    QTemporaryDir dir;
    BoxRecorder boxes;
    MainWindow w(dir.path(), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The deferred start-up step chooses the stored panel: let it pass before the snip chooses the viewer.
    QTRY_VERIFY_WITH_TIMEOUT(w.isStartedUp(), 10000);
    QSignalSpy snipped(w.desktopTools(), &DesktopTools::snipped);
    // The main window hides first. The overlay is then found by scanning the top-level widgets,
    // since it shows as a window of its own.
    w.mainMenu()->snip->trigger();
    QVERIFY(!w.isVisible());
    const auto findOverlay = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* overlay = qobject_cast<SnipOverlay*>(top); overlay && overlay->isVisible())
                return overlay;
        return static_cast<SnipOverlay*>(nullptr);
    };
    QTRY_VERIFY_WITH_TIMEOUT(findOverlay(), 5000);
    SnipOverlay* overlay = findOverlay();
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    rightDrag(overlay, QPoint(100, 50), QPoint(300, 200));
    QCOMPARE(snipped.size(), 1);
    // From (100, 50) to (300, 200) is 200 by 150.
    QCOMPARE(snipped.first().first().value<QImage>().size(), QSize(200, 150));
    QVERIFY(w.isVisible());
    // The snip lands in the image viewer, at its own size.
    QCOMPARE(w.pageIndex(), int(PanelId::ImageViewer));
    auto* viewer = qobject_cast<ImageViewerPanel*>(w.panel(PanelId::ImageViewer));
    // The picture size shows the snip was not scaled to the viewer.
    QCOMPARE(viewer->findChild<PictureView*>()->pictureSize(), QSize(200, 150));
}

void TestDesktopTools::snipDraggedUpAndLeftCutsNothing() {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        // The red rectangle spans x 100 to 299 and y 50 to 199, the area a drag from (100, 50) to
        // (300, 200) marks.
        p.fillRect(100, 50, 200, 150, Qt::red);
    }
    auto* overlay = new SnipOverlay(QPixmap::fromImage(picture), Qt::yellow);
    overlay->resize(400, 300);
    overlay->show();
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    QSignalSpy snipped(overlay, &SnipOverlay::snipped);
    QSignalSpy cancelled(overlay, &SnipOverlay::cancelled);
    // The drag ends above and left of where it began, so the overlay cancels instead of cutting.
    rightDrag(overlay, QPoint(300, 200), QPoint(100, 50));
    QCOMPARE(snipped.size(), 0);
    QCOMPARE(cancelled.size(), 1);

    // A left drag does nothing; a right drag to the lower right cuts exactly the marked pixels.
    auto* second = new SnipOverlay(QPixmap::fromImage(picture), Qt::yellow);
    second->resize(400, 300);
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QSignalSpy cut(second, &SnipOverlay::snipped);
    // A left click does not start a cut.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(cut.size(), 0);
    rightDrag(second, QPoint(100, 50), QPoint(300, 200));
    QCOMPARE(cut.size(), 1);
    const QImage image = cut.first().first().value<QImage>();
    QCOMPARE(image.size(), QSize(200, 150));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    // Snip pixels (0, 0) and (199, 149) are picture pixels (100, 50) and (299, 199), both corners
    // of the red area.
    QCOMPARE(image.pixelColor(199, 149), QColor(Qt::red));
}

void TestDesktopTools::defaultOrientationOnAnUnturnedScreenChangesNothing() {
    const QSize before = QGuiApplication::primaryScreen()->size();
    // On a screen that is not turned, orientation 0 succeeds and leaves the screen size as it was.
    QVERIFY(DesktopShell::setScreenOrientation(0));
    QCOMPARE(QGuiApplication::primaryScreen()->size(), before);
    // Orientation 7 is refused: the call returns false.
    QVERIFY(!DesktopShell::setScreenOrientation(7));
}

QTEST_MAIN(TestDesktopTools)
#include "test_desktop_tools.moc"
