/*
 * Formats times as text and turns byte counts and lengths into the bit rates the player shows.
 */
#include "media/model/mediatime.h"

#include <cmath>

namespace MediaTime {

QString text(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    const qint64 h = seconds / 3600;
    // 3725 seconds gives 1, 2 and 5, shown as 1:02:05.
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

QString display(qint64 elapsed, qint64 total) {
    const QString t = text(total);
    return text(elapsed) + u'/' + t + u'\n' + text(total - elapsed) + u'/' + t;
}

qint64 roundSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return static_cast<qint64>(std::nearbyint(seconds)); // the default rounding mode is half to even
}

int audioBitrate(qint64 bytes, double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || bytes <= 0)
        return 0;
    // Bytes times 8 over 1000, per second: 4,000,000 bytes over 200 s gives 160.5, truncated to
    // 160.
    const double rate = double(bytes) / (seconds * 125.0) + 0.5;
    return rate >= 2147483647.0 ? 0 : static_cast<int>(rate);
}

int videoBitrate(qint64 bytes, qint64 seconds) {
    if (seconds < 1 || bytes <= 0)
        return 0;
    // Integer division at each step: 10,000,000 bytes in 100 s gives 100,000, then 100, times 8 is
    // 800.
    return static_cast<int>(bytes / seconds / 1000 * 8);
}

} // namespace MediaTime
