// Backend entry of the SDL audio device (see platform/Audio.h).
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace plat::sdl {
AudioResult CreateSdlAudioDevice(std::unique_ptr<AudioDevice>& device);
}
