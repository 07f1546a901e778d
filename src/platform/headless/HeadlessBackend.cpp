// The headless backend's driver table: an in-memory display, scripted input, audio mixed as
// far as a virtual clock has moved, and the built-in font face.
#include "platform/headless/HeadlessBackend.h"

#include "platform/Backend.h"
#include "platform/headless/HeadlessControls.h"

namespace plat::headless {

namespace {
const ClockDriver kVirtualClock = {
    .isVirtual = true,
    .tickCount = VirtualTickCount,
    .performanceCounter =
        [](int64_t& count) {
            count = VirtualMicroseconds();
            return true;
        },
    .performanceFrequency =
        [](int64_t& frequency) {
            frequency = kVirtualCounterFrequency;
            return true;
        },
    // Test programs run side by side; bound, they would all crowd onto the first CPU.
    .bindThreadToLowestCpu = [] { return true; },
    .sleep = AdvanceClock,
};
}  // namespace

// Listed by the registry in Platform.cpp.
extern const Backend kBackend;
const Backend kBackend = {
    .name = "headless",
    .window = HeadlessWindowBackend,
    .presentToWindow = PresentToWindowInMemory,
    .openFullscreen = OpenFullscreenInMemory,
    .createAudioDevice = CreateHeadlessAudioDevice,
    .createInputSystem = CreateHeadlessInputSystem,
    // Nobody sees a headless window, and loading the font libraries would cost every start.
    .openFontFace = nullptr,
    .clock = &kVirtualClock,
    // The blocking loop; written files are already where the player finds them.
    .runLoop = nullptr,
    .offerFile = nullptr,
};

}  // namespace plat::headless
