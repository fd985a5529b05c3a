/*
 * Builds the texts shown for sizes, counts, the disk gauge and dates. format picks the largest
 * binary unit strictly below the size and passes the quotient to number, which rounds it to two
 * decimals and writes the digits by hand, so no thousands separator appears. countLine adds a
 * formatted selection size, gauge turns total and free bytes into bar values plus a three-line
 * hint, and dateColumn writes a fixed day-first layout.
 */
#include "files/model/sizetext.h"

#include <QDateTime>

namespace SizeText {

namespace {

QString number(double value, const QLocale& locale) {
    // Round to two decimals first, then drop trailing zeros and a bare separator.
    const qint64 hundredths = qRound64(value * 100.0);
    if (hundredths == 0)
        return QString();
    const bool negative = hundredths < 0;
    const qint64 abs = negative ? -hundredths : hundredths;
    // Example: 1.5 gives 150 hundredths, "1" plus "50" trimmed to "5", so "1.5"; 0.05 gives 5, no
    // whole part and ".05".
    QString text = abs >= 100 ? QString::number(abs / 100) : QString();
    const qint64 frac = abs % 100;
    if (frac != 0) {
        QString digits = QString::number(frac).rightJustified(2, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += locale.decimalPoint() + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

QString format(qint64 size, const QLocale& locale) {
    constexpr qint64 kb = 1024, mb = 1048576, gb = 1073741824;
    // The tests are strict, so exactly 1024 bytes stays "1024 bytes" while 1536 becomes "1.5 KB".
    if (size > gb)
        return number(double(size) / double(gb), locale) + QStringLiteral(" GB");
    if (size > mb)
        return number(double(size) / double(mb), locale) + QStringLiteral(" MB");
    if (size > kb)
        return number(double(size) / double(kb), locale) + QStringLiteral(" KB");
    return number(double(size), locale) + QStringLiteral(" bytes");
}

QString countLine(int files, int selected) {
    return QStringLiteral("Files: %1; Selected: %2").arg(files).arg(selected);
}

QString countLine(int files, int selected, qint64 selectedSize) {
    QString text = countLine(files, selected);
    // A size is added only when more than one item is selected.
    if (selected > 1)
        text += QStringLiteral(" (%1)").arg(format(selectedSize));
    return text;
}

Gauge gauge(qint64 total, qint64 available) {
    Gauge g;
    // Both values are divided by 1000 first. For example, total 100000 and available 9000 give
    // maximum 100 and position 91, so 91 percent and nearlyFull is set.
    g.maximum = total / 1000;
    g.position = g.maximum - available / 1000;
    g.percent = g.maximum == 0 ? 0 : int(g.position * 100 / g.maximum);
    g.nearlyFull = g.percent >= 91;
    const auto gib = [](qint64 v) { return v / 1024 / 1024 / 1024; };
    const QString used = QStringLiteral("%1 GB used").arg(gib(total - available));
    // Less than 1 GiB free is shown in MB instead.
    const QString free = available >= 1073741824 ? QStringLiteral("%1 GB free").arg(gib(available))
                                                 : QStringLiteral("%1 MB free").arg(available / 1024 / 1024);
    const QString all = QStringLiteral("%1 GB total").arg(gib(total));
    g.hint = used + QLatin1Char('\n') + free + QLatin1Char('\n') + all;
    return g;
}

QString dateColumn(const QDateTime& local, const QLocale& locale) {
    // Uses "." when the locale's short time format contains a dot, and ":" otherwise.
    QString sep = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('.')) ? QStringLiteral(".")
                                                                                     : QStringLiteral(":");
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("%1.%2.%3 %4%5%6")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace SizeText
