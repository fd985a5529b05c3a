// Times each picture filter on a 6000 x 4000 picture as a ratio to copying the same pixels with memcpy
// in the same run, and the time from a 24-megapixel JPEG file to the first picture at screen size.
#include "images/model/imagefilters.h"
#include "images/model/pictureloader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRuns = 7;

double best1(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Best of several runs, in milliseconds.
double best(const std::function<void()>& work) {
    double fastest = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

QImage photoLike() {
    // Smooth gradients with some noise: compresses like a photograph, not like a flat colour.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int noise = int(rng.bounded(24));
            line[x] = qRgb((x / 24 + noise) & 255, (y / 16 + noise) & 255, ((x + y) / 40 + noise) & 255);
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QImage picture = photoLike();
    const size_t bytes = size_t(picture.sizeInBytes());
    std::vector<uchar> target(bytes);
    std::memset(target.data(), 1, bytes);

    const double copyMs = best([&] { std::memcpy(target.data(), picture.constBits(), bytes); });
    std::printf("baseline=memcpy bytes=%zu ms=%.2f\n", bytes, copyMs);

    const QColor white(Qt::white);
    QImage sink;
    struct Case {
        const char* name;
        std::function<void()> work;
    };
    const QSize smoothTo = ImageFilters::smoothTarget(picture.size(), QSize(1001, 100000));
    // The viewer runs these on its own, unshared picture, which they change in place; colour correction
    // writes from the reference copy into the picture shown.
    QImage work = picture.copy();
    QImage shown = picture.copy();
    const std::vector<Case> cases{
        {"negative", [&] { work = ImageFilters::negative(std::move(work)); }},
        {"grayscale", [&] { work = ImageFilters::grayscale(std::move(work)); }},
        {"reverse", [&] { work = ImageFilters::reverse(std::move(work)); }},
        {"colorcorrection",
         [&] { shown = ImageFilters::colorCorrected(picture, 40, -30, 255, std::move(shown)); }},
        {"rotate90", [&] { sink = ImageFilters::rotate(picture, white, 90); }},
        {"rotate180", [&] { sink = ImageFilters::rotate(picture, white, 180); }},
        {"rotate270", [&] { sink = ImageFilters::rotate(picture, white, 270); }},
        {"blur", [&] { sink = ImageFilters::blur(picture); }},
        {"rotate45", [&] { sink = ImageFilters::rotate(picture, white, 45); }},
        {"smooth", [&] { sink = ImageFilters::smooth(picture, smoothTo); }},
    };
    // The machine is shared: each filter alternates with the copy it is compared to, and the best of
    // each is taken, so a burst of other work does not land on one side only.
    for (const Case& c : cases) {
        double filterMs = 1e30;
        double baseMs = 1e30;
        for (int i = 0; i < kRuns; ++i) {
            baseMs = std::min(baseMs, best1([&] { std::memcpy(target.data(), picture.constBits(), bytes); }));
            filterMs = std::min(filterMs, best1(c.work));
        }
        std::printf("filter=%s ratio=%.2f ms=%.2f memcpy_ms=%.2f\n", c.name, filterMs / baseMs, filterMs,
                    baseMs);
    }
    std::printf("smooth target=%dx%d\n", smoothTo.width(), smoothTo.height());

    // A 24-megapixel JPEG opened to a picture that fills a 1600 x 1000 viewer.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(picture)) {
        std::printf("could not write the JPEG fixture\n");
        return 1;
    }
    const QSize screen(1600, 1000);
    const double openMs = best([&] {
        const PictureLoader::Result r = PictureLoader::load(path, screen);
        // As the viewer's "The best ratio": the target comes from the size in the file.
        sink = ImageFilters::smooth(r.image, ImageFilters::smoothTarget(r.fullSize, screen));
    });
    std::printf("open=jpeg24mp first_picture_ms=%.1f size=%dx%d\n", openMs, sink.width(), sink.height());
    const double fullMs = best([&] { sink = PictureLoader::load(path).image; });
    std::printf("open=jpeg24mp full_decode_ms=%.1f\n", fullMs);
    return 0;
}
