#pragma once

#include <QDateTime>
#include <QString>

// Texts the panels put into the status line.
namespace StatusText {

// A file's last change as the status line shows it: the locale's short date and the time to the second.
QString changeTime(const QDateTime& time);

// `path` + " [Last change: " + the file's last-write date and time + "]"; empty when the file is gone.
QString withLastChange(const QString& path);

} // namespace StatusText
