#pragma once

#include <QRect>
#include <QString>

class QImage;
class QPaintDevice;
class QPrinter;

// Prints a picture file on one page, as large as the page allows with its ratio kept, centred.
namespace PicturePrinter {

// Where a picture of `picture` size lands on a page whose printable area is `page`.
QRect fitted(QSize picture, QRect page);

// Paints `picture` fitted to the page of `device` (a printer, or any paint device in tests); returns why
// it failed, else empty.
QString paint(const QImage& picture, QPaintDevice& device);

// Reads `path` and prints it on `printer`; returns why it failed, else empty.
QString printFile(const QString& path, QPrinter& printer);

} // namespace PicturePrinter
