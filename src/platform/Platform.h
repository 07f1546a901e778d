// Backend registry of the platform layer. Every platform service (clock, window system,
// display, input devices, audio, text rasterizer) has a play implementation (SDL on Linux,
// Win32 with DirectInput and DirectSound on Windows) and a headless one;
// the backend is chosen once at start-up, before any service is used, and the framework
// never asks which one it runs on.
#pragma once

#include <string_view>

namespace plat {

enum class BackendKind { Sdl, Headless, Win32 };

// Selects the backend by name ("sdl" on Linux, "win32" on Windows, or "headless"); false for
// an unknown name or the play backend of the other system.
bool SelectBackend(std::string_view name);

// The backend in use; headless until SelectBackend picks another, so tests need no set-up.
BackendKind CurrentBackend();

// Name of the play backend of this build: "sdl" or "win32".
const char* PlayBackendName();

// Name of the backend in use, for log lines and --help.
const char* CurrentBackendName();

}  // namespace plat
