/*
 * Hands device creation to whichever backend is active, returning its result unchanged.
 */
#include "platform/Audio.h"

#include "platform/Backend.h"

namespace plat {

AudioResult CreateAudioDevice(std::unique_ptr<AudioDevice>& device) {
    return ActiveBackend().createAudioDevice(device);
}

}  // namespace plat
