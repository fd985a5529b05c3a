#pragma once

#include <QString>
#include <QStringView>

// A file's extension with its dot, upper-cased and cut to four characters (".flac" gives ".FLA"); it
// picks the engine that plays a file and decides which files a playlist keeps.
namespace ExtensionKey {

enum class Engine { None, Video, Audio, Module };

QString of(QStringView path);
Engine engineFor(QStringView key);
inline Engine engineForPath(QStringView path) {
    return engineFor(of(path));
}
// The keys the playlist refresh keeps: every video, audio and module key.
bool isMediaKey(QStringView key);
// Same as isMediaKey(of(path)) without allocating; the refresh runs it on every entry.
bool isMediaPath(QStringView path);

} // namespace ExtensionKey
