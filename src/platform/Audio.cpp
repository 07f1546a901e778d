/*
 * Opens the native audio device compiled for this platform when its backend is current, otherwise
 * a headless one.
 */
#include "platform/Audio.h"

#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#ifdef _WIN32
#include "platform/win32/Win32Audio.h"
#else
#include "platform/sdl/SdlAudio.h"
#endif

namespace plat {

AudioResult CreateAudioDevice(std::unique_ptr<AudioDevice>& device) {
#ifdef _WIN32
    if (CurrentBackend() == BackendKind::Win32) return win32::CreateDirectSoundDevice(device);
#else
    if (CurrentBackend() == BackendKind::Sdl) return sdl::CreateSdlAudioDevice(device);
#endif
    // Any other backend kind ends up here rather than failing.
    return headless::CreateHeadlessAudioDevice(device);
}

}  // namespace plat
