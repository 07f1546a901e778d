// The sound service the sound fuzz targets drive: on the headless device with 4 channels,
// made on first use and kept until exit like the process-wide one.
#pragma once

#include "platform/Platform.h"
#include "sound/CSoundSystem.h"

inline CSoundSystem& FuzzSoundService() {
    static CSoundSystem* sound = [] {
        plat::SelectBackend("headless");
        auto* s = new CSoundSystem();
        s->Initialize(nullptr, 0, 4);
        return s;
    }();
    return *sound;
}
