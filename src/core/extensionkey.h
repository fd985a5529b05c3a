#pragma once

#include <QString>
#include <QStringView>

// A file's extension with its dot, upper-cased and cut to its first four characters (".flac" gives
// ".FLA", ".jpeg" gives ".JPE"); it picks the engine or the panel for a file.
namespace ExtensionKey {

QString of(QStringView path);
// The same into a buffer, without allocating; returns how many characters it wrote.
qsizetype into(QStringView path, char16_t (&out)[4]);

} // namespace ExtensionKey
