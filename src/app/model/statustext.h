#pragma once

#include <QString>

// Texts the panels put into the status line.
namespace StatusText {

// `path` + " [Last change: " + the file's last-write date and time + "]"; empty when the file is gone.
QString withLastChange(const QString& path);

} // namespace StatusText
