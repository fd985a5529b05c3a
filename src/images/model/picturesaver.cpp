/*
 * Writes a picture through QSaveFile, so the target is replaced only when TextFile::commit
 * succeeds. Each Kind maps to an extension for the file name and a QImageWriter format. save()
 * returns an empty string on success or the reason it failed.
 */
#include "images/model/picturesaver.h"

#include "core/textfile.h"

#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace PictureSaver {

namespace {

QLatin1String extension(Kind kind) {
    switch (kind) {
    case Kind::Png:
        return QLatin1String(".png");
    case Kind::Jpg:
        return QLatin1String(".jpg");
    case Kind::Bmp:
        return QLatin1String(".bmp");
    }
    // These fallbacks are reached only for values outside the listed Kinds.
    return QLatin1String(".png");
}

QByteArray format(Kind kind) {
    switch (kind) {
    case Kind::Png:
        return "png";
    case Kind::Jpg:
        return "jpeg";
    case Kind::Bmp:
        return "bmp";
    }
    return "png";
}

} // namespace

QString targetName(const QString& chosen, Kind kind) {
    // Examples: "a.JPG" is kept, "a.jpeg" is kept for Jpg, "a" becomes "a.jpg", and "a.png" saved
    // as Jpg becomes "a.png.jpg".
    if (chosen.endsWith(extension(kind), Qt::CaseInsensitive))
        return chosen;
    if (kind == Kind::Jpg && chosen.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return chosen;
    return chosen + extension(kind);
}

bool parseQuality(const QString& text, int& quality) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // "150" gives 100. On a parse failure, such as "abc", quality is left unchanged.
    quality = std::clamp(value, 0, 100);
    return true;
}

QString save(const QImage& image, const QString& fileName, Kind kind, int jpegQuality) {
    if (image.isNull())
        return QStringLiteral("there is no picture to save");
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, format(kind));
    if (kind == Kind::Jpg)
        writer.setQuality(std::clamp(jpegQuality, 0, 100));
    // Alpha has no place in JPEG or our BMP; the bitmap of the picture is what gets written.
    const QImage out =
        (kind == Kind::Png || !image.hasAlphaChannel()) ? image : image.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(out)) {
        // A device error is reported ahead of the writer's message. cancelWriting() discards the
        // temporary file, so an existing file is untouched.
        const QString reason =
            file.error() != QFileDevice::NoError ? TextFile::writeFailure(file) : writer.errorString();
        file.cancelWriting();
        return reason;
    }
    QString error;
    // The commit replaces the target; its failure reason is returned as is.
    if (!TextFile::commit(file, -1, &error))
        return error;
    return {};
}

} // namespace PictureSaver
