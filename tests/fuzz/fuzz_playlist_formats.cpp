#include "media/model/playlistformats.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

using PlaylistFormats::Format;

// Text that is not valid UTF-16 cannot go out as UTF-8 unchanged, and URLs do not carry Unicode's
// noncharacters (U+FFFE and the like): no file name holds them in practice.
bool exportable(const QString& path) {
    if (!path.isValidUtf16())
        return false;
    for (const char32_t c : path.toUcs4())
        if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
            return false;
    return true;
}

// Every path is a full path without line breaks; what we export we read back unchanged.
void check(const QByteArray& bytes, Format format) {
    const PlaylistFormats::Import got = PlaylistFormats::parse(bytes, format, QStringLiteral("/lists"));
    bool all = true;
    for (const QString& path : got.paths) {
        if (!path.startsWith(u'/') || path.contains(u'\r') || path.contains(u'\n'))
            __builtin_trap();
        all = all && exportable(path);
    }
    if (!all)
        return;
    for (const Format out : {Format::M3u8, Format::Xspf}) {
        const QByteArray written =
            out == Format::Xspf ? PlaylistFormats::toXspf(got.paths) : PlaylistFormats::toM3u8(got.paths);
        if (PlaylistFormats::parse(written, out, QStringLiteral("/x")).paths != got.paths)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const Format format : {Format::M3u, Format::M3u8, Format::Pls, Format::Xspf})
        check(bytes, format);
    return 0;
}
