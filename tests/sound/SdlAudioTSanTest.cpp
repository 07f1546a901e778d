// The SDL device's mixer runs on SDL's callback thread while this thread works the buffers.
// Built with ThreadSanitizer by the tsan preset (which runs only tests named *TSan*); the
// test itself needs no sanitizer to pass. SDL_AUDIODRIVER=dummy is set by the test runner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "AudioTestUtil.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "sound/CSoundSystem.h"

using namespace audiotest;

namespace {

class SdlAudioTSan : public ::testing::Test {
protected:
    void SetUp() override { plat::SelectBackend("sdl"); }
    void TearDown() override { plat::SelectBackend("headless"); }
};

// Until the callback thread has moved the looping buffer's cursor this many times, or a
// generous limit of wall time passes (which only a broken device would reach).
constexpr int kCursorMovesWanted = 20;
constexpr auto kLimit = std::chrono::seconds(20);

TEST_F(SdlAudioTSan, BufferOperationsRaceTheCallbackSafely) {
    std::unique_ptr<plat::AudioDevice> device;
    plat::AudioResult result = plat::CreateAudioDevice(device);
    if (result != plat::DS_OK) GTEST_SKIP() << "no SDL audio device (result " << std::hex << result << ")";

    auto tone =
        MakeBuffer(*device, 2, 16, 22050, 2205, [](uint32_t i, int c) { return (i % 50) / 100.0f * (c ? -1 : 1); });
    auto stream = MakeBuffer(
        *device, 1, 8, 11025, 1024, [](uint32_t, int) { return 0.0f; }, 0x41E0);
    ASSERT_TRUE(tone && stream);
    plat::AudioSignal passed;
    plat::NotifyPosition positions[] = {{512, &passed}};
    ASSERT_EQ(stream->SetNotificationPositions(positions, 1), plat::DS_OK);
    ASSERT_EQ(stream->Play(plat::DSBPLAY_LOOPING), plat::DS_OK);
    tone->Play(plat::DSBPLAY_LOOPING);

    int moves = 0;
    uint32_t last = 0;
    auto start = std::chrono::steady_clock::now();
    for (uint32_t round = 0; moves < kCursorMovesWanted && std::chrono::steady_clock::now() - start < kLimit; ++round) {
        uint32_t play = 0, write = 0;
        stream->GetCurrentPosition(&play, &write);
        if (play != last) ++moves;
        last = play;
        // Refill the half the cursor is not in, as a streaming player would.
        void *r1 = nullptr, *r2 = nullptr;
        uint32_t l1 = 0, l2 = 0;
        if (stream->Lock(play < 512 ? 512 : 0, 512, &r1, &l1, &r2, &l2, 0) == plat::DS_OK) {
            std::memset(r1, int(0x80 + round % 16), l1);
            stream->Unlock(r1, l1, r2, l2);
        }
        tone->SetVolume(-int32_t(round % 2000));
        tone->SetPan(int32_t(round % 2001) - 1000);
        tone->SetFrequency(11025 + round % 22050);
        std::unique_ptr<plat::AudioBuffer> copy;
        device->DuplicateSoundBuffer(*tone, copy);
        copy->Play(0);
        uint32_t status = 0;
        copy->GetStatus(status);
        if (round % 7 == 0) tone->Stop(), tone->Play(plat::DSBPLAY_LOOPING);
        passed.Take();
    }
    EXPECT_GE(moves, kCursorMovesWanted) << "the callback thread never ran";
    device.reset();  // buffers outlive the device safely
    tone->Stop();
}

TEST_F(SdlAudioTSan, SoundServicePlaysWhileTheCallbackMixes) {
    CSoundSystem sound;
    ASSERT_TRUE(sound.Initialize(nullptr, 0, 8));
    std::vector<int16_t> samples(4410);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 100) * 300 - 15000);
    int id = sound.CreateSound(1, 44100, 2, 16, samples.data(), int(samples.size() * 2), false, 1);
    // Without an output (no driver, or busy) the service starts but makes no sounds.
    if (id == 0) GTEST_SKIP() << "no SDL audio device";
    ASSERT_TRUE(sound.Loop(id));
    int moves = 0, last = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; moves < kCursorMovesWanted && std::chrono::steady_clock::now() - start < kLimit; ++round) {
        int position = sound.ChannelPos(0);
        if (position != last) ++moves;
        last = position;
        sound.Play(id);
        sound.SetChannelVolume(1 + round % 7, round % 100);
        sound.SetMasterVolume(round % 101, kSoundCategoryAll);
        if (round % 50 == 0) sound.StopAll(), sound.Loop(id);
    }
    EXPECT_GE(moves, kCursorMovesWanted);
    EXPECT_TRUE(sound.Release());
}

}  // namespace
