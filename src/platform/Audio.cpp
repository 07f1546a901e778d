#include "platform/Audio.h"

#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/sdl/SdlAudio.h"

namespace plat {

AudioResult CreateAudioDevice(std::unique_ptr<AudioDevice>& device) {
    if (CurrentBackend() == BackendKind::Sdl) return sdl::CreateSdlAudioDevice(device);
    return headless::CreateHeadlessAudioDevice(device);
}

}  // namespace plat
