/*
 * Opens libmpv at run time and fills an MpvLibrary with a pointer for each function of
 * TREVALON_MPV_FUNCTIONS. load() runs once, through the function-local static in loaded(), so
 * get() and loadError() share one result: get() hands out the table only when every symbol
 * resolved, and otherwise loadError() holds dlopen's message or the first function name that was
 * not found.
 */
#include "platform/mpvlibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    MpvLibrary library;
    bool ok = false;
    QString error;
};

Loaded load() {
    Loaded result;
    // The run-time library of the client API's major version we were built against.
    const QByteArray name = "libmpv.so." + QByteArray::number(MPV_CLIENT_API_VERSION >> 16);
    // RTLD_LOCAL keeps libmpv's symbols out of the global namespace, so they are reached only
    // through dlsym.
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        result.error = QString::fromLocal8Bit(dlerror());
        return result;
    }
    MpvLibrary& lib = result.library;
    QString missing;
// Every function is still looked up after a miss, but missing keeps only the first absent name.
#define TREVALON_MPV_RESOLVE(name)                                                                           \
    lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name));                                   \
    if (!lib.name && missing.isEmpty())                                                                      \
        missing = QStringLiteral(#name);
    TREVALON_MPV_FUNCTIONS(TREVALON_MPV_RESOLVE)
#undef TREVALON_MPV_RESOLVE
    if (!missing.isEmpty()) {
        result.error = QStringLiteral("%1 lacks %2").arg(QString::fromLatin1(name), missing);
        return result;
    }
    result.ok = true;
    return result;
}

const Loaded& loaded() {
    static const Loaded once = load();
    return once;
}

} // namespace

const MpvLibrary* MpvLibrary::get() {
    return loaded().ok ? &loaded().library : nullptr;
}

QString MpvLibrary::loadError() {
    return loaded().error;
}

bool MpvLibrary::versionMatches() const {
    // Only the major version, the upper 16 bits, has to match; minor versions may differ.
    return (mpv_client_api_version() >> 16) == (MPV_CLIENT_API_VERSION >> 16);
}
