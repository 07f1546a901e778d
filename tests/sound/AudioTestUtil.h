// Helpers of the sound tests: a capturing headless device whose output the test reads back,
// and PCM buffers made from a formula.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessControls.h"

namespace audiotest {

// A file name under the build folder, unique per test so parallel runs do not collide.
inline std::string TempPath(const std::string& suffix) {
    // Works only while a test is running, fixture construction included; outside one GoogleTest
    // returns null here and the next line would dereference it.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests carry slashes in their names, which the file system would take for
    // folders that do not exist.
    for (char& c : name)
        if (c == '/') c = '_';
    return std::string(VELKOR_BINARY_DIR) + "/" + name + suffix;
}

// A file that cannot be opened gives the same empty vector as an empty file, so callers check the
// size.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
    return bytes;
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this function: the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Stereo output of a capturing device, as floats in -1..1.
struct Captured {
    // Both vectors grow in pairs, so the length of left stands for both.
    std::vector<float> left, right;
    size_t Frames() const { return left.size(); }
};

// A headless device that captures into a WAV file; Finish closes it and reads the samples.
class Capture {
public:
    // The outcome and the path must be set before the device is created, and the path is cleared
    // right after so that a later device does not capture into the same file. Nothing is asserted
    // here: the test checks result.
    Capture() {
        plat::SelectBackend("headless");
        path = TempPath(".capture.wav");
        plat::headless::SetAudioOutcome(plat::DS_OK);
        plat::headless::SetAudioCapture(path);
        result = plat::CreateAudioDevice(device);
        plat::headless::SetAudioCapture("");
    }
    ~Capture() { std::remove(path.c_str()); }

    Captured Finish() {
        // The device has to go first, so that the file is complete when it is read.
        device.reset();
        Captured out;
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        if (bytes.size() < 44) return out;
        // Samples start after the 44-byte header, four bytes to a stereo frame. An incomplete last
        // frame is dropped: 50 bytes give one frame and leave two bytes unread.
        for (size_t i = 44; i + 4 <= bytes.size(); i += 4) {
            int16_t l, r;
            std::memcpy(&l, &bytes[i], 2);
            std::memcpy(&r, &bytes[i + 2], 2);
            out.left.push_back(l / 32768.0f);
            out.right.push_back(r / 32768.0f);
        }
        return out;
    }

    std::string path;
    plat::AudioResult result = 0;
    std::unique_ptr<plat::AudioDevice> device;
};

// A buffer of frames frames whose channel c of frame i is value(i, c) in -1..1.
inline std::unique_ptr<plat::AudioBuffer> MakeBuffer(plat::AudioDevice& device, int channels, int bits, int rate,
                                                     uint32_t frames, const std::function<float(uint32_t, int)>& value,
                                                     uint32_t caps = 0x140E0) {
    plat::BufferDesc desc;
    desc.flags = caps;
    desc.format.channels = uint16_t(channels);
    desc.format.bitsPerSample = uint16_t(bits);
    desc.format.samplesPerSec = uint32_t(rate);
    desc.format.blockAlign = uint16_t(channels * bits / 8);
    desc.format.avgBytesPerSec = uint32_t(rate) * desc.format.blockAlign;
    desc.bytes = frames * desc.format.blockAlign;
    std::unique_ptr<plat::AudioBuffer> buffer;
    // Any refused step returns null, so tests check the pointer before using the buffer.
    if (device.CreateSoundBuffer(desc, buffer) != plat::DS_OK) return nullptr;
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t length1 = 0, length2 = 0;
    // The fill loop writes through region1 alone, relying on a lock of the whole buffer from
    // offset 0 coming back in one piece.
    if (buffer->Lock(0, desc.bytes, &region1, &length1, &region2, &length2, 0) != plat::DS_OK) return nullptr;
    auto* bytes = static_cast<uint8_t*>(region1);
    for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            float v = value(i, c);
            if (bits == 8) {
                // 8-bit PCM is unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
                bytes[i * channels + c] = uint8_t(std::lround(128.0f + v * 127.0f));
            } else {
                int16_t s = int16_t(std::lround(v * 32767.0f));
                // Channels are interleaved: frame 3, channel 1 of a stereo buffer lands at byte (3
                // * 2 + 1) * 2 = 14.
                std::memcpy(bytes + (size_t(i) * channels + c) * 2, &s, 2);
            }
        }
    }
    if (buffer->Unlock(region1, length1, region2, length2) != plat::DS_OK) return nullptr;
    return buffer;
}

// Covers from up to but not including to; the range must not be empty, or the division is 0 / 0,
// and must lie inside v.
inline float Rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
    return float(std::sqrt(sum / double(to - from)));
}

}  // namespace audiotest
