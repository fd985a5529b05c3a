#pragma once

#include <QLocale>
#include <QString>

// Texts the file panel and the Search window show for sizes, counts and dates.
namespace SizeText {

// "#.## GB", "#.## MB", "#.## KB" or "#.## bytes": at most two decimals, no trailing zeros, no digit
// before the separator below 1, no thousands separator, the locale's decimal separator.
QString format(qint64 size, const QLocale& locale = QLocale());

// "Files: N; Selected: M"; the second form appends " (size)" for a multiple selection.
QString countLine(int files, int selected);
QString countLine(int files, int selected, qint64 selectedSize);

// The free-space gauge: percentage used and its three-line hint.
struct Gauge {
    qint64 maximum = 0;
    qint64 position = 0;
    int percent = 0;
    QString hint;
    bool nearlyFull = false; // 91 % or more: drawn red
};
Gauge gauge(qint64 total, qint64 available);

// "dd.mm.yyyy hh:mm" with the locale's time separator.
QString dateColumn(const QDateTime& local, const QLocale& locale = QLocale());

} // namespace SizeText
