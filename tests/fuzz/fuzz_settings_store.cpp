/*
 * Feeds arbitrary bytes into a settings store, reads the main settings from it and writes them
 * back, then traps unless the store, once rewritten and reparsed, reproduces its own bytes on a
 * further round trip.
 */
#include "core/mainsettings.h"
#include "core/settingsstore.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SettingsStore store = SettingsStore::fromBytes(bytes);
    MainSettings settings = MainSettings::read(store, QStringLiteral("/program"));
    settings.write(store);
    // Once written and read back, a store must rewrite itself byte for byte.
    const QByteArray normalized = SettingsStore::fromBytes(store.toBytes()).toBytes();
    if (SettingsStore::fromBytes(normalized).toBytes() != normalized)
        __builtin_trap();
    return 0;
}
