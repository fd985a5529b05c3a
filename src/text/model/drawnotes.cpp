#include "text/model/drawnotes.h"

#include "core/textfile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace {

QPen roundPen(int width, const QColor& color) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QString DrawNotes::filePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/DrawNotes.bmp");
}

QStringList DrawNotes::penSizeChoices() {
    QStringList sizes;
    for (int i = 1; i <= 15; ++i)
        sizes.append(QString::number(i));
    for (int i : {20, 25, 30, 50, 75, 100, 200, 500, 900})
        sizes.append(QString::number(i));
    return sizes;
}

std::optional<int> DrawNotes::parsePenSize(const QString& text) {
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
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
    if (!read.ok() || !stored.loadFromData(read.bytes, "BMP")) {
        plain(size);
        if (read.missing)
            return {};
        return read.ok() ? QStringLiteral("it is not a readable BMP picture") : read.error;
    }
    // A drawing made on a larger screen keeps its whole size, so saving it here cuts nothing off.
    plain(size.expandedTo(stored.size()));
    QPainter(&picture_).drawImage(0, 0, stored);
    return {};
}

QString DrawNotes::save(const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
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
