/*
 * Holds the backend choice for the whole process in one variable, which SelectBackend sets and the
 * getters read.
 */
#include "platform/Platform.h"

namespace plat {
namespace {
BackendKind g_backend = BackendKind::Headless;
#ifdef _WIN32
constexpr BackendKind kPlayBackend = BackendKind::Win32;
#else
constexpr BackendKind kPlayBackend = BackendKind::Sdl;
#endif
}  // namespace

const char* PlayBackendName() { return kPlayBackend == BackendKind::Win32 ? "win32" : "sdl"; }

bool SelectBackend(std::string_view name) {
    // Only this build's own play name matches; the other system's name reaches the final false and
    // leaves the current choice unchanged.
    if (name == PlayBackendName()) {
        g_backend = kPlayBackend;
        return true;
    }
    if (name == "headless") {
        g_backend = BackendKind::Headless;
        return true;
    }
    return false;
}

BackendKind CurrentBackend() { return g_backend; }

const char* CurrentBackendName() { return g_backend == BackendKind::Headless ? "headless" : PlayBackendName(); }

}  // namespace plat
