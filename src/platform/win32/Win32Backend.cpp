// The Win32 backend's driver table: GDI windows, DirectInput, DirectSound, GDI fonts and the
// system's real clock.
#include "platform/win32/Win32Backend.h"

#include "platform/Backend.h"
#include "platform/SystemClock.h"
#include "platform/TextRasterizer.h"

namespace plat::win32 {

extern const Backend kBackend;
const Backend kBackend = {
    .name = "win32",
    .window = Win32WindowBackend,
    .presentToWindow = PresentToWindow,
    .openFullscreen = OpenFullscreen,
    .createAudioDevice = CreateDirectSoundDevice,
    .createInputSystem = CreateDirectInputSystem,
    .openFontFace = OpenFontFace,
    .virtualClock = false,
    .tickCount = os::GetTickCount,
    .performanceCounter = os::QueryPerformanceCounter,
    .performanceFrequency = os::QueryPerformanceFrequency,
    .bindThreadToLowestCpu = os::BindThreadToLowestCpu,
    .sleep = os::Sleep,
};

}  // namespace plat::win32
