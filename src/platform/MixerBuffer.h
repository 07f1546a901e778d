// Sound buffers that play through the software mixer, as DirectSound's secondary buffers
// behave (see platform/Audio.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/AudioMixer.h"

namespace plat {

// Largest buffer the mixer accepts (DirectSound's limit), so no request allocates without bound.
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// A new buffer of that description on mixer; DSERR_INVALIDPARAM for a primary buffer or a
// format or size the mixer cannot play.
AudioResult CreateMixerBuffer(const std::shared_ptr<Mixer>& mixer, const BufferDesc& desc,
                              std::unique_ptr<AudioBuffer>& buffer);
// A buffer sharing original's samples (which must be a mixer buffer), stopped at the start.
AudioResult DuplicateMixerBuffer(const std::shared_ptr<Mixer>& mixer, AudioBuffer& original,
                                 std::unique_ptr<AudioBuffer>& copy);

}  // namespace plat
