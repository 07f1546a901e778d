// SDL audio: the mixer fills the device's buffer from SDL's callback thread.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/Diagnostics.h"
#include "platform/MixerAudioDevice.h"
#include "platform/sdl/SdlApi.h"

// ALSA's error handler type (alsa/error.h), declared here so that the game need not link ALSA:
// the library is reached only when SDL has loaded it.
extern "C" {
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);
static void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

namespace plat::sdl {
namespace {

constexpr int kCallbackFrames = 1024;  // about 23 ms per callback
constexpr const char* kAlsaLibrary = "libasound.so.2";

// ALSA writes its errors to stderr itself: on a machine without a sound card, opening the
// device prints eight lines of them. While the device is opened they are dropped (the reason
// reaches the log through SDL's error text); afterwards ALSA's own handler is back. Only an
// ALSA that SDL already loaded is touched.
class QuietAlsa {
public:
    QuietAlsa() {
        library = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library) setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(DropAlsaError);
    }
    ~QuietAlsa() {
        if (setHandler) setHandler(nullptr);
        if (library) dlclose(library);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library = nullptr;
    AlsaSetErrorHandler setHandler = nullptr;
};

// SDL gives the length in bytes, while Mix takes frames of kMixChannels 16-bit samples: with two
// channels, 4096 bytes are 1024 frames.
void FillCallback(void* userdata, Uint8* stream, int length) {
    static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / (kMixChannels * 2));
}

class SdlAudioDevice : public MixerAudioDevice {
public:
    SdlAudioDevice(std::shared_ptr<Mixer> mixer, SDL_AudioDeviceID id) : MixerAudioDevice(std::move(mixer)), id(id) {
        SDL_PauseAudioDevice(id, 0);
    }
    ~SdlAudioDevice() override {
        // Returns once the callback has finished; buffers still alive keep the mixer.
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    SDL_AudioDeviceID id;
};

}  // namespace

AudioResult CreateSdlAudioDevice(std::unique_ptr<AudioDevice>& device) {
    device.reset();
    std::string unavailable;
    if (!sdl::LoadSdl(unavailable)) {
        ReportInfo("SDL audio: %s; the game runs silent", unavailable.c_str());
        return DSERR_NODRIVER;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportInfo("SDL audio: no sound output (%s); the game runs silent", SDL_GetError());
        return DSERR_NODRIVER;
    }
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
    SDL_AudioDeviceID id;
    {
        QuietAlsa quiet;
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (id == 0) {
        const std::string reason = SDL_GetError();
        // A driver that lists no output device at all has none: the game runs without sound
        // (as with no driver). One that lists devices but cannot open them finds them busy.
        const bool none = SDL_GetNumAudioDevices(0) == 0;
        ReportInfo("SDL audio: %s (%s); the game runs silent",
                   none ? "no sound output device" : "the sound device is busy", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return none ? DSERR_NODRIVER : DSERR_ALLOCATED;
    }
    device = std::make_unique<SdlAudioDevice>(std::move(mixer), id);
    return DS_OK;
}

}  // namespace plat::sdl
