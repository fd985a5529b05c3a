#pragma once

#include "core/extensionkey.h"

// Which engine plays a file, by its extension key; also which files a playlist keeps.
namespace MediaKind {

enum class Engine { None, Video, Audio, Module };

Engine engineFor(QStringView key);
inline Engine engineForPath(QStringView path) {
    return engineFor(ExtensionKey::of(path));
}
// The keys the playlist refresh keeps: every video, audio and module key.
bool isMediaKey(QStringView key);
// Same as isMediaKey(of(path)) without allocating; the refresh runs it on every entry.
bool isMediaPath(QStringView path);

} // namespace MediaKind
