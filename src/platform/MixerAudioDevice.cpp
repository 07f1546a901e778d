/*
 * Passes buffer and listener creation on to the software mixer's factories, giving them the one
 * mixer the device shares with what they create. The cooperative level is only range-checked;
 * neither it nor the window is kept.
 */
#include "platform/MixerAudioDevice.h"

#include "platform/MixerBuffer.h"
#include "platform/MixerListener.h"

namespace plat {

AudioResult MixerAudioDevice::SetCooperativeLevel(HWND, uint32_t level) {
    return level >= DSSCL_NORMAL && level <= DSSCL_EXCLUSIVE ? DS_OK : DSERR_INVALIDPARAM;
}

AudioResult MixerAudioDevice::CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer) {
    return CreateMixerBuffer(mixer, desc, buffer);
}

AudioResult MixerAudioDevice::DuplicateSoundBuffer(AudioBuffer& original, std::unique_ptr<AudioBuffer>& copy) {
    return DuplicateMixerBuffer(mixer, original, copy);
}

AudioResult MixerAudioDevice::CreateListener(std::unique_ptr<AudioListener>& listener) {
    listener = CreateMixerListener(mixer);
    return DS_OK;
}

}  // namespace plat
