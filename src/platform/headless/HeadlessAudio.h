// Backend entry of the headless audio device (see platform/Audio.h).
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace plat::headless {
AudioResult CreateHeadlessAudioDevice(std::unique_ptr<AudioDevice>& device);
}
