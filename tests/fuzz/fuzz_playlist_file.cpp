#include "core/textfile.h"
#include "media/model/playlistfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto entries = PlaylistFile::parseBytes(bytes);
    bool fits = true;
    for (const auto& e : entries) {
        // No entry is ever empty or holds a line break.
        if (e.text.isEmpty() || e.text.contains(u'\r') || e.text.contains(u'\n'))
            __builtin_trap();
        fits = fits && e.text.size() < PlaylistFile::kMaxLineLength;
    }
    // What we write we read back unchanged.
    const QByteArray written = TextFile::encode(PlaylistFile::format(entries));
    const auto again = PlaylistFile::parseBytes(written);
    if (fits && PlaylistFile::format(again) != PlaylistFile::format(entries))
        __builtin_trap();
    return 0;
}
