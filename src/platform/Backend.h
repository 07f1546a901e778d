// The driver table: everything one backend gives the platform layer, as plain hooks. Each
// backend folder fills one (sdl/SdlBackend.cpp, win32/Win32Backend.cpp,
// headless/HeadlessBackend.cpp); the registry in Platform.cpp lists them by name and picks one
// at start-up. The shared code calls the hooks of ActiveBackend() and never asks which backend
// runs. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"
#include "platform/TextRasterizer.h"

namespace plat {

class WindowBackend;

// Counter ticks per second of a virtual clock, and of the recorded clock: microseconds.
constexpr int64_t kVirtualCounterFrequency = 1000000;

// The hooks of a clock.
struct ClockDriver {
    // A virtual clock moves only when Sleep moves it, so a recorded clock on top of it has
    // nothing to add but its marks.
    bool isVirtual;
    // Milliseconds since the start, wrapping at 2^32.
    uint32_t (*tickCount)();
    bool (*performanceCounter)(int64_t& count);
    bool (*performanceFrequency)(int64_t& frequency);
    // Binds the calling thread to the lowest CPU it may use; true when it is done (or moot).
    bool (*bindThreadToLowestCpu)();
    void (*sleep)(uint32_t ms);
};

// The operating system's real clock (platform/SystemClock.h), for the play backends.
namespace os {
extern const ClockDriver kClock;
}

struct Backend {
    // The name SelectBackend knows it by, also shown in log lines and --help.
    const char* name;

    // The display side of the shared window system (see WindowBackend.h); one per process.
    WindowBackend& (*window)();

    // Shows a page's picture in the window's client. The caller has checked the window and
    // that the rows are as long as the depth needs; false when the picture cannot be shown.
    bool (*presentToWindow)(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
    // Takes the display exclusively for the window at that mode; null when the mode cannot be
    // had (the caller falls back to windowed).
    FullscreenSurface* (*openFullscreen)(HWND window, int width, int height, int depth);

    // Opens the default audio output: DSERR_NODRIVER when there is none, DSERR_ALLOCATED when
    // it is busy.
    AudioResult (*createAudioDevice)(std::unique_ptr<AudioDevice>& device);

    // The input system for the game window; null when it cannot start.
    InputSystem* (*createInputSystem)(HWND window);

    // The installed face for text drawn straight into a window; null when none fits. A null
    // hook never looks (the built-in face is taken at once).
    std::unique_ptr<FontFace> (*openFontFace)(const char* family, int cellHeight, bool bold);

    // The clock behind platform/Clock.h.
    const ClockDriver* clock;

    // Drives the main loop where the host calls us (see RunLoop in WindowSystem.h); null: the
    // blocking loop.
    void (*runLoop)(std::function<bool()> pass, std::function<void()> stop);
    // Hands a written file to the player (see OfferFileToUser in File.h); null: nothing to do.
    void (*offerFile)(const char* path);
};

// The table of the backend in use: headless until SelectBackend picks another.
const Backend& ActiveBackend();

}  // namespace plat
