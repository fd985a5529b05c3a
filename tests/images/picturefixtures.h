#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtEndian>

// Small picture files made at test time.
namespace Fixtures {

inline QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y, qRgb((x * 255) / std::max(1, w - 1), (y * 255) / std::max(1, h - 1), (x + y) & 255));
    return image;
}

inline QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A JPEG with an EXIF block that says "turn 90 degrees clockwise to show" (orientation 6).
inline QByteArray jpegWithOrientation6(const QImage& image) {
    const QByteArray jpeg = encode(image, "jpeg", 90);
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\x00", 2);                                          // one entry
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12); // orientation = 6
    tiff += QByteArray(4, '\0');                                                // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const quint16 length = quint16(payload.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A PNG whose header claims `side` x `side` pixels, followed by no real data.
inline QByteArray hugePngHeader(quint32 side = 30000) {
    const QByteArray tiny = encode(QImage(1, 1, QImage::Format_RGB32), "png");
    QByteArray png = tiny;
    // IHDR data starts at byte 16: width, height (big-endian); fix the CRC after it.
    const quint32 bigSide = qToBigEndian<quint32>(side);
    png.replace(16, 4, reinterpret_cast<const char*>(&bigSide), 4);
    png.replace(20, 4, reinterpret_cast<const char*>(&bigSide), 4);
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png.at(i));
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    const quint32 crcBig = qToBigEndian<quint32>(~crc);
    png.replace(29, 4, reinterpret_cast<const char*>(&crcBig), 4);
    return png;
}

// A 1 x 1 GIF; with `frames` above 1 an animation that loops, red and blue in turn (Qt has no GIF
// writer).
inline QByteArray tinyGif(int frames = 1) {
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += QByteArray("\xff\x00\x00\x00\x00\xff", 6); // red, blue
    if (frames > 1)
        gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int i = 0; i < frames; ++i) {
        gif += QByteArray("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8); // 100 ms per frame
        gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // LZW with 3-bit codes: clear, the colour's index, end.
        gif += i % 2 == 0 ? QByteArray("\x02\x02\x44\x01\x00", 5) : QByteArray("\x02\x02\x4c\x01\x00", 5);
    }
    gif += ';';
    return gif;
}

} // namespace Fixtures
