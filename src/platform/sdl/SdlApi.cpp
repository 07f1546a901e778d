/*
 * Opens the SDL2 shared library on first use and looks up each listed function by name, filling
 * one table that stays for the life of the process. LoadSdl and Sdl share that single result, a
 * failure included: the first passes the reason to its caller, the second prints it and aborts.
 */
#include "platform/sdl/SdlApi.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace plat::sdl {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct Loaded {
    SdlFunctions functions;
    bool ok = false;
    std::string reason;  // why not, when not ok
};

Loaded Load() {
    Loaded loaded;
    // Kept for the process's lifetime: SDL's own threads and callbacks run in it.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears its message when it is read, so one call's result is kept, tested and
        // used.
        const char* error = dlerror();
        loaded.reason = std::string("the SDL2 library cannot be loaded (") + (error ? error : kLibrary) +
                        "); install libsdl2-2.0-0";
        return loaded;
    }
    SdlFunctions& f = loaded.functions;
    std::string missing;
#define VELKOR_SDL_LOAD(name)                                                     \
    f.name##_fn = reinterpret_cast<decltype(f.name##_fn)>(dlsym(library, #name)); \
    if (!f.name##_fn) missing += std::string(missing.empty() ? "" : ", ") + #name;
    // The macro uses name only beside # and ##, where arguments are not expanded; elsewhere the
    // header's call macro would replace SDL_Delay before it became the string "SDL_Delay".
    VELKOR_SDL_FUNCTIONS(VELKOR_SDL_LOAD)
#undef VELKOR_SDL_LOAD
    if (!missing.empty()) {
        loaded.reason = std::string(kLibrary) + " lacks " + missing + "; install SDL 2.24 or later";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

const Loaded& Library() {
    // A function-local static: threads that arrive together wait for one Load, and a failed load
    // is not tried again.
    static const Loaded loaded = Load();
    return loaded;
}

}  // namespace

bool LoadSdl(std::string& reason) {
    if (!Library().ok) reason = Library().reason;
    return Library().ok;
}

const SdlFunctions& Sdl() {
    const Loaded& loaded = Library();
    if (!loaded.ok) {
        std::fprintf(stderr, "SDL backend: %s\n", loaded.reason.c_str());
        std::abort();
    }
    return loaded.functions;
}

}  // namespace plat::sdl
