// Damaged pictures: small valid files of each kind with bytes overwritten, truncated or misnamed, read
// through the viewer's loader and, when they decode, through the filters.
#include "images/model/imagefilters.h"
#include "images/model/pictureloader.h"
#include "picturefixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QList<QByteArray> bases = [] {
        const QImage picture = Fixtures::gradient(16, 12);
        return QList<QByteArray>{Fixtures::encode(picture, "png"),
                                 Fixtures::encode(picture, "jpeg", 80),
                                 Fixtures::encode(picture, "bmp"),
                                 Fixtures::tinyGif(3),
                                 Fixtures::encode(picture.convertToFormat(QImage::Format_Indexed8), "bmp"),
                                 Fixtures::jpegWithOrientation6(picture)};
    }();
    static const char* const names[] = {"f.png", "f.jpg", "f.bmp", "f.gif", "f.tif", "f.ico"};
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    QByteArray bytes = bases.at(data[0] % bases.size());
    for (size_t i = 2; i + 1 < size; i += 2)
        bytes[qsizetype((data[i] * 131u + i) % size_t(bytes.size()))] = char(data[i + 1]);
    if (size > 1 && (data[1] & 3) == 0)
        bytes.truncate(qsizetype(data[1]) % bytes.size());
    const QString path = dir.filePath(QLatin1String(names[(size > 1 ? data[1] >> 2 : 0) % 6]));
    Fixtures::writeFile(path, bytes);
    const PictureLoader::Probe probe = PictureLoader::probe(path);
    // A damaged header may claim a large picture; the size limits are tested elsewhere.
    if (!probe.error.isEmpty() || probe.size.width() > 2048 || probe.size.height() > 2048)
        return 0;
    const PictureLoader::Result r = PictureLoader::load(path, (data[0] & 0x80) ? QSize(8, 8) : QSize());
    if (!r.image.isNull() && r.image.width() <= 256 && r.image.height() <= 256) {
        ImageFilters::blur(ImageFilters::rotate(r.image, Qt::white, 33.5));
        ImageFilters::grayscale(ImageFilters::reverse(r.image));
    }
    return 0;
}
