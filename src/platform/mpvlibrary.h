#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QString>

// The libmpv functions the engine uses. Every one is named as in libmpv.
#define TREVALON_MPV_FUNCTIONS(X)                                                                            \
    X(mpv_client_api_version)                                                                                \
    X(mpv_create)                                                                                            \
    X(mpv_initialize)                                                                                        \
    X(mpv_terminate_destroy)                                                                                 \
    X(mpv_set_option_string)                                                                                 \
    X(mpv_set_property)                                                                                      \
    X(mpv_set_property_string)                                                                               \
    X(mpv_get_property)                                                                                      \
    X(mpv_observe_property)                                                                                  \
    X(mpv_unobserve_property)                                                                                \
    X(mpv_command)                                                                                           \
    X(mpv_command_ret)                                                                                       \
    X(mpv_free_node_contents)                                                                                \
    X(mpv_wait_event)                                                                                        \
    X(mpv_set_wakeup_callback)                                                                               \
    X(mpv_error_string)                                                                                      \
    X(mpv_render_context_create)                                                                             \
    X(mpv_render_context_set_update_callback)                                                                \
    X(mpv_render_context_render)                                                                             \
    X(mpv_render_context_report_swap)                                                                        \
    X(mpv_render_context_free)

// libmpv, opened with dlopen the first time the engine starts instead of linked: the loader would map
// libmpv's two hundred libraries before main() on every start, although nothing plays yet.
struct MpvLibrary {
#define TREVALON_MPV_POINTER(name) decltype(&::name) name = nullptr;
    TREVALON_MPV_FUNCTIONS(TREVALON_MPV_POINTER)
#undef TREVALON_MPV_POINTER

    // Opens the library and resolves every function, once (thread-safe); never unloaded. Null when it is
    // missing or incomplete; loadError() then says why.
    static const MpvLibrary* get();
    static QString loadError();
    // The library's client API has the major version we were built against.
    bool versionMatches() const;
};
