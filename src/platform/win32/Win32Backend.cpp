// The Win32 backend's driver table: GDI windows, DirectInput, DirectSound, GDI fonts and the
// system's real clock.
#include "platform/win32/Win32Backend.h"

#include "platform/Backend.h"
#include "platform/TextRasterizer.h"

namespace plat::win32 {

// Listed by the registry in Platform.cpp.
extern const Backend kBackend;
const Backend kBackend = {
    .name = "win32",
    .window = Win32WindowBackend,
    .presentToWindow = PresentToWindow,
    .openFullscreen = OpenFullscreen,
    .createAudioDevice = CreateDirectSoundDevice,
    .createInputSystem = CreateDirectInputSystem,
    .openFontFace = OpenFontFace,
    .clock = &os::kClock,
    // The blocking loop; written files are already where the player finds them.
    .runLoop = nullptr,
    .offerFile = nullptr,
};

}  // namespace plat::win32
