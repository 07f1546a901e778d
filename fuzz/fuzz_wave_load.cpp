// The three wave loaders (file, stream, resource block) over arbitrary bytes. A loaded
// sound is also played for a moment, so the mixer reads what the loader accepted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSoundService.h"
#include "ScratchFile.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessControls.h"
#include "sound/CSoundSystem.h"
#include "text/Stream.h"

namespace {

// Removed with its folder when the process exits (a static's destructor).
const std::string& ScratchPath() {
    static const ScratchFile scratch("sound.wav");
    return scratch.Path();
}

void PlayBriefly(CSoundSystem& sound, int id) {
    if (!id) return;
    sound.PlayChannel(id, 0, 0, 80, 30, 0, true);
    plat::headless::AdvanceClock(3);
    sound.StopAll();
    sound.UnloadSound(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSoundSystem& sound = FuzzSoundService();

    MemoryStream stream;
    stream.OpenMemory(data, size, kStreamRead);
    PlayBriefly(sound, sound.LoadWaveStream(stream, false, 1));

    PlayBriefly(sound, sound.LoadWaveMemory(data, size, 1));

    if (std::FILE* f = std::fopen(ScratchPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        PlayBriefly(sound, sound.LoadWave(ScratchPath().c_str(), true, 2));
    }
    return 0;
}
