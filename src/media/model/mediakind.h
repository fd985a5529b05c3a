#pragma once

#include "core/extensionkey.h"

// Which engine plays a file, by its extension key; also which files a playlist keeps.
namespace MediaKind {

enum class Engine { None, Video, Audio, Module };

// By key alone; ".OPUS" and ".WEBM" files need their whole name, so engineForPath() for a file.
Engine engineFor(QStringView key);
Engine engineForPath(QStringView path);
// The keys the playlist refresh keeps: every video, audio and module key.
bool isMediaKey(QStringView key);
// Whether engineForPath() finds an engine, without allocating; the refresh runs it on every entry.
bool isMediaPath(QStringView path);

} // namespace MediaKind
