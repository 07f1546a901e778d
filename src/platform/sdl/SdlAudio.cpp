// SDL audio: the mixer fills the device's buffer from SDL's callback thread.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include "platform/AudioMixer.h"

namespace plat::sdl {
namespace {

constexpr int kCallbackFrames = 1024;  // about 23 ms per callback

// SDL gives the length in bytes, while Mix takes frames of kMixChannels 16-bit samples: with two
// channels, 4096 bytes are 1024 frames.
void FillCallback(void* userdata, Uint8* stream, int length) {
    static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / (kMixChannels * 2));
}

// Owns the open SDL device and one reference to the audio subsystem, both taken by
// CreateSdlAudioDevice. SDL opens devices paused, so the constructor starts playback.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(std::shared_ptr<Mixer> mixer, SDL_AudioDeviceID id) : mixer(std::move(mixer)), id(id) {
        SDL_PauseAudioDevice(id, 0);
    }
    ~SdlAudioDevice() override {
        // Returns once the callback has finished; buffers still alive keep the mixer.
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The level is only checked against the accepted range; nothing is stored.
    AudioResult SetCooperativeLevel(HWND, uint32_t level) override {
        return level >= DSSCL_NORMAL && level <= DSSCL_EXCLUSIVE ? DS_OK : DSERR_INVALIDPARAM;
    }
    AudioResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer) override {
        return CreateMixerBuffer(mixer, desc, buffer);
    }
    AudioResult DuplicateSoundBuffer(AudioBuffer& original, std::unique_ptr<AudioBuffer>& copy) override {
        return DuplicateMixerBuffer(mixer, original, copy);
    }
    AudioResult CreateListener(std::unique_ptr<AudioListener>& listener) override {
        listener = CreateMixerListener(mixer);
        return DS_OK;
    }

private:
    // SDL's callback holds just a raw pointer to this mixer. Members are destroyed after the
    // destructor's body, so this reference lasts until the device is closed.
    std::shared_ptr<Mixer> mixer;
    SDL_AudioDeviceID id;
};

}  // namespace

AudioResult CreateSdlAudioDevice(std::unique_ptr<AudioDevice>& device) {
    device.reset();
    std::string unavailable;
    // The order matters: without the library, the SDL call would go through Sdl() and abort the
    // process instead of returning an error.
    if (!sdl::LoadSdl(unavailable) || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return DSERR_NODRIVER;
    auto mixer = std::make_shared<Mixer>();
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = kCallbackFrames;
    want.callback = FillCallback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        // Balances the init above, as no device object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return DSERR_ALLOCATED;
    }
    device = std::make_unique<SdlAudioDevice>(std::move(mixer), id);
    return DS_OK;
}

}  // namespace plat::sdl
