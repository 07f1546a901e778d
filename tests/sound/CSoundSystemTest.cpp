// Channels, volumes and the sound's own buffer, on the headless device.
#include <gtest/gtest.h>

#include "SoundFixture.h"

using namespace audiotest;

namespace {

// The expected values follow 1000 * log2(percent / 100), rounded, so each halving costs 10 dB: 50
// gives -1000 and 25 gives -2000. Zero has no logarithm and maps to the floor of -10000;
// percentages outside 0..100 behave like the nearest end.
TEST(SoundVolumeTableTest, PercentMapsToHundredthsOfADecibel) {
    struct Case {
        int percent, attenuation;
    } cases[] = {{0, -10000}, {1, -6644}, {10, -3322}, {25, -2000}, {50, -1000},
                 {99, -14},   {100, 0},   {150, 0},    {-3, -10000}};
    for (const Case& c : cases) EXPECT_EQ(CSoundSystem::VolumeToAttenuation(c.percent), c.attenuation) << c.percent;
}

using SoundSystemTest = SoundFixture;

TEST_F(SoundSystemTest, BusyChannelsRefuseAndReservedChannelsAreSkipped) {
    ASSERT_TRUE(Start());
    int id = MakeSine();
    // The first id is 1, since 0 is what a failed creation returns.
    ASSERT_EQ(id, 1);
    // Looping sounds never run out, so all sixteen channels stay busy for the rest of the test.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(sound.Loop(id)) << i;
    EXPECT_EQ(sound.FindFreeChannel(), -1);
    EXPECT_FALSE(sound.Play(id));
    EXPECT_TRUE(log.Contains("PlayInChannel No free channel found!\n"));

    sound.StopChannel(3);
    EXPECT_EQ(sound.FindFreeChannel(), 3);
    sound.ReserveChannel(3);
    EXPECT_EQ(sound.FindFreeChannel(), -1) << "an idle reserved channel is never chosen";
    EXPECT_FALSE(sound.Play(id));
    // The first call lifts the reservation and returns 1; the second finds nothing to lift and
    // returns 0.
    EXPECT_EQ(sound.FreeChannel(3), 1);
    EXPECT_EQ(sound.FreeChannel(3), 0);
    EXPECT_TRUE(sound.Play(id));
    // Channel 3 is the only one free, so Play has to land there.
    EXPECT_TRUE(sound.IsChannelPlaying(3));
}

TEST_F(SoundSystemTest, OneSoundOnFourChannelsKeepsFourSettings) {
    ASSERT_TRUE(Start());
    int id = MakeSine();
    const int volumes[] = {100, 70, 40, 10}, pans[] = {-100, -20, 30, 100};
    // Channel -1 leaves the choice to the system, which is expected to fill 0 to 3 in order; the
    // volumes read back below depend on that.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(sound.PlayChannel(id, -1, 0, volumes[i], pans[i], 0, true));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(sound.IsChannelPlaying(i));
        EXPECT_EQ(sound.ChannelVolume(i), volumes[i]);
    }
    EXPECT_EQ(sound.FindFreeChannel(), 4);
    EXPECT_TRUE(sound.IsSoundPlaying(id));
    // One call by sound id has to be enough, although four channels are playing it.
    EXPECT_TRUE(sound.StopSound(id));
    EXPECT_FALSE(sound.IsSoundPlaying(id));
}

TEST_F(SoundSystemTest, ChannelVolumeIsScaledByTheMasterOfItsCategory) {
    std::string path = TempPath(".wav");
    // The device takes the capture path when Start creates it, so the path is set before and
    // cleared after.
    plat::headless::SetAudioCapture(path);
    ASSERT_TRUE(Start());
    plat::headless::SetAudioCapture("");
    int id = MakeSine(2200, 0.5f, kSoundCategoryEffects);
    // Master and channel volume multiply as percentages before the table lookup: 100 * 50 / 100 =
    // 50 gives -1000, and 50 * 50 / 100 = 25 gives -2000.
    ASSERT_TRUE(sound.SetMasterVolume(50, kSoundCategoryEffects));
    ASSERT_TRUE(sound.PlayChannel(id, 0, 0, 100, 0, 0, true));
    plat::headless::AdvanceClock(200);
    ASSERT_TRUE(sound.SetChannelVolume(0, 50));  // entry 25: -2000, a tenth of the amplitude
    plat::headless::AdvanceClock(200);
    // Releasing the system closes the capture, so this must come before the file is read.
    sound.Release();
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::remove(path.c_str());
    // Each advance of 200 ms gives 8820 frames at 44100 Hz; two make 17640 frames of four bytes
    // behind the header.
    ASSERT_EQ(bytes.size(), 44u + 17640u * 4);
    std::vector<float> left;
    // The shift binds tighter than the or, joining low and high byte; the step of four skips the
    // right channel.
    for (size_t i = 44; i < bytes.size(); i += 4) left.push_back(int16_t(bytes[i] | bytes[i + 1] << 8) / 32768.0f);
    // The volume changed exactly halfway, at frame 8820, so each half has one constant level. A
    // sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, which the checks divide out
    // to leave the gain: 0.316, then 0.1.
    float before = Rms(left, 0, 8820), after = Rms(left, 8820, 17640);
    EXPECT_NEAR(before / (0.5f / std::sqrt(2.0f)), std::pow(10.0f, -0.5f), 0.003f)
        << "master 50 alone: entry 50, -1000";
    EXPECT_NEAR(after / (0.5f / std::sqrt(2.0f)), 0.1f, 0.002f);
    EXPECT_EQ(sound.ChannelVolume(0), 0) << "released";
}

