// The console's sound and display commands on an application with a display and loaded
// sounds, heard through the capturing audio device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RecordingApp.h"
#include "platform/Audio.h"
#include "platform/headless/HeadlessControls.h"
#include "sound/AudioTestUtil.h"
#include "sound/CSoundSystem.h"

using namespace audiotest;

namespace {

// The output frame at ms milliseconds.
size_t Frame(int ms) { return size_t(ms) * plat::kMixRate / 1000; }

class ConsoleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessPlatform();
        AppTimer();  // its first call sleeps a millisecond, which would shift the capture
        path = TempPath(".capture.wav");
        plat::headless::SetAudioOutcome(plat::DS_OK);
        plat::headless::SetAudioCapture(path);
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
        plat::headless::SetAudioCapture("");
        ASSERT_TRUE(GetSoundSystem().IsAvailable());
        quiet = Constant(4096);
        loud = Constant(8192);
    }
    void TearDown() override {
        app.CloseDisplay();
        std::remove(path.c_str());
        ResetHeadlessPlatform();
    }

    // 100 ms of 22,050 Hz mono at a constant sample value.
    static int Constant(int16_t value) {
        std::vector<int16_t> samples(2205, value);
        return GetSoundSystem().CreateSound(1, 22050, 2, 16, samples.data(), int(samples.size() * 2), false, 1);
    }
    // Runs the lines, then lets ms of sound go by.
    void Type(std::vector<std::string> lines, int ms) {
        for (const std::string& line : lines) app.Execute(line);
        plat::headless::AdvanceClock(uint32_t(ms));
        played.push_back(ms);
    }
    // The average left sample of each stretch Type let go by, without its first and last
    // millisecond, in sample units (32768 is full scale).
    std::vector<int> Heard() {
        app.CloseDisplay();  // releases the sound service, which completes the capture
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        std::vector<int> levels;
        int start = 0;  // ms
        for (int ms : played) {
            double sum = 0;
            size_t from = Frame(start + 1), to = Frame(start + ms - 1);
            for (size_t frame = from; frame < to && 44 + frame * 4 + 1 < bytes.size(); ++frame)
                sum += int16_t(bytes[44 + frame * 4] | bytes[45 + frame * 4] << 8);
            levels.push_back(int(std::lround(sum / double(to - from))));
            start += ms;
        }
        return levels;
    }

    RecordingApp app;
    std::string path;
    int quiet = 0, loud = 0;
    std::vector<int> played;  // ms per stretch
};

TEST_F(ConsoleCommandTest, PlayLoopAndStopDriveLoadedSounds) {
    ASSERT_NE(quiet, 0);
    ASSERT_NE(loud, 0);
    const std::string q = std::to_string(quiet), l = std::to_string(loud);
    Type({"play " + l}, 100);
    EXPECT_FALSE(GetSoundSystem().IsSoundPlaying(loud)) << "played once";
    Type({}, 100);
    Type({"loop " + q}, 300);
    EXPECT_TRUE(GetSoundSystem().IsSoundPlaying(quiet)) << "still looping after three lengths";
    Type({"stop " + l}, 100);
    Type({"stop " + q}, 100);
    EXPECT_FALSE(GetSoundSystem().IsSoundPlaying(quiet));
    Type({"loop " + q, "play " + l}, 100);
    Type({"stop"}, 100);
    EXPECT_FALSE(GetSoundSystem().IsSoundPlaying(quiet));
    Type({"play 99", "loop 99", "stop 99", "play x"}, 100);  // no such sound, no number
    EXPECT_EQ(Heard(), (std::vector<int>{8192, 0, 4096, 4096, 0, 4096 + 8192, 0, 0}));
}

TEST_F(ConsoleCommandTest, ToggleSwitchesTheDisplayWhileSoundsPlayOn) {
    app.Settings().SetInt("fs_resx", 640);
    app.Settings().SetInt("fs_resy", 480);
    Type({"loop " + std::to_string(quiet)}, 100);
    Type({"toggle"}, 100);
    EXPECT_TRUE(app.IsFullscreen());
    ASSERT_NE(app.GetPage(), nullptr);
    EXPECT_EQ(app.GetPage()->GetHeight(), 480);
    EXPECT_TRUE(GetSoundSystem().IsSoundPlaying(quiet));
    Type({"toggle"}, 100);
    EXPECT_FALSE(app.IsFullscreen());
    ASSERT_NE(app.GetPage(), nullptr);
    EXPECT_EQ(app.GetPage()->GetHeight(), 300);
    EXPECT_EQ(Heard(), (std::vector<int>{4096, 4096, 4096}));
}

}  // namespace
