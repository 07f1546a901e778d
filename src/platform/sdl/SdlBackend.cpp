// The SDL backend's driver table: SDL windows, input and audio, the installed fonts, and the
// system's real clock.
#include "platform/sdl/SdlBackend.h"

#include "platform/Backend.h"
#include "platform/SystemClock.h"
#include "platform/TextRasterizer.h"

namespace plat::sdl {

extern const Backend kBackend;
const Backend kBackend = {
    .name = "sdl",
    .window = SdlWindowBackend,
    .presentToWindow = PresentToWindow,
    .openFullscreen = OpenFullscreen,
    .createAudioDevice = CreateSdlAudioDevice,
    .createInputSystem = CreateSdlInputSystem,
    .openFontFace = OpenFontFace,
    .virtualClock = false,
    .tickCount = os::GetTickCount,
    .performanceCounter = os::QueryPerformanceCounter,
    .performanceFrequency = os::QueryPerformanceFrequency,
    .bindThreadToLowestCpu = os::BindThreadToLowestCpu,
    .sleep = os::Sleep,
};

}  // namespace plat::sdl