TEST_F(SoundSystemTest, MasterVolumeRefusesAbove100AndAddressesCategories) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(sound.SetMasterVolume(101, kSoundCategoryEffects));
    // A refused value leaves the old one in place, here the initial 100.
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryEffects), 100);
    EXPECT_TRUE(sound.SetMasterVolume(30, kSoundCategoryMusic));
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryEffects), 100);
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryMusic), 30);
    // Setting all categories overwrites the differing 100 and 30 with 60.
    EXPECT_TRUE(sound.SetMasterVolume(60, kSoundCategoryAll));
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryEffects), 60);
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryMusic), 60);
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryAll), 60);
    // An unknown category reads as 0, which a caller cannot tell from a muted one.
    EXPECT_EQ(sound.MasterVolume(7), 0);
}

TEST_F(SoundSystemTest, FrequencyZeroPlaysAtTheSampleRate) {
    ASSERT_TRUE(Start());
    int id = MakeSine();
    ASSERT_TRUE(sound.PlayChannel(id, 2, 0, 100, 0, 0, false));
    EXPECT_EQ(sound.ChannelFrequency(2), 22050);
    EXPECT_EQ(sound.ChannelDefaultFrequency(2), 22050);
    // Changing the sound's frequency also reaches the channel already playing it, while the
    // default keeps the rate of the samples.
    EXPECT_TRUE(sound.SetSoundFrequency(id, 30000));
    EXPECT_EQ(sound.ChannelFrequency(2), 30000);
    EXPECT_EQ(sound.SoundFrequency(id), 30000);
    EXPECT_EQ(sound.SoundDefaultFrequency(id), 22050);
}

TEST_F(SoundSystemTest, NoDriverStartsButPlaysNothing) {
    // Counted before Start, so the checks do not depend on names registered elsewhere.
    size_t names = queue.RegisteredCount();
    // A missing driver does not make Start fail; only IsAvailable tells the caller that there is
    // no sound.
    ASSERT_TRUE(Start(plat::DSERR_NODRIVER));
    EXPECT_FALSE(sound.IsAvailable());
    EXPECT_EQ(MakeSine(), 0);
    EXPECT_FALSE(sound.Play(1));
    EXPECT_EQ(queue.RegisteredCount(), names + 5) << "the events exist even without a device";
    sound.Release();
    EXPECT_EQ(queue.RegisteredCount(), names);
}

TEST_F(SoundSystemTest, BusyDeviceIsAvailableButRefusesEverything) {
    ASSERT_TRUE(Start(plat::DSERR_ALLOCATED));
    // Unlike the missing driver, a device in use elsewhere counts as available, so callers must
    // still handle each refusal.
    EXPECT_TRUE(sound.IsAvailable());
    EXPECT_EQ(MakeSine(), 0);
    std::string wave = std::string(VELKOR_SOURCE_DIR) + "/data/shave.wav";
    EXPECT_EQ(sound.LoadWave(wave.c_str(), false, 1), 0);
    EXPECT_FALSE(sound.Play(1));
    EXPECT_FALSE(sound.StopAll());
    // Master volumes can be set even without a usable device.
    EXPECT_TRUE(sound.SetMasterVolume(20, 1));
}

TEST_F(SoundSystemTest, OperationsOnUnknownIdsAndChannelsRefuse) {
    ASSERT_TRUE(Start());
    int id = MakeSine();
    EXPECT_FALSE(sound.Play(id + 1));
    EXPECT_FALSE(sound.StopSound(id + 1));
    // Valid channels are 0 to 15, so 16 is the first one out of range.
    EXPECT_FALSE(sound.PlayChannel(id, 16, 0, 100, 0, 0, false));
    EXPECT_FALSE(sound.StopChannel(-2));
    EXPECT_FALSE(sound.SetChannelVolume(16, 50));
    // A position query has no error value: a bad channel reads 0, like one at its start.
    EXPECT_EQ(sound.ChannelPos(99), 0);
    EXPECT_FALSE(sound.UnloadSound(id + 1));

    EXPECT_FALSE(sound.SetChannelPos(16, 0));
    EXPECT_TRUE(log.Contains("CSoundSystem::SetChannelPos Channel out of bounds 16 >= 16\n"));
    // An idle channel within range returns true although nothing is moved; only the log tells the
    // difference.
    EXPECT_TRUE(sound.SetChannelPos(5, 0));
    EXPECT_TRUE(log.Contains("CSoundSystem::SetChannelPos No SoundBuffer\n"));
    sound.Release();
    EXPECT_FALSE(sound.SetChannelPos(0, 0));
    EXPECT_TRUE(log.Contains("CSoundSystem::SetChannelPos Not initialized\n"));
}

