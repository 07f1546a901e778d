// Backend registry of the platform layer. Every platform service (clock, window system,
// display, input devices, audio, text rasterizer) has an SDL and a headless implementation;
// the backend is chosen once at start-up, before any service is used, and the framework
// never asks which one it runs on.
#pragma once

#include <string_view>

namespace plat {

enum class BackendKind { Sdl, Headless };

// Selects the backend by name ("sdl" or "headless"); false for an unknown name.
bool SelectBackend(std::string_view name);

// The backend in use; headless until SelectBackend picks another, so tests need no set-up.
BackendKind CurrentBackend();

// Name of the backend in use, for log lines and --help.
const char* CurrentBackendName();

}  // namespace plat
