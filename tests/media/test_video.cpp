// Video items against the real engine: the picture reaches the video panel, which takes the place of
// the playlist area until an audio item comes back. Built twice: under a real X server with OpenGL,
// and offscreen, where there is no OpenGL and a video plays its sound only.
#include "media/mediaplayer.h"
#include "media/mediaplayerpanel.h"
#include "media_fakes.h"
#include "platform/mpvengine.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QOpenGLWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool ffmpeg(const QStringList& args) {
    QProcess p;
    p.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// A picture that is not all one colour: something was drawn.
bool hasPicture(const QImage& image) {
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

QList<Dialogs::Request> g_boxes;

} // namespace

class TestVideo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { g_boxes.clear(); }
    void videoTakesThePlaylistsPlace();
    void videoWithoutWidgetPlaysItsSound();
    void mp4ShowsAPictureOnlyWhenItHoldsOne();

private:
    bool offscreen() const { return QGuiApplication::platformName() == "offscreen"; }
    QTemporaryDir dir_;
    QString video_, silentVideo_, audio_;
};

void TestVideo::initTestCase() {
    qputenv("XDG_DATA_HOME", dir_.filePath("xdg").toLocal8Bit());
    Dialogs::setResponder([](const Dialogs::Request& r) {
        g_boxes.append(r);
        return Dialogs::Answer{true, QString()};
    });
    QVERIFY(dir_.isValid());
    video_ = dir_.filePath("clip.avi");
    silentVideo_ = dir_.filePath("silent.mpg");
    audio_ = dir_.filePath("tone.wav");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=5", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=5", "-c:v", "mpeg4", "-c:a", "mp3", "-shortest", video_}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", silentVideo_}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=3", audio_}));
}

void TestVideo::videoTakesThePlaylistsPlace() {
    MpvEngine engine;
    QVERIFY(engine.start());
    FakeWorkbench bench(dir_.filePath("prog"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.resize(800, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* video = panel.findChild<QWidget*>("PanelVideo");
    auto* playlist = panel.findChild<QWidget*>("PlaylistArea");
    auto* info = panel.findChild<QWidget*>("PanelFileInfo");
    QVERIFY(video && playlist && info);
    QVERIFY(!video->isVisible() && playlist->isVisible());

    // The first video comes before the panel ever drew: one without sound still finds its picture.
    if (!offscreen()) {
        panel.playFile(silentVideo_, -1);
        QVERIFY(video->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(engine.state(), MediaEngine::State::Playing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, 10000);
        QVERIFY2(g_boxes.isEmpty(), qPrintable(g_boxes.value(0).text));
    }

    panel.playFile(video_, -1);
    QVERIFY(video->isVisible());
    QVERIFY(!playlist->isVisible() && !info->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(engine.state(), MediaEngine::State::Playing, 10000);
    // The clock runs for a video as for audio.
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.5, 10000);
    QVERIFY(g_boxes.isEmpty());

    QOpenGLWindow* gl = nullptr;
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (w->objectName() == "VideoOutput")
            gl = qobject_cast<QOpenGLWindow*>(w);
    }
    if (offscreen()) {
        // No OpenGL here: a black panel, no box, no crash, and the sound goes on.
        QVERIFY(!gl);
        QCOMPARE(engine.state(), MediaEngine::State::Playing);
    } else {
        QVERIFY(gl);
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(gl->grabFramebuffer()), 10000);
        // Nobody looks at the picture (another panel is chosen): the clock must not wait for it.
        panel.hide();
        const double before = engine.position();
        QTest::qWait(1200);
        QVERIFY2(engine.position() - before > 0.8, qPrintable(QString::number(engine.position() - before)));
        panel.show();
    }

    // The video panel's menu drives the transport.
    auto* menu = panel.findChild<QMenu*>("VideoMenu");
    QVERIFY(menu);
    if (gl) {
        // A right click on the picture opens the menu (the native window hands it to the panel).
        QTest::mouseRelease(gl, Qt::RightButton, {}, QPoint(20, 20));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, QStringList({"Play", "Pause", "Stop", "Next"}));
    menu->actions().at(1)->trigger();
    QTRY_COMPARE(engine.state(), MediaEngine::State::Paused);
    menu->actions().at(0)->trigger();
    QTRY_COMPARE(engine.state(), MediaEngine::State::Playing);
    menu->actions().at(2)->trigger();
    QTRY_COMPARE(engine.state(), MediaEngine::State::Stopped);

    panel.playFile(audio_, -1);
    QVERIFY(!video->isVisible());
    QVERIFY(playlist->isVisible() && info->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, 10000);
    QVERIFY(g_boxes.isEmpty());
    engine.shutDown(); // the renderer goes first; the widget outlives the handle without harm
    panel.playFile(video_, -1);
}

void TestVideo::videoWithoutWidgetPlaysItsSound() {
    MpvEngine engine;
    QVERIFY(engine.start());
    QSignalSpy loaded(&engine, &MediaEngine::loaded);
    QSignalSpy failed(&engine, &MediaEngine::loadFailed);
    engine.load(video_, MediaEngine::Kind::Video);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.5, 10000);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(engine.state(), MediaEngine::State::Playing);
}

void TestVideo::mp4ShowsAPictureOnlyWhenItHoldsOne() {
    const QString film = dir_.filePath("film.mp4");
    const QString song = dir_.filePath("song.mp4");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=1", "-c:v", "mpeg4", "-c:a", "aac", "-shortest", film}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=550:duration=3", "-c:a", "aac", song}));
    MpvEngine engine;
    QVERIFY(engine.start());
    FakeWorkbench bench(dir_.filePath("prog"));
    MediaPlayerPanel panel(bench, engine);
    panel.ensureBuilt();
    panel.resize(800, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* video = panel.findChild<QWidget*>("PanelVideo");
    auto* playlist = panel.findChild<QWidget*>("PlaylistArea");
    QVERIFY(video && playlist);

    panel.playFile(song, -1);
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.3, 10000);
    QVERIFY(!video->isVisible() && playlist->isVisible());
    QCOMPARE(panel.player().playingEngine(), MediaKind::Engine::Audio);

    panel.playFile(film, -1);
    QTRY_COMPARE_WITH_TIMEOUT(panel.player().playingEngine(), MediaKind::Engine::Video, 10000);
    QVERIFY(video->isVisible() && !playlist->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(engine.state(), MediaEngine::State::Playing, 10000);
    QVERIFY2(g_boxes.isEmpty(), qPrintable(g_boxes.value(0).text));

    panel.playFile(song, -1);
    QTRY_COMPARE_WITH_TIMEOUT(panel.player().playingEngine(), MediaKind::Engine::Audio, 10000);
    QVERIFY(!video->isVisible() && playlist->isVisible());
}

QTEST_MAIN(TestVideo)
#include "test_video.moc"