TEST_F(SoundSystemTest, ChannelKeepsPlayingAfterItsSoundIsUnloaded) {
    ASSERT_TRUE(Start());
    int id = MakeSine();
    ASSERT_TRUE(sound.Loop(id));
    ASSERT_TRUE(sound.UnloadSound(id));
    // Positions move only with the headless clock, so without this step ChannelPos would still be
    // 0.
    plat::headless::AdvanceClock(30);
    EXPECT_TRUE(sound.IsChannelPlaying(0));
    EXPECT_GT(sound.ChannelPos(0), 0);
    EXPECT_EQ(MakeSine(), id) << "the id is free again";
    EXPECT_TRUE(sound.Play(id));
    // Only loaded sounds count: the unloaded one is left out though channel 0 still plays it.
    EXPECT_EQ(sound.SoundCount(), 1);
}

TEST_F(SoundSystemTest, OwnBufferPausesAndResumesWhereItStopped) {
    ASSERT_TRUE(Start());
    int id = MakeSine(22050);
    ASSERT_TRUE(sound.PlaySound(id, -1, 0, -1, false));
    EXPECT_EQ(sound.SoundVolume(id), 100);
    // PlaySound uses the sound's own buffer and takes no channel, so IsSoundPlaying stays false
    // while it is heard.
    EXPECT_FALSE(sound.IsSoundPlaying(id)) << "only channels count";
    plat::headless::AdvanceClock(100);
    EXPECT_TRUE(sound.PauseSound(id));
    // Pausing twice is refused, as is resuming twice below.
    EXPECT_FALSE(sound.PauseSound(id));
    int position = sound.SoundPosition(id);
    // Positions are in bytes: 100 ms at 22050 Hz is 2205 frames of two bytes, 4410.
    EXPECT_EQ(position, 2205 * 2);
    plat::headless::AdvanceClock(100);
    EXPECT_EQ(sound.SoundPosition(id), position);
    EXPECT_TRUE(sound.ResumeSound(id));
    EXPECT_FALSE(sound.ResumeSound(id));
    plat::headless::AdvanceClock(100);
    // Only the two playing stretches count, 200 ms or 8820 bytes; the paused 100 ms add nothing.
    EXPECT_EQ(sound.SoundPosition(id), 2 * position);
    EXPECT_TRUE(sound.SetSoundVolume(id, 40));
    EXPECT_EQ(sound.SoundVolume(id), 40);
    EXPECT_TRUE(sound.SetSoundPosition(id, 100));
    EXPECT_EQ(sound.SoundPosition(id), 100);
}

TEST_F(SoundSystemTest, ThreeDNeedsAListenerAndA3DSound) {
    ASSERT_TRUE(Start());
    int flat = MakeSine();
    int spatial = MakeSine(2200, 0.5f, 1, true);
    EXPECT_FALSE(sound.SetListenerPosition(1, 2, 3)) << "no listener yet";
    ASSERT_TRUE(sound.CreateListener());
    EXPECT_TRUE(sound.SetListenerPosition(1, 2, 3));
    EXPECT_TRUE(sound.SetListener(0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0));
    // Parallel vectors leave the listener's roll undefined, so the pair is refused.
    EXPECT_FALSE(sound.SetListenerOrientation(0, 1, 0, 0, 1, 0)) << "front and top parallel";
    EXPECT_TRUE(sound.SetRolloffFactor(2.0f));
    // DirectSound limits the rolloff factor to 10.
    EXPECT_FALSE(sound.SetRolloffFactor(11.0f));
    EXPECT_TRUE(sound.SetDistanceFactor(0.5f));
    EXPECT_TRUE(sound.SetDopplerFactor(1.0f));
    EXPECT_FALSE(sound.SetSound3DPosition(flat, 1, 0, 0));
    EXPECT_TRUE(sound.SetSound3DPosition(spatial, 1, 0, 0));
    EXPECT_TRUE(sound.Play3D(spatial, 5, 0, 0, true));
    EXPECT_EQ(sound.SoundVolume(spatial), 100);
}

TEST_F(SoundSystemTest, RemovingTheTaskReleasesTheService) {
    ASSERT_TRUE(Start());
    ASSERT_NE(sound.Task(), nullptr);
    EXPECT_EQ(sound.Task()->priority, kSoundTaskPriority);
    EXPECT_FALSE(sound.Task()->autoDelete);
    MakeSine();
    // Called directly, as if the task had been taken out of its queue; it must have the effect of
    // Release, dropping the device and the loaded sound.
    sound.Task()->OnRemoved();
    EXPECT_FALSE(sound.IsAvailable());
    EXPECT_EQ(sound.SoundCount(), 0);
}

}  // namespace
