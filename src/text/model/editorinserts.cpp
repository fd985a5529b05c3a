/*
 * Builds the plain texts the editor inserts: a separator, date and time lines, and a text summary.
 */
#include "text/model/editorinserts.h"

#include <QStringList>

namespace EditorInserts {

QString separator() {
    return QString(47, u'=');
}

QString dateText(const QDate& date, const QLocale& locale) {
    // The quoted 'of' stays literal; day and month names follow the locale.
    return locale.toString(date, QStringLiteral("dddd d 'of' MMMM yyyy"));
}

QString timeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString dateAndTimeText(const QDateTime& when, const QLocale& locale) {
    return dateText(when.date(), locale) + QStringLiteral(", ") + timeText(when.time());
}

QString textInfo(const TextInfo& info) {
    const qsizetype breaks = info.plainText.count(u'\n');
    const qsizetype lines = info.plainText.isEmpty() ? 0 : breaks + 1;
    return QStringList{QStringLiteral("Current File: ") + info.currentFile,
                       QStringLiteral("Symbols in file: ") + QString::number(info.plainText.size() + breaks),
                       QStringLiteral("Lines in File: ") + QString::number(lines),
                       QStringLiteral("Current Line: ") + QString::number(info.caretLine + 1),
                       QStringLiteral("Symbols Selected: ") + QString::number(info.selectionLength)}
        .join(u'\n');
}

} // namespace EditorInserts
