// The mixer's wide inner loop against its portable one: the same voices mixed both ways must
// give the same output samples and leave every voice at the same position.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

struct Layout {
    int bits, channels;
};

// Playback rates: the slowest, below, at and just around the output rate, above it, and the
// fastest; odd steps put the ends of runs and of eight-frame groups at every offset.
constexpr uint32_t kFrequencies[] = {100, 8000, 11025, 22050, 32001, 44099, 44100, 44101, 48000, 96017, 200000};

// Buffer lengths in frames and where the voice starts (32.32 frames): the shortest buffers,
// whose last frames the wide loop must leave to the portable one, and starts on and just
// before the last frames.
struct Placement {
    uint32_t frames;
    uint64_t position;
};
constexpr uint64_t kFrame = uint64_t(1) << 32;
constexpr Placement kPlacements[] = {
    {1, 0},
    {2, kFrame / 2},
    {3, 0},
    {4, 0},
    {5, 1},
    {9, 2 * kFrame + 12345},
    {37, 0},
    {1000, 0},
    {1000, 996 * kFrame + 0xFFFFFFFF},
    {1000, 997 * kFrame},
    {1000, 998 * kFrame + kFrame / 3},
    {1000, 999 * kFrame + 7},
    {4099, 4096 * kFrame - 1},
};

// Gains of the voices mixed together (Q15): full and centred, the pan extremes, silence, odd
// values, and one pair loud enough that the sum clamps.
constexpr int32_t kGains[][2] = {
    {1 << plat::kGainBits, 1 << plat::kGainBits},
    {1 << plat::kGainBits, 0},
    {0, 1 << plat::kGainBits},
    {0, 0},
    {12345, 321},
    {1, 32767},
    {1 << plat::kGainBits, 1 << plat::kGainBits},
};

// Random sample bytes with the extremes of both depths mixed in.
std::shared_ptr<std::vector<uint8_t>> Samples(size_t bytes, std::mt19937& random) {
    auto samples = std::make_shared<std::vector<uint8_t>>(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        uint32_t pick = random() % 8;
        (*samples)[i] = pick == 0 ? 0x00 : pick == 1 ? 0xFF : pick == 2 ? 0x80 : pick == 3 ? 0x7F : uint8_t(random());
    }
    return samples;
}

// The voices of one case, set up the same for each way.
std::vector<plat::Voice> Voices(const Layout& layout, const Placement& placement, uint32_t frequency, bool looping,
                                std::mt19937& random) {
    std::vector<plat::Voice> voices;
    for (const auto& gains : kGains) {
        plat::Voice voice;
        voice.format.channels = uint16_t(layout.channels);
        voice.format.bitsPerSample = uint16_t(layout.bits);
        voice.format.blockAlign = uint16_t(layout.channels * layout.bits / 8);
        voice.frames = placement.frames;
        voice.samples = Samples(size_t(placement.frames) * voice.format.blockAlign, random);
        voice.frequency = frequency;
        voice.playing = true;
        voice.looping = looping;
        voice.position = placement.position;
        voice.gainLeft = gains[0];
        voice.gainRight = gains[1];
        voices.push_back(voice);
    }
    return voices;
}

// Output of the voices mixed in blocks of the given lengths; leaves the voices where the mixer
// left them.
std::vector<int16_t> MixAll(std::vector<plat::Voice>& voices, plat::MixWay way, const std::vector<size_t>& blocks) {
    plat::Mixer mixer;
    mixer.SetWay(way);
    std::vector<int32_t> gains;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        for (plat::Voice& voice : voices) {
            int32_t left = voice.gainLeft, right = voice.gainRight;
            mixer.AddVoice(&voice);  // sets the gains from volume and pan: the case's are put back
            voice.gainLeft = left;
            voice.gainRight = right;
        }
    }
    std::vector<int16_t> out;
    for (size_t frames : blocks) {
        std::vector<int16_t> block(frames * plat::kMixChannels);
        mixer.Mix(block.data(), frames);
        out.insert(out.end(), block.begin(), block.end());
    }
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (plat::Voice& voice : voices) mixer.RemoveVoice(&voice);
    return out;
}

class MixWayTest : public ::testing::TestWithParam<Layout> {};

TEST_P(MixWayTest, WideLoopMatchesThePortableOne) {
    if (!plat::MixWayAvailable(plat::MixWay::Wide)) GTEST_SKIP() << "this processor has no wide loop";
    const Layout layout = GetParam();
    // Blocks of odd lengths, one longer than the mixer's chunk, so runs start and stop everywhere.
    const std::vector<size_t> blocks = {1, 7, 8, 9, 300, 700, 3};
    std::mt19937 random(uint32_t(layout.bits * 10 + layout.channels));
    for (const Placement& placement : kPlacements) {
        for (uint32_t frequency : kFrequencies) {
            for (bool looping : {true, false}) {
                SCOPED_TRACE("frames " + std::to_string(placement.frames) + " from " +
                             std::to_string(placement.position) + ", " + std::to_string(frequency) + " Hz" +
                             (looping ? ", looping" : ", one shot"));
                std::vector<plat::Voice> portable = Voices(layout, placement, frequency, looping, random);
                std::vector<plat::Voice> wide = portable;
                std::vector<int16_t> expected = MixAll(portable, plat::MixWay::Portable, blocks);
                std::vector<int16_t> actual = MixAll(wide, plat::MixWay::Wide, blocks);
                ASSERT_EQ(actual.size(), expected.size());
                size_t differ = 0;
                while (differ < expected.size() && actual[differ] == expected[differ]) ++differ;
                ASSERT_EQ(differ, expected.size())
                    << "first different sample at frame " << differ / 2 << (differ % 2 ? " right" : " left")
                    << ": portable " << expected[differ] << ", wide " << actual[differ];
                for (size_t v = 0; v < portable.size(); ++v) {
                    EXPECT_EQ(wide[v].position, portable[v].position) << "voice " << v;
                    EXPECT_EQ(wide[v].playing, portable[v].playing) << "voice " << v;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MixWayTest,
                         ::testing::Values(Layout{8, 1}, Layout{8, 2}, Layout{16, 1}, Layout{16, 2}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::to_string(info.param.bits) + "Bit" +
                                    (info.param.channels == 2 ? "Stereo" : "Mono");
                         });

}  // namespace
