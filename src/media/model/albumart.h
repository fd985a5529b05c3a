#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The album-art rules: a picture in the file's folder, searched by type in a fixed order.
namespace AlbumArt {

// The first "*.jpg" in the folder, else "*.jpeg", "*.bmp", "*.png" (letter case ignored, the folder's
// own order within a type), regular files only; empty when there is none.
QString findInFolder(const QString& folder);
// Scaled into a square area: the longer side gets the area's side minus 1, the other in proportion.
QImage fitted(const QImage& picture, QSize area);

} // namespace AlbumArt
