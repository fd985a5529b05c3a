#include "media/model/albumart.h"

#include <QDirIterator>

#include <array>

namespace AlbumArt {

QString findInFolder(const QString& folder) {
    static const std::array<QLatin1String, 4> kTypes{QLatin1String(".jpg"), QLatin1String(".jpeg"),
                                                     QLatin1String(".bmp"), QLatin1String(".png")};
    std::array<QString, 4> first;
    // One pass over the folder keeps the first file of each type in the folder's own order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    int scanned = 0;
    while (it.hasNext() && ++scanned <= 100000) {
        it.next();
        const QString name = it.fileName();
        for (size_t t = 0; t < kTypes.size(); ++t)
            if (first[t].isEmpty() && name.endsWith(kTypes[t], Qt::CaseInsensitive)) {
                // A link that leads to a pipe or a device passes the filter, and opening it would block.
                if (!it.fileInfo().isFile())
                    break;
                first[t] = it.filePath();
                if (t == 0)
                    return first[0];
            }
    }
    for (const QString& path : first)
        if (!path.isEmpty())
            return path;
    return {};
}

QImage fitted(const QImage& picture, QSize area) {
    if (picture.isNull() || area.width() < 2 || area.height() < 2)
        return {};
    const int w = picture.width();
    const int h = picture.height();
    QSize size;
    if (h > w)
        size = QSize(qMax(1, int(qint64(area.height()) * w / h) - 1), area.height() - 1);
    else if (w > h)
        size = QSize(area.width() - 1, qMax(1, int(qint64(area.width()) * h / w) - 1));
    else
        size = QSize(area.width() - 1, area.height() - 1);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace AlbumArt
