#pragma once

#include <QString>
#include <QStringView>

// A file's extension with its dot, upper-cased and cut to its first four characters (".flac" gives
// ".FLA", ".jpeg" gives ".JPE"); it picks the engine or the panel for a file.
namespace ExtensionKey {

QString of(QStringView path);
// The same into a buffer, without allocating; returns how many characters it wrote.
qsizetype into(QStringView path, char16_t (&out)[4]);

// The keys of the pictures the image viewer shows: ".BMP", ".ICO", ".WMF", ".EMF", ".JPG", ".JPE",
// ".PNG", ".TIF", ".GIF", and ".WEB" and ".SVG", which the picture plug-ins read as well.
bool isPictureKey(QStringView key);
// By key, except that a ".webm" video, which shares the key of ".webp", is no picture.
bool isPicture(QStringView path);

} // namespace ExtensionKey
