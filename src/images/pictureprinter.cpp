/*
 * Prints a picture file: printFile reads the file at the page's pixel size, then paint centres it
 * in the painter's viewport through fitted.
 */
#include "images/pictureprinter.h"

#include "images/model/pictureloader.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace PicturePrinter {

// Example: picture 4000x3000 on page (0, 0, 2000, 2000) scales to 2000x1500 and lands at (0, 250).
QRect fitted(QSize picture, QRect page) {
    if (picture.isEmpty() || page.isEmpty())
        return {};
    const QSize size = picture.scaled(page.size(), Qt::KeepAspectRatio);
    return QRect(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                 size.width(), size.height());
}

QString paint(const QImage& picture, QPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("the printer could not be started (is the output file writable?)");
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The viewport covers the whole device in its own pixels, so the page comes from the painter
    // rather than from the caller.
    painter.drawImage(fitted(picture.size(), painter.viewport()), picture);
    if (!painter.end())
        return QStringLiteral("the printer did not accept the page");
    return {};
}

QString printFile(const QString& path, QPrinter& printer) {
    // The printer's own resolution is the most detail a page can take.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const PictureLoader::Result loaded = PictureLoader::load(path, page.size());
    if (!loaded.error.isEmpty())
        return loaded.error;
    return paint(loaded.image, printer);
}

} // namespace PicturePrinter
