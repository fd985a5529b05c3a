#pragma once

#include <QImage>
#include <QString>

// Writes the picture in memory to a file, atomically: the old file stays whole until the new one is
// complete.
namespace PictureSaver {

enum class Kind { Png, Jpg, Bmp };

inline constexpr int kDefaultJpegQuality = 100;

// The chosen name with the type's extension added unless it already ends with it.
QString targetName(const QString& chosen, Kind kind);
// A quality text as typed: a whole number, limited to 0..100; false when it is no number.
bool parseQuality(const QString& text, int& quality);

// Returns an empty text on success, else the reason it failed.
QString save(const QImage& image, const QString& fileName, Kind kind, int jpegQuality = kDefaultJpegQuality);

} // namespace PictureSaver
