// The 3D listener of the software mixer, as DirectSound's listener behaves (see
// platform/Audio.h).
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/AudioMixer.h"

namespace plat {

std::unique_ptr<AudioListener> CreateMixerListener(const std::shared_ptr<Mixer>& mixer);

}  // namespace plat
