#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads a picture file with the plug-ins Qt has, the EXIF orientation applied. The size is checked
// before anything is decoded, so a lying header cannot make the program allocate gigabytes.
namespace PictureLoader {

// Pictures above this many pixels are refused (about 480 MB in the working layout).
inline constexpr qint64 kMaxPixels = 120'000'000;

struct Probe {
    QSize size; // as shown, after the EXIF orientation
    bool animated = false;
    bool canScale = false; // the decoder can produce a smaller picture directly (JPEG)
    QString error;         // empty when the picture can be read
};

struct Result {
    QImage image;
    QSize fullSize;       // the picture's size in the file, after orientation
    bool reduced = false; // decoded smaller than fullSize
    QString error;
};

Probe probe(const QString& path);

// Decodes the picture. With a valid `fitInto` and a decoder that scales while decoding, the picture
// comes back at the largest size that fits `fitInto` with the aspect kept, and much faster.
Result load(const QString& path, QSize fitInto = QSize());

// "Cannot show photo.jpg: reason" for the status line.
QString failureText(const QString& path, const QString& reason);

} // namespace PictureLoader
