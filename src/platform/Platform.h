// Backend registry of the platform layer. Every platform service (clock, window system,
// display, input devices, audio, text rasterizer) has a play implementation (SDL on Linux,
// Win32 with DirectInput and DirectSound on Windows) and a headless one;
// the backend is chosen once at start-up, before any service is used, and the framework
// never asks which one it runs on. Each backend is one driver table (platform/Backend.h).
#pragma once

#include <string_view>

namespace plat {

// Selects the backend by name ("sdl" on Linux, "win32" on Windows, or "headless"); false for
// an unknown name or the play backend of the other system.
bool SelectBackend(std::string_view name);

// Name of the play backend of this build: "sdl" or "win32".
const char* PlayBackendName();

// Name of the backend in use, for log lines and --help; "headless" until SelectBackend picks
// another, so tests need no set-up.
const char* CurrentBackendName();

}  // namespace plat
