#include "media/model/mediakind.h"

#include <array>

namespace MediaKind {

namespace {

struct KeyEngine {
    std::u16string_view key;
    Engine engine;
};

constexpr std::array kKeys{
    KeyEngine{u".MPG", Engine::Video}, KeyEngine{u".MPE", Engine::Video},  KeyEngine{u".AVI", Engine::Video},
    KeyEngine{u".WMV", Engine::Video}, KeyEngine{u".ASF", Engine::Video},  KeyEngine{u".MP3", Engine::Audio},
    KeyEngine{u".WMA", Engine::Audio}, KeyEngine{u".WAV", Engine::Audio},  KeyEngine{u".FLA", Engine::Audio},
    KeyEngine{u".OGG", Engine::Audio}, KeyEngine{u".APE", Engine::Audio},  KeyEngine{u".WV", Engine::Audio},
    KeyEngine{u".AIF", Engine::Audio}, KeyEngine{u".AAC", Engine::Audio},  KeyEngine{u".MP4", Engine::Audio},
    KeyEngine{u".M4A", Engine::Audio}, KeyEngine{u".M4B", Engine::Audio},  KeyEngine{u".M4V", Engine::Audio},
    KeyEngine{u".XM", Engine::Module}, KeyEngine{u".MOD", Engine::Module}, KeyEngine{u".S3M", Engine::Module},
    KeyEngine{u".IT", Engine::Module}, KeyEngine{u".MTM", Engine::Module},
};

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

bool isMediaPath(QStringView path) {
    char16_t key[4];
    const qsizetype n = ExtensionKey::into(path, key);
    return lookup(std::u16string_view(key, size_t(n))) != Engine::None;
}

} // namespace MediaKind
