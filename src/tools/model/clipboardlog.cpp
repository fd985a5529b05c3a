#include "tools/model/clipboardlog.h"

#include "core/textfile.h"

#include <QMimeData>
#include <QPoint>
#include <QSize>
#include <QTime>

namespace ClipboardLog {

namespace {
constexpr int kMargin = 5;
constexpr int kGap = 15;
} // namespace

bool isSecret(const QMimeData& data) {
    const QString type = QLatin1String(kPasswordHintType);
    return data.hasFormat(type) && data.data(type).trimmed() == "secret";
}

ClipboardContent read(const QMimeData* data) {
    ClipboardContent content;
    if (!data || isSecret(*data))
        return content;
    if (data->hasText())
        content.text = data->text();
    if (data->hasImage()) {
        content.hasPicture = true;
        content.picture = qvariant_cast<QImage>(data->imageData());
    }
    return content;
}

QString separatorLine(const QTime& time) {
    return QStringLiteral("===== %1:%2:%3 =========================")
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second());
}

QStringList entryLines(const QTime& time, const QString& text) {
    QString body = text;
    // Every line break of the copied text becomes one of the log's own.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\r', u'\n');
    return {separatorLine(time), QString(), body, QString()};
}

QString thumbnailHint(int number, const QSize& pictureSize) {
    return QStringLiteral("%1\n%2x%3").arg(number).arg(pictureSize.width()).arg(pictureSize.height());
}

QPoint thumbnailPosition(int number) {
    return {kMargin + (number - 1) * (kThumbnailSize + kGap), kMargin};
}

QString saveName(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".txt");
}

bool save(const QString& path, const QString& logText, QString* error) {
    const QStringList lines = logText.isEmpty() ? QStringList() : logText.split(u'\n');
    return TextFile::writeLines(path, lines, error);
}

} // namespace ClipboardLog
