// A sound service on the headless device, with its own event queue and environment, and the
// log lines it writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestUtil.h"
#include "core/Service.h"
#include "events/CEventQueue.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessControls.h"
#include "sound/CSoundSystem.h"
#include "support/LogCapture.h"

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SelectBackend("headless");
        plat::headless::SetAudioOutcome(plat::DS_OK);
        plat::headless::SetAudioCapture("");
        environment.SetService("GlobalQueue", &queue);
    }
    void TearDown() override {
        sound.Release();
        plat::headless::SetAudioOutcome(plat::DS_OK);
        environment.RemoveService("GlobalQueue");
    }

    // The outcome applies to Initialize alone. The device is back at DS_OK before the test goes
    // on, so later calls do not inherit a refusal.
    bool Start(plat::AudioResult outcome = plat::DS_OK) {
        plat::headless::SetAudioOutcome(outcome);
        bool ok = sound.Initialize(&environment, 1, 16);
        plat::headless::SetAudioOutcome(plat::DS_OK);
        return ok;
    }

    // A looping-friendly 22,050 Hz mono 16-bit sine of 441 Hz, frames long, at amplitude.
    int MakeSine(uint32_t frames = 2200, float amplitude = 0.5f, int category = 1, bool use3D = false) {
        std::vector<int16_t> samples(frames);
        // One period is 50 samples (22050 / 441), so the default 2200 frames hold 44 whole periods
        // and the end joins the start.
        for (uint32_t i = 0; i < frames; ++i)
            samples[i] = int16_t(std::lround(amplitude * 32767.0f * std::sin(2 * 3.14159265f * float(i) / 50.0f)));
        return sound.CreateSound(1, 22050, 2, 16, samples.data(), int(frames * 2), use3D, category);
    }

    LogCapture log;  // what the test makes the sound system log
    IEnvironment environment;
    CEventQueue queue;
    CSoundSystem sound;
};
