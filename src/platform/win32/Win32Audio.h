// DirectSound as the audio device of the Win32 backend.
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace plat::win32 {

// Loads "dsound.dll" at run time and opens the default device; DSERR_NODRIVER when the
// library or a device is missing, so the program runs silent.
AudioResult CreateDirectSoundDevice(std::unique_ptr<AudioDevice>& device);

}  // namespace plat::win32
