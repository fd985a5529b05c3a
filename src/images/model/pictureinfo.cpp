/*
 * Builds the status-line and information-panel texts by joining fixed labels with the path from
 * LocalPath::shown, the picture's sides and the time from StatusText::changeTime. groupDigits
 * spaces out long numbers for the panel's file size.
 */
#include "images/model/pictureinfo.h"

#include "core/localpath.h"
#include "core/statustext.h"

#include <QFileInfo>
#include <QLocale>

namespace PictureInfo {

// The sign is removed before grouping and added back at the end. Example: 1234567 has 7 digits;
// spaces go in at index 4 and then index 1, giving "1 234 567". 1234 has only 4 digits and stays
// as it is.
QString groupDigits(qint64 value) {
    QString digits = QString::number(value);
    const bool negative = value < 0;
    if (negative)
        digits.remove(0, 1);
    if (digits.size() >= 5 && digits.size() <= 13) {
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QLatin1Char(' '));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString statusLine(const QString& path, int position, int count, QSize picture, const QDateTime& changed) {
    return LocalPath::shown(path) + QStringLiteral("  (") + QString::number(position) +
           QStringLiteral(" of ") + QString::number(count) + QStringLiteral(")  [") +
           QString::number(picture.width()) + QLatin1Char('x') + QString::number(picture.height()) +
           QStringLiteral("]  [Last change: ") + StatusText::changeTime(changed) + QLatin1Char(']');
}

QString chosenStatusLine(const QString& path, QSize picture, const QDateTime& changed) {
    // Height is placed before width, unlike statusLine.
    return LocalPath::shown(path) + QStringLiteral(" [") + QString::number(picture.height()) +
           QLatin1Char('x') + QString::number(picture.width()) + QStringLiteral("]  [Last change: ") +
           StatusText::changeTime(changed) + QLatin1Char(']');
}

QStringList infoLines(const QString& path, QSize picture, qint64 fileBytes, const QDateTime& changed) {
    // The kilobytes come from integer division, so 1023 bytes shows as "0 KB".
    return {QStringLiteral("Path: ") + LocalPath::shown(path),
            QStringLiteral("Image Width: ") + QString::number(picture.width()),
            QStringLiteral("Image Height: ") + QString::number(picture.height()),
            QStringLiteral("Image Size: ") + groupDigits(fileBytes / 1024) + QStringLiteral(" KB"),
            QStringLiteral("Last change: ") + StatusText::changeTime(changed)};
}

} // namespace PictureInfo
