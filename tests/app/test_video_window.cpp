// The engine and the video in the main window under a real X server: what loads when, the View menu's
// "Fullscreen" clicked on and off while a video plays, and a video played to its end.
#include "app/mainwindow.h"
#include "core/panels.h"
#include "media/mediaplayerpanel.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs ffmpeg quietly with -y so an existing output is overwritten, and counts only a zero exit
// within 30 seconds as success; if ffmpeg cannot start, waitForFinished returns false.
bool ffmpeg(const QStringList& args) {
    QProcess p;
    p.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// What the X server shows where `widget` is: the test pattern has many colours, black has one.
bool showsPicture(QWidget* widget) {
    if (!widget->isVisible() || widget->width() < 16 || widget->height() < 16)
        return false;
    // grabWindow with window id 0 copies from the whole screen at global coordinates, so the check
    // sees what the X server shows there, not what Qt painted into the widget.
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
    QSet<QRgb> colours;
    // Every eighth pixel in each direction is sampled: a 320×240 area gives 40 × 30 = 1200
    // samples.
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8)
            colours.insert(shot.pixel(x, y));
    }
    // More than 8 distinct colours among the samples counts as a picture; a black area gives one.
    return colours.size() > 8;
}

// Looks for the name as a substring of the process's memory map, so any loaded file whose name
// contains it counts.
bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

void clickMenuItem(QMenuBar* bar, const char* menuName, const char* actionName) {
    // Menus are found by object name and opened by a real click on their title in the bar, the
    // path a user takes.
    auto* menu = bar->findChild<QMenu*>(QLatin1String(menuName));
    QVERIFY(menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The menu pops up asynchronously, so its action geometry is read only once it is visible.
    QTRY_VERIFY(menu->isVisible());
    // findChild finds actions the menu owns; the loop over menu->actions() also finds ones owned
    // elsewhere and only added to it.
    QAction* action = menu->findChild<QAction*>(QLatin1String(actionName));
    if (!action) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String(actionName))
                action = a;
        }
    }
    QVERIFY(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // The menu closing after the click shows the action was hit and triggered.
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace

// QtTest runs the private slots in the order they are declared, which keeps
// engineAndVideoLoadAfterTheWindowShows first.
class TestVideoWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void engineAndVideoLoadAfterTheWindowShows(); // first: nothing has loaded libmpv yet
    void pictureSurvivesFullscreen();
    void playlistReturnsWhenAVideoEnds();

private:
    QTemporaryDir dir_;
    QString video_;      // long enough to outlast the window's changes
    QString shortVideo_; // ends soon
    // One engine shared by the last two tests; each of their windows is handed this same instance.
    MpvEngine engine_;
};

void TestVideoWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    // Every dialog is answered yes with empty text, so none waits for a user.
    Dialogs::setResponder([](const Dialogs::Request&) { return Dialogs::Answer{true, QString()}; });
    video_ = dir_.filePath("clip.avi");
    shortVideo_ = dir_.filePath("short.avi");
    // Both clips show the same 320×240 test pattern at 10 frames a second with a 440 Hz tone;
    // -shortest ends each with its shorter stream.
    for (const auto& [path, seconds] :
         {std::pair{video_, QStringLiteral("60")}, std::pair{shortVideo_, QStringLiteral("2")}}) {
        QVERIFY(
            ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=320x240:rate=10:duration=") + seconds,
                    "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=") + seconds, "-c:v",
                    "mpeg4", "-c:a", "mp3", "-shortest", path}));
    }
    // An unreachable PulseAudio server, so audio output cannot reach a sound server during the
    // tests.
    qputenv("PULSE_SERVER", "/nonexistent");
}

void TestVideoWindow::engineAndVideoLoadAfterTheWindowShows() {
    // An engine of its own, so isStarted and the loaded libraries reflect this window alone.
    MpvEngine engine;
    MainWindow w(dir_.filePath("start"), engine);
    // Building the window must not yet load libmpv.
    QVERIFY(!mapped("libmpv.so"));
    QVERIFY(!engine.isStarted());
    w.show();
    // Showing the window starts the engine, which then has libmpv loaded.
    QTRY_VERIFY_WITH_TIMEOUT(engine.isStarted(), 10000);
    QVERIFY(mapped("libmpv.so"));
    // OpenGL comes with the first video only.
    const auto videoWindows = [] {
        int count = 0;
        for (QWindow* window : QGuiApplication::allWindows())
            count += window->objectName() == QLatin1String("VideoOutput");
        return count;
    };
    QCOMPARE(videoWindows(), 0);
    QVERIFY(!mapped("swrast_dri.so"));
    w.choosePanel(PanelId::MediaPlayer);
    auto* panel = qobject_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    // The video output window exists as soon as playFile returns, before any picture shows.
    panel->playFile(video_, -1);
    QCOMPARE(videoWindows(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(panel->findChild<QWidget*>("PanelVideo")), 10000);
}

void TestVideoWindow::pictureSurvivesFullscreen() {
    MainWindow w(dir_.filePath("fullscreen"), engine_);
    w.show();
    // Waits for the window to be exposed so screen grabs see its content.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.choosePanel(PanelId::MediaPlayer);
    auto* panel = qobject_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    QVERIFY(panel);
    panel->playFile(video_, -1);
    auto* video = panel->findChild<QWidget*>("PanelVideo");
    QVERIFY(video);
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(video), 10000);

    clickMenuItem(w.menuBar(), "View1", "Fullscreen2");
    // Fullscreen is judged by the window reaching the screen's full size and being kept on top.
    QTRY_COMPARE_WITH_TIMEOUT(w.size(), w.screen()->geometry().size(), 10000);
    QVERIFY(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(video), 10000);

    clickMenuItem(w.menuBar(), "View1", "Fullscreen2");
    // Leaving fullscreen shrinks the window again and drops the stays-on-top flag.
    QTRY_VERIFY_WITH_TIMEOUT(w.size() != w.screen()->geometry().size(), 10000);
    QVERIFY(!(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint));
    panel->playFile(video_, -1); // the next video finds its picture too
    QTRY_VERIFY_WITH_TIMEOUT(showsPicture(video), 10000);
}

void TestVideoWindow::playlistReturnsWhenAVideoEnds() {
    MainWindow w(dir_.filePath("ends"), engine_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.choosePanel(PanelId::MediaPlayer);
    auto* panel = qobject_cast<MediaPlayerPanel*>(w.panel(PanelId::MediaPlayer));
    panel->playFile(shortVideo_, -1);
    auto* video = panel->findChild<QWidget*>("PanelVideo");
    auto* playlist = panel->findChild<QWidget*>("PlaylistArea");
    QVERIFY(video && playlist);
    // Playback must be under way, past 0.2 seconds, before the playlist is checked hidden.
    QTRY_VERIFY_WITH_TIMEOUT(video->isVisible() && engine_.position() > 0.2, 10000);
    QVERIFY(!playlist->isVisible());
    // The 2-second clip ends, and the playlist returns in place of the video within 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(playlist->isVisible(), 15000);
    QVERIFY(!video->isVisible());
}

QTEST_MAIN(TestVideoWindow)
#include "test_video_window.moc"
