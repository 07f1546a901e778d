// An audio device whose buffers and listener play through the software mixer: what the SDL
// and the headless backends share. A backend adds only how the mixer's output leaves it.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/AudioMixer.h"

namespace plat {

class MixerAudioDevice : public AudioDevice {
public:
    explicit MixerAudioDevice(std::shared_ptr<Mixer> mixer) : mixer(std::move(mixer)) {}

    AudioResult SetCooperativeLevel(HWND window, uint32_t level) override;
    AudioResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer) override;
    AudioResult DuplicateSoundBuffer(AudioBuffer& original, std::unique_ptr<AudioBuffer>& copy) override;
    AudioResult CreateListener(std::unique_ptr<AudioListener>& listener) override;

protected:
    std::shared_ptr<Mixer> mixer;
};

}  // namespace plat
