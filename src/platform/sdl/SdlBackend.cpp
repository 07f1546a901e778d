// The SDL backend's driver table: SDL windows, input and audio, the installed fonts, and the
// system's real clock.
#include "platform/sdl/SdlBackend.h"

#include "platform/Backend.h"
#include "platform/TextRasterizer.h"

namespace plat::sdl {

// Listed by the registry in Platform.cpp.
extern const Backend kBackend;
const Backend kBackend = {
    .name = "sdl",
    .window = SdlWindowBackend,
    .presentToWindow = PresentToWindow,
    .openFullscreen = OpenFullscreen,
    .createAudioDevice = CreateSdlAudioDevice,
    .createInputSystem = CreateSdlInputSystem,
    .openFontFace = OpenFontFace,
    .clock = &os::kClock,
    // The blocking loop; written files are already where the player finds them.
    .runLoop = nullptr,
    .offerFile = nullptr,
};

}  // namespace plat::sdl
