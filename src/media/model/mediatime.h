#pragma once

#include <QString>

// Times and rates as the player shows them.
namespace MediaTime {

// Whole seconds as h:nn:ss, hours without a leading zero; negative values show as 0:00:00.
QString text(qint64 seconds);
// The two-line time display: elapsed/total, then remaining/total.
QString display(qint64 elapsed, qint64 total);
// Seconds rounded half to even, as the position and the length are.
qint64 roundSeconds(double seconds);
// An audio file's bit rate in kbit/s: bytes / (seconds * 125) + 0.5, truncated; 0 for no length.
int audioBitrate(qint64 bytes, double seconds);
// A video's bit rate: bytes div seconds div 1000, times 8; 0 under one second.
int videoBitrate(qint64 bytes, qint64 seconds);

} // namespace MediaTime
