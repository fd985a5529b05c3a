/*
 * Maps a file to the engine that plays it. engineForPath() first matches the whole extension,
 * ignoring case, against the few extensions longer than a key. Failing that, it builds the path's
 * key with ExtensionKey::into() and looks that key up exactly in kKeys. engineFor() skips the
 * first step and takes a key already made. isMediaKey() and isMediaPath() are these same lookups
 * compared with Engine::None.
 */
#include "media/model/mediakind.h"

#include <array>

namespace MediaKind {

namespace {

struct KeyEngine {
    std::u16string_view key;
    Engine engine;
};

// Keys are compared exactly, so each is upper-case and at most four characters, dot included; any
// key not listed here gives Engine::None.
constexpr std::array kKeys{
    KeyEngine{u".MPG", Engine::Video}, KeyEngine{u".MPE", Engine::Video},  KeyEngine{u".AVI", Engine::Video},
    KeyEngine{u".WMV", Engine::Video}, KeyEngine{u".ASF", Engine::Video},  KeyEngine{u".MP3", Engine::Audio},
    KeyEngine{u".WMA", Engine::Audio}, KeyEngine{u".WAV", Engine::Audio},  KeyEngine{u".FLA", Engine::Audio},
    KeyEngine{u".OGG", Engine::Audio}, KeyEngine{u".APE", Engine::Audio},  KeyEngine{u".WV", Engine::Audio},
    KeyEngine{u".AIF", Engine::Audio}, KeyEngine{u".AAC", Engine::Audio},  KeyEngine{u".MP4", Engine::Audio},
    KeyEngine{u".M4A", Engine::Audio}, KeyEngine{u".M4B", Engine::Audio},  KeyEngine{u".M4V", Engine::Video},
    KeyEngine{u".XM", Engine::Module}, KeyEngine{u".MOD", Engine::Module}, KeyEngine{u".S3M", Engine::Module},
    KeyEngine{u".IT", Engine::Module}, KeyEngine{u".MTM", Engine::Module}, KeyEngine{u".MKA", Engine::Audio},
    KeyEngine{u".MKV", Engine::Video}, KeyEngine{u".MOV", Engine::Video},
};

// Extensions longer than a key, matched whole: ".WEBM" and ".webp" share the key ".WEB", which stays a
// picture's.
constexpr std::array kLongExtensions{
    KeyEngine{u".OPUS", Engine::Audio},
    KeyEngine{u".WEBM", Engine::Video},
};

// The extension with its dot, from the last dot of the final name: "/a/b.webm" gives ".webm",
// while a dot only in a folder, as in "/a.b/c", gives an empty view.
std::u16string_view extensionOf(QStringView path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path.at(i) == u'/')
            break;
        if (path.at(i) == u'.')
            return std::u16string_view(path.utf16() + i, size_t(path.size() - i));
    }
    return {};
}

Engine lookupLong(std::u16string_view extension) {
    for (const KeyEngine& k : kLongExtensions)
        if (QStringView(k.key).compare(QStringView(extension), Qt::CaseInsensitive) == 0)
            return k.engine;
    return Engine::None;
}

Engine lookup(std::u16string_view key) {
    for (const KeyEngine& k : kKeys)
        if (k.key == key)
            return k.engine;
    return Engine::None;
}

} // namespace

Engine engineFor(QStringView key) {
    return lookup(std::u16string_view(key.utf16(), size_t(key.size())));
}

bool isMediaKey(QStringView key) {
    return engineFor(key) != Engine::None;
}

Engine engineForPath(QStringView path) {
    // Checked first, since the key of "x.webm" is ".WEB", which kKeys does not list.
    if (const Engine whole = lookupLong(extensionOf(path)); whole != Engine::None)
        return whole;
    char16_t key[4];
    const qsizetype n = ExtensionKey::into(path, key);
    return lookup(std::u16string_view(key, size_t(n)));
}

bool isMediaPath(QStringView path) {
    return engineForPath(path) != Engine::None;
}

} // namespace MediaKind
