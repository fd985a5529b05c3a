/*
 * Holds the sketch pad as one RGB32 image and moves it to and from a BMP file through TextFile.
 * load sizes and fills the pad, then checks a stored picture's dimensions from its header before
 * decoding it. A file that fails sets unreadable_, which save checks before writing over it. A
 * stroke is press, then moveTo calls, ended by release; each returns the rectangle it painted so
 * the caller can repaint only that.
 */
#include "text/model/drawnotes.h"

#include "core/textfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

QPen roundPen(int width, const QColor& color) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The picture in `bytes`, or why it is none; its size is checked before anything is unpacked.
QString readPicture(const QByteArray& bytes, QSize screen, QImage* picture) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    if (!size.isValid())
        return QStringLiteral("it is not a readable BMP picture");
    // The limit is kMaxScreens times the screen's area, with 64-bit products so large sizes cannot
    // overflow: on a 1920 x 1080 screen, a 4000 x 2500 picture (10,000,000 pixels) is over the
    // limit of 8,294,400.
    const qint64 pad = qint64(screen.width()) * screen.height();
    if (qint64(size.width()) * size.height() > DrawNotes::kMaxScreens * qMax<qint64>(pad, 1))
        return QStringLiteral("its picture of %1 x %2 pixels is larger than %3 screens")
            .arg(size.width())
            .arg(size.height())
            .arg(DrawNotes::kMaxScreens);
    if (!reader.read(picture))
        return QStringLiteral("it is not a readable BMP picture");
    return {};
}

} // namespace

QString DrawNotes::filePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/DrawNotes.bmp");
}

QStringList DrawNotes::penSizeChoices() {
    QStringList sizes;
    // Fifteen sizes from 1 to 15, then nine larger steps, all within kMaxPenSize.
    for (int i = 1; i <= 15; ++i)
        sizes.append(QString::number(i));
    for (int i : {20, 25, 30, 50, 75, 100, 200, 500, 900})
        sizes.append(QString::number(i));
    return sizes;
}

std::optional<int> DrawNotes::parsePenSize(const QString& text) {
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Surrounding spaces are trimmed: " 12 " gives 12, while "0", "1001" and "1.5" give nullopt.
    if (!ok || size < 1 || size > kMaxPenSize)
        return std::nullopt;
    return size;
}

QString DrawNotes::load(QSize size, const QString& path) {
    modified_ = false;
    drawing_ = false;
    const auto plain = [&](QSize padSize) {
        picture_ = QImage(padSize, QImage::Format_RGB32);
        picture_.fill(background());
    };
    const TextFile::BytesResult read = TextFile::readBytes(path);
    QImage stored;
    // A missing file leaves nothing to protect, an unreadable one keeps the reason, and a read
    // error keeps its message.
    unreadable_ = read.missing ? QString() : read.ok() ? readPicture(read.bytes, size, &stored) : read.error;
    if (read.missing || !unreadable_.isEmpty()) {
        plain(size);
        return unreadable_;
    }
    // A drawing made on a larger screen keeps its whole size, so saving it here cuts nothing off.
    plain(size.expandedTo(stored.size()));
    QPainter(&picture_).drawImage(0, 0, stored);
    return {};
}

QString DrawNotes::save(const QString& path) {
    if (!unreadable_.isEmpty()) {
        // Once the user has moved the unreadable file away, nothing stands in the way.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            return QStringLiteral("it could not be read (%1), so it is not saved over; move it away to save "
                                  "the drawing")
                .arg(unreadable_);
        unreadable_.clear();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory first, so a failing encode leaves the file as it was.
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture_))
        return writer.errorString();
    QString error;
    if (!TextFile::writeBytes(path, bytes, &error))
        return error;
    modified_ = false;
    return {};
}

void DrawNotes::clear() {
    picture_.fill(background());
    modified_ = true;
}

void DrawNotes::setPen(int width, const QColor& color) {
    penWidth_ = width;
    penColor_ = color;
}

QRect DrawNotes::strokeBounds(QPoint a, QPoint b) const {
    // Half the pen plus 2 pixels for the round caps: pen 5 widens the box by 4 on each side.
    const int margin = penWidth_ / 2 + 2;
    return QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
}

QRect DrawNotes::press(QPoint at) {
    if (picture_.isNull())
        return {};
    drawing_ = true;
    modified_ = true;
    last_ = at;
    QPainter painter(&picture_);
    painter.setPen(roundPen(penWidth_, penColor_));
    painter.setBrush(background());
    // A 2-pixel circle drawn with the round pen leaves a dot about as wide as the pen.
    painter.drawEllipse(QRectF(at.x() - 1, at.y() - 1, 2, 2));
    return strokeBounds(at, at);
}

QRect DrawNotes::moveTo(QPoint at) {
    if (!drawing_ || picture_.isNull())
        return {};
    QPainter painter(&picture_);
    painter.setPen(roundPen(penWidth_, penColor_));
    painter.drawLine(last_, at);
    const QRect changed = strokeBounds(last_, at);
    last_ = at;
    return changed;
}
