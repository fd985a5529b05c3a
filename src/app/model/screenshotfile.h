#pragma once

#include <QImage>
#include <QString>

// Screenshots are saved as "Screenshot<n>.bmp" in the screenshot folder: n starts at the number of
// plain files in the folder plus one and grows past every name that exists. A file is never replaced.
namespace ScreenshotFile {

// The first free name by that rule (a full path).
QString nextPath(const QString& folder);

// Saves `picture` as a Windows bitmap under the next free name, creating the file exclusively (a name
// taken meanwhile moves on to the next one). Returns the path, or an empty string with *error set.
QString save(const QImage& picture, const QString& folder, QString* error);

} // namespace ScreenshotFile
