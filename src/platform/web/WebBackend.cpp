// The browser backend's driver table: the page's canvas, its mouse and keys, an AudioContext,
// the built-in font face, a clock on the browser's high-resolution time, and a loop the
// browser drives once per animation frame.
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <functional>

#include "platform/Backend.h"

namespace plat::web {
namespace {

struct Loop {
    std::function<bool()> pass;
    std::function<void()> stop;
};

Loop& L() {
    static Loop loop;
    return loop;
}

void OnFrame() {
    if (L().pass && L().pass()) return;
    emscripten_cancel_main_loop();
    if (L().stop) L().stop();
    L() = Loop{};
}

void RunInBrowser(std::function<bool()> pass, std::function<void()> stop) {
    L() = Loop{std::move(pass), std::move(stop)};
    // 0 frames a second: on the browser's animation frames. The caller's stack stays as it
    // is (the call does not return), so what main holds lives on.
    emscripten_set_main_loop(OnFrame, 0, true);
}

// The tick count's zero: the program's start (taken during static initialisation). A page's
// time starts near it anyway, Node's with the machine, where the fixed-step clock's float
// would lose its milliseconds.
double ProgramStartMillis() {
    static const double start = emscripten_get_now();
    return start;
}
[[maybe_unused]] const double g_programStartTaken = ProgramStartMillis();

const ClockDriver kBrowserClock = {
    .isVirtual = false,
    .tickCount = [] { return uint32_t(uint64_t(emscripten_get_now() - ProgramStartMillis())); },
    .performanceCounter =
        [](int64_t& count) {
            count = int64_t(emscripten_get_now() * 1000.0);
            return true;
        },
    .performanceFrequency =
        [](int64_t& frequency) {
            frequency = kVirtualCounterFrequency;
            return true;
        },
    .bindThreadToLowestCpu = [] { return true; },
    // The page's one thread must not block: the browser paces the frames.
    .sleep = [](uint32_t) {},
};

}  // namespace

// Listed by the registry in Platform.cpp.
extern const Backend kBackend;
const Backend kBackend = {
    .name = "web",
    .window = WebWindowBackend,
    .presentToWindow = PresentToCanvas,
    .openFullscreen = OpenCanvasFullscreen,
    .createAudioDevice = CreateWebAudioDevice,
    .createInputSystem = CreateWebInputSystem,
    .openFontFace = nullptr,
    .clock = &kBrowserClock,
    .runLoop = RunInBrowser,
    .offerFile = OfferDownload,
};

}  // namespace plat::web
