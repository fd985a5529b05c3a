// Times showing a picture in the viewer when its folder holds 100,000 other files, as a ratio to the
// same picture alone in its folder. The file list is read as the file panel reads it; the viewer must
// not pay for the size of the folder. Then times a 24-megapixel JPEG from its file to the first picture
// in the viewer, as a ratio to decoding it at the size shown.
#include "files/filelistcursor.h"
#include "files/filelistview.h"
#include "files/model/filelistmodel.h"
#include "images/imageviewerpanel.h"
#include "images/model/pictureloader.h"
#include "ui/workbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kFiles = 100'000;
constexpr int kRuns = 9;

class QuietWorkbench final : public Workbench {
public:
    QString programFolder() const override { return {}; }
    void setStatusLine(const QString& text) override { status = text; }
    QString statusLine() const override { return status; }
    void choosePanel(PanelId) override {}
    void showBalloon(const QString&, const QString&) override {}
    QTimer* uiTick() override { return &tick; }
    void needTicks(QObject*, bool) override {}
    QWidget* window() override { return nullptr; }
    QString status;
    QTimer tick;
};

// Best of several showings of the folder's picture, in milliseconds.
double showTime(const QString& folder) {
    FileListModel model;
    model.setFolder(QFile::encodeName(folder));
    model.rereadNow();
    FileListView view(&model);
    FileListCursor cursor(&model, &view, nullptr);
    QuietWorkbench workbench;
    ImageViewerPanel panel(workbench);
    panel.setFileCursor(&cursor);
    panel.resize(1200, 800);
    panel.show();
    const QString picture = folder + QStringLiteral("/picture.png");
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        panel.showPicture(picture);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

QImage photoLike(int width, int height) {
    // Smooth gradients with some noise: compresses like a photograph, not like a flat colour.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(rng.bounded(24));
            line[x] = qRgb((x / 24 + noise) & 255, (y / 16 + noise) & 255, ((x + y) / 40 + noise) & 255);
        }
    }
    return image;
}

double elapsedMs(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// A 6000 x 4000 JPEG shown in a 1600 x 1000 viewer, against decoding it at that size alone; the two
// alternate so a burst of other work on the machine does not land on one side only.
void largeJpeg() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(photoLike(6000, 4000))) {
        std::printf("could not write the JPEG fixture\n");
        return;
    }
    QuietWorkbench workbench;
    ImageViewerPanel panel(workbench);
    panel.resize(1600, 1000);
    panel.show();
    double viewerMs = 1e30;
    double decodeMs = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        decodeMs = std::min(decodeMs, elapsedMs([&] { PictureLoader::load(path, panel.size()); }));
        viewerMs = std::min(viewerMs, elapsedMs([&] { panel.showPicture(path); }));
        QCoreApplication::processEvents();
    }
    std::printf("24 MP JPEG to the first picture in the viewer: %8.2f ms (%dx%d shown)\n", viewerMs,
                panel.picture().width(), panel.picture().height());
    std::printf("decoding it at the size shown:                 %8.2f ms\n", decodeMs);
    std::printf("open=jpeg24mp first_picture_ms=%.1f ratio=%.2f\n", viewerMs, viewerMs / decodeMs);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir alone;
    QTemporaryDir crowded;
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    for (const QTemporaryDir* dir : {&alone, &crowded})
        image.save(dir->filePath(QStringLiteral("picture.png")));
    for (int i = 0; i < kFiles; ++i) {
        QFile f(crowded.filePath(QStringLiteral("file%1.txt").arg(i, 6, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
    }
    const double baseline = showTime(alone.path());
    const double crowdedTime = showTime(crowded.path());
    std::printf("show a picture alone in its folder:          %8.2f ms\n", baseline);
    std::printf("show it among %d files:                 %8.2f ms\n", kFiles, crowdedTime);
    std::printf("ratio: %.2f\n", crowdedTime / baseline);
    largeJpeg();
    return 0;
}
