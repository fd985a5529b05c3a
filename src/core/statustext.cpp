/*
 * Builds status-line texts: a file's shown path followed by its last-write time, in the current
 * locale's short date and a fixed 24-hour clock to the second.
 */
#include "core/statustext.h"

#include "core/localpath.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace StatusText {

QString changeTime(const QDateTime& time) {
    const QLocale locale;
    return locale.toString(time.date(), QLocale::ShortFormat) + u' ' +
           time.time().toString(QStringLiteral("HH:mm:ss"));
}

QString withLastChange(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return LocalPath::shown(path) + QStringLiteral(" [Last change: ") + changeTime(info.lastModified()) +
           u']';
}

} // namespace StatusText
