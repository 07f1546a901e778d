// The backend registry: the one place that knows which backends exist. A new backend is one
// more folder that fills a driver table (platform/Backend.h) and one more row here.
#include "platform/Platform.h"

#include "platform/Backend.h"
#include "platform/File.h"
#include "platform/WindowSystem.h"

namespace plat {

namespace headless {
extern const Backend kBackend;
}
#ifdef _WIN32
namespace win32 {
extern const Backend kBackend;
}
#elif defined(__EMSCRIPTEN__)
namespace web {
extern const Backend kBackend;
}
#else
namespace sdl {
extern const Backend kBackend;
}
#endif

namespace {

// The backends of this build; the play backend comes first.
const Backend* const kBackends[] = {
#ifdef _WIN32
    &win32::kBackend,
#elif defined(__EMSCRIPTEN__)
    &web::kBackend,
#else
    &sdl::kBackend,
#endif
    &headless::kBackend,
};

const Backend* g_backend = &headless::kBackend;

}  // namespace

const Backend& ActiveBackend() { return *g_backend; }

const char* PlayBackendName() { return kBackends[0]->name; }

bool SelectBackend(std::string_view name) {
    for (const Backend* backend : kBackends) {
        if (name == backend->name) {
            g_backend = backend;
            return true;
        }
    }
    return false;
}

const char* CurrentBackendName() { return g_backend->name; }

void RunLoop(std::function<bool()> pass, std::function<void()> stop) {
    if (g_backend->runLoop) {
        g_backend->runLoop(std::move(pass), std::move(stop));
        return;
    }
    while (pass()) {
    }
    stop();
}

void OfferFileToUser(const char* path) {
    if (g_backend->offerFile) g_backend->offerFile(path);
}

}  // namespace plat
