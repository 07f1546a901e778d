#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessControls.h"

using namespace plat;

namespace {

constexpr uint32_t kRate = 44100, kLoopFrames = 4410;  // a tenth of a second, 8-bit mono

std::unique_ptr<AudioBuffer> LoopingBuffer(AudioDevice& device) {
    BufferDesc desc;
    desc.format.samplesPerSec = kRate;
    desc.format.avgBytesPerSec = kRate;
    desc.bytes = kLoopFrames;
    std::unique_ptr<AudioBuffer> buffer;
    EXPECT_EQ(device.CreateSoundBuffer(desc, buffer), DS_OK);
    if (buffer) {
        EXPECT_EQ(buffer->Play(DSBPLAY_LOOPING), DS_OK);
    }
    return buffer;
}

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SelectBackend("headless");
        headless::SetClock(0);
        headless::SetAudioOutcome(DS_OK);
    }
    void TearDown() override {
        headless::SetAudioCapture("");
        headless::SetAudioCaptureLimit(0xFFFFFFFFull - 36);
    }
};

// Without a capture the end of a long run is heard by nobody: the device does not spend its
// last moment mixing it (a long virtual run took a minute to end).
TEST_F(HeadlessAudioTest, DeviceWithoutCaptureMixesNothingAtItsEnd) {
    headless::SetAudioCapture("");
    std::unique_ptr<AudioDevice> device;
    ASSERT_EQ(CreateAudioDevice(device), DS_OK);
    std::unique_ptr<AudioBuffer> buffer = LoopingBuffer(*device);
    ASSERT_TRUE(buffer);
    uint32_t before = 0, after = 0, write = 0;
    headless::AdvanceClock(30);
    ASSERT_EQ(buffer->GetCurrentPosition(&before, &write), DS_OK);
    headless::AdvanceClock(70'050);  // 50 ms past a whole number of loops
    device.reset();
    ASSERT_EQ(buffer->GetCurrentPosition(&after, &write), DS_OK);
    EXPECT_EQ(after, before);
}

// A capture that cannot be written in full says why; a good one says nothing.
TEST_F(HeadlessAudioTest, CaptureFailuresAreReported) {
    const std::string good = std::string(VELKOR_BINARY_DIR) + "/HeadlessAudioTest.capture.wav";
    struct Case {
        const char* what;
        std::string path;
        uint64_t limit;
        const char* error;  // a part of the reason, "" for none
    } cases[] = {
        {"written", good, 0xFFFFFFFFull - 36, ""},
        {"folder missing", std::string(VELKOR_BINARY_DIR) + "/no-such-folder/capture.wav", 0xFFFFFFFFull - 36,
         "cannot create the file"},
        {"longer than a file holds", good, 1000, "longer than a WAV file can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::SetAudioCaptureLimit(c.limit);
        headless::SetAudioCapture(c.path);
        std::unique_ptr<AudioDevice> device;
        ASSERT_EQ(CreateAudioDevice(device), DS_OK);
        std::unique_ptr<AudioBuffer> buffer = LoopingBuffer(*device);
        headless::AdvanceClock(100);
        device.reset();
        buffer.reset();
        const std::string& error = headless::AudioCaptureError();
        if (*c.error == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        headless::SetAudioCapture("");
    }
    std::remove(good.c_str());
}

}  // namespace
