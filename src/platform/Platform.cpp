#include "platform/Platform.h"

namespace plat {
namespace {
BackendKind g_backend = BackendKind::Headless;
}

bool SelectBackend(std::string_view name) {
    if (name == "sdl") {
        g_backend = BackendKind::Sdl;
        return true;
    }
    if (name == "headless") {
        g_backend = BackendKind::Headless;
        return true;
    }
    return false;
}

BackendKind CurrentBackend() { return g_backend; }

const char* CurrentBackendName() { return g_backend == BackendKind::Sdl ? "sdl" : "headless"; }

}  // namespace plat
