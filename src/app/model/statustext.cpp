/*
 * Builds the status-line text with the file's last-modified time in the system locale's short
 * format.
 */
#include "app/model/statustext.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace StatusText {

QString withLastChange(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return path + QStringLiteral(" [Last change: ") +
           QLocale::system().toString(info.lastModified(), QLocale::ShortFormat) + u']';
}

} // namespace StatusText
