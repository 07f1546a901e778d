// The software mixer, heard through the capturing headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestUtil.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessControls.h"

using namespace audiotest;

namespace {

constexpr float kPi = 3.14159265358979f;
// One step of a 16-bit sample, on the scale where full amplitude is 1.
constexpr float kOneLsb = 1.0f / 32768.0f;

TEST(AudioMixerTest, LoopingBufferRepeatsWithoutASeam) {
    Capture capture;
    ASSERT_EQ(capture.result, plat::DS_OK);
    // 44 whole periods of 441 Hz at half the output rate: the loop joins exactly, and every
    // other output frame is interpolated, the one across the wrap included.
    auto sine = [](uint32_t i, int) { return 0.5f * std::sin(2 * kPi * float(i) / 100.0f); };
    // The period is 50 frames here and 100 in the reference, because the buffer plays at half the
    // output rate.
    auto buffer = MakeBuffer(*capture.device, 1, 16, 22050, 2200,
                             [](uint32_t i, int) { return 0.5f * std::sin(2 * kPi * float(i) / 50.0f); });
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->Play(plat::DSBPLAY_LOOPING), plat::DS_OK);
    uint32_t status = 0;
    buffer->GetStatus(status);
    EXPECT_EQ(status, plat::DSBSTATUS_PLAYING | plat::DSBSTATUS_LOOPING);
    // 250 ms are 11,025 output frames or about 5,512 source frames, so the 2,200-frame buffer
    // wraps twice.
    plat::headless::AdvanceClock(250);
    Captured out = capture.Finish();
    ASSERT_EQ(out.Frames(), 11025u);
    float worst = 0;
    for (size_t i = 0; i < out.Frames(); ++i) worst = std::max(worst, std::fabs(out.left[i] - sine(uint32_t(i), 0)));
    // Linear interpolation of 50 samples per period stays within 0.2 % of the amplitude.
    EXPECT_LT(worst, 0.0015f) << "the output must be the sine, wrap points included";
}

TEST(AudioMixerTest, VolumeMinus1000ScalesTheAmplitudeByRootOfATenth) {
    Capture capture;
    auto buffer = MakeBuffer(*capture.device, 1, 16, 44100, 4400,
                             [](uint32_t i, int) { return 0.8f * std::sin(2 * kPi * float(i) / 100.0f); });
    ASSERT_TRUE(buffer);
    buffer->Play(plat::DSBPLAY_LOOPING);
    plat::headless::AdvanceClock(500);
    // Volume counts in hundredths of a decibel: -1000 is -10 dB, an amplitude factor of 10^(-0.5),
    // about 0.316.
    ASSERT_EQ(buffer->SetVolume(-1000), plat::DS_OK);
    plat::headless::AdvanceClock(500);
    Captured out = capture.Finish();
    ASSERT_EQ(out.Frames(), 44100u);
    // The change falls after 500 ms, at output frame 22,050, which is where the two measured
    // ranges meet.
    float full = Rms(out.left, 0, 22050);
    float reduced = Rms(out.left, 22050, 44100);
    EXPECT_NEAR(reduced / full, std::pow(10.0f, -0.5f), 0.01f * std::pow(10.0f, -0.5f));
}

TEST(AudioMixerTest, Pan10000SilencesTheLeftChannel) {
    Capture capture;
    auto buffer = MakeBuffer(*capture.device, 1, 16, 44100, 4400,
                             [](uint32_t i, int) { return 0.5f * std::sin(2 * kPi * float(i) / 100.0f); });
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->SetPan(plat::DSBPAN_RIGHT), plat::DS_OK);
    buffer->Play(plat::DSBPLAY_LOOPING);
    plat::headless::AdvanceClock(100);
    Captured out = capture.Finish();
    ASSERT_GT(out.Frames(), 0u);
    // Exactly zero: the far pan position mutes the channel instead of only lowering it.
    EXPECT_EQ(Rms(out.left, 0, out.Frames()), 0.0f);
    // The other side keeps its level, neither raised nor lowered: a sine of amplitude 0.5 has an
    // RMS of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(Rms(out.right, 0, out.Frames()), 0.5f / std::sqrt(2.0f), 0.01f);
}

// Frames of output in which a one-shot sound of 22,050 frames at 44,100 Hz is heard.
size_t AudibleFrames(uint32_t frequency) {
    Capture capture;
    // The constant 0.5 has no zero crossings, so each non-zero output frame is one in which the
    // sound was playing.
    auto buffer = MakeBuffer(*capture.device, 1, 16, 44100, 22050, [](uint32_t, int) { return 0.5f; });
    // A failed setup counts as 0 audible frames, which the calling test's comparison with 22,050
    // turns into a failure.
    if (!buffer || buffer->SetFrequency(frequency) != plat::DS_OK) return 0;
    buffer->Play(0);
    // Twice the sound's length at its normal rate, so its end lies within the capture.
    plat::headless::AdvanceClock(1000);
    // Starts at a value other than the expected 0, so that GetStatus has to write the result.
    uint32_t status = 1;
    buffer->GetStatus(status);
    EXPECT_EQ(status, 0u) << "a one-shot sound stops at its end";
    Captured out = capture.Finish();
    return size_t(std::count_if(out.left.begin(), out.left.end(), [](float v) { return v != 0.0f; }));
}

TEST(AudioMixerTest, DoublingTheFrequencyHalvesTheDuration) {
    size_t normal = AudibleFrames(44100);
    size_t doubled = AudibleFrames(88200);
    EXPECT_EQ(normal, 22050u);
    // At twice the rate, 22,050 source frames fill 11,025 output frames; one frame more or less is
    // allowed at the end.
    EXPECT_NEAR(double(doubled), normal / 2.0, 1.0);
}

TEST(AudioMixerTest, ResamplingInterpolatesBetweenSamples) {
    Capture capture;
    // A ramp at 11,025 Hz played out at 44,100 Hz: the in-between frames lie on the ramp.
    auto buffer = MakeBuffer(*capture.device, 1, 16, 11025, 1000, [](uint32_t i, int) { return i / 1000.0f; });
    ASSERT_TRUE(buffer);
    buffer->Play(0);
    plat::headless::AdvanceClock(50);
    Captured out = capture.Finish();
    // Output frame i lies at source position i / 4. Frame 6 falls halfway between samples 1 and 2
    // and must be 0.0015. The 2,000 frames checked reach position 499.75, well before the ramp
    // ends at 1,000.
    for (size_t i = 0; i < 2000; ++i) ASSERT_NEAR(out.left[i], (i / 4.0f) / 1000.0f, 2 * kOneLsb) << i;
}

// How clean a sine comes out of the resampler: signal-to-noise ratio in dB of the left
// output against the ideal sine at the output's instants.
double ResampledSineSnr(int channels, int bits, double hz, uint32_t playbackRate) {
    Capture capture;
    const double rate = 22050, amplitude = 0.5;
    // One second of source material, of which the 250 ms played use about a quarter, so neither
    // the end nor a wrap enters the measurement.
    auto buffer = MakeBuffer(*capture.device, channels, bits, int(rate), 22050,
                             [&](uint32_t i, int) { return float(amplitude * std::sin(2 * M_PI * hz * i / rate)); });
    if (!buffer || buffer->SetFrequency(playbackRate) != plat::DS_OK) return 0;
    buffer->Play(0);
    plat::headless::AdvanceClock(250);
    Captured out = capture.Finish();
    // The stored samples are the sine scaled by 127/128 (8 bits) or 32767/32768 (16 bits).
    const double scale = bits == 8 ? 127.0 / 128.0 : 32767.0 / 32768.0;
    // Source frames per output frame, cut to 32 fractional bits. At an output rate of 44,100 Hz,
    // 22,050 gives exactly 0.5, while 23,017 gives a fraction that had to be cut.
    const double step = double((uint64_t(playbackRate) << 32) / plat::kMixRate) / 4294967296.0;
    double signal = 0, noise = 0;
    for (size_t k = 0; k < out.Frames(); ++k) {
        // The ideal is computed from the position k * step and not by adding up, so the reference
        // gathers no rounding error of its own.
        double ideal = scale * amplitude * std::sin(2 * M_PI * hz * (double(k) * step) / rate);
        signal += ideal * ideal;
        noise += (out.left[k] - ideal) * (out.left[k] - ideal);
    }
    // Both sums are squared amplitudes, that is power, hence the factor 10 and not 20.
    return 10 * std::log10(signal / noise);
}

TEST(AudioMixerTest, ResampledSineStaysClean) {
    // Floors: what the mixer measured while it still mixed in floating point, rounded down to
    // a hundredth of a decibel. Linear interpolation sets them, so they fall as the sine
    // nears the source's Nyquist frequency; 8-bit samples add their own quantization.
    struct Case {
        int channels, bits;
        double hz;
        uint32_t playbackRate;
        double minimumDb;  // measured in floating point
    } cases[] = {
        {1, 16, 441, 22050, 57.07},   // 57.0795
        {1, 16, 1000, 22050, 42.89},  // 42.8930
        {1, 16, 3000, 22050, 23.92},  // 23.9284
        {1, 16, 1000, 23017, 42.61},  // 42.6125: the output falls between the source's samples
        {2, 16, 1000, 22050, 42.89},  // 42.8930
        {1, 8, 1000, 22050, 40.33},   // 40.3396
    };
    for (const Case& c : cases)
        EXPECT_GE(ResampledSineSnr(c.channels, c.bits, c.hz, c.playbackRate), c.minimumDb)
            << c.channels << " channels, " << c.bits << " bits, " << c.hz << " Hz played at " << c.playbackRate
            << " Hz";
}

// For one channel only left is written, and it is expected on both outputs.
struct FormatCase {
    int channels, bits;
    float left, right;  // constant sample values written
    float expectLeft, expectRight;
};

// Gives each layout listed in the instantiation below a test of its own.
class AudioFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AudioFormatTest, PlaysEachPcmLayout) {
    const FormatCase& c = GetParam();
    Capture capture;
    auto buffer = MakeBuffer(*capture.device, c.channels, c.bits, 22050, 2205,
                             [&](uint32_t, int channel) { return channel == 0 ? c.left : c.right; });
    ASSERT_TRUE(buffer);
    buffer->Play(plat::DSBPLAY_LOOPING);
    // 20 ms are 882 output frames, and frame 400 lies well inside them.
    plat::headless::AdvanceClock(20);
    Captured out = capture.Finish();
    ASSERT_EQ(out.Frames(), 882u);
    // A step of an 8-bit sample is 1/128, far coarser than one of 16 bits, so those cases need the
    // wider margin.
    float tolerance = c.bits == 8 ? 1.0f / 128 : 2 * kOneLsb;
    EXPECT_NEAR(out.left[400], c.expectLeft, tolerance);
    EXPECT_NEAR(out.right[400], c.expectRight, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioFormatTest,
                         ::testing::Values(FormatCase{1, 8, 0.5f, 0, 0.5f, 0.5f},
                                           FormatCase{2, 8, 0.5f, -0.25f, 0.5f, -0.25f},
                                           FormatCase{1, 16, -0.5f, 0, -0.5f, -0.5f},
                                           FormatCase{2, 16, 0.25f, -0.75f, 0.25f, -0.75f}));

TEST(AudioMixerTest, RefusesFormatsItCannotPlay) {
    Capture capture;
    // Each case breaks one rule and keeps the others, so the refusal can be put down to that rule.
    // For example, two 16-bit channels need a block align of 4: one case gives 2, another gives
    // the right 4 with 402 bytes, which is 100 and a half frames.
    struct Case {
        const char* what;
        uint16_t channels, bits, blockAlign;
        uint32_t rate, bytes;
    } cases[] = {
        {"three channels", 3, 16, 6, 22050, 600},
        {"24-bit samples", 1, 24, 3, 22050, 300},
        {"block align off", 2, 16, 2, 22050, 400},
        {"rate below 100 Hz", 1, 8, 1, 50, 100},
        {"rate above 200 kHz", 1, 8, 1, 400000, 100},
        {"empty", 1, 16, 2, 22050, 0},
        {"larger than the limit", 1, 8, 1, 22050, 0x10000000},
        {"a partial frame at the end", 2, 16, 4, 22050, 402},
    };
    for (const Case& c : cases) {
        plat::BufferDesc desc;
        desc.flags = 0x140E0;
        desc.format.channels = c.channels;
        desc.format.bitsPerSample = c.bits;
        desc.format.blockAlign = c.blockAlign;
        desc.format.samplesPerSec = c.rate;
        desc.bytes = c.bytes;
        std::unique_ptr<plat::AudioBuffer> buffer;
        EXPECT_EQ(capture.device->CreateSoundBuffer(desc, buffer), plat::DSERR_INVALIDPARAM) << c.what;
        // A refusal must leave the caller's pointer empty.
        EXPECT_FALSE(buffer) << c.what;
    }
}

TEST(AudioMixerTest, PlayCursorFollowsTheClockInBytes) {
    Capture capture;
    auto buffer = MakeBuffer(*capture.device, 2, 16, 22050, 22050, [](uint32_t, int) { return 0.0f; });
    ASSERT_TRUE(buffer);
    buffer->Play(0);
    plat::headless::AdvanceClock(100);
    uint32_t play = 0, write = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), plat::DS_OK);
    // 100 ms at 22,050 Hz are 2,205 frames of 4 bytes each, so the cursor stands at byte 8,820.
    EXPECT_EQ(play, 2205u * 4);
    EXPECT_GT(write, play);
    buffer->Stop();
    // Time goes on after the stop, to show that the cursor no longer follows it.
    plat::headless::AdvanceClock(100);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 2205u * 4) << "a stopped buffer keeps its position";
    EXPECT_EQ(buffer->SetCurrentPosition(4001), plat::DS_OK);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4000u) << "positions round down to a whole frame";
    // 88,200 is the buffer's size, the first offset behind its last byte.
    EXPECT_EQ(buffer->SetCurrentPosition(22050 * 4), plat::DSERR_INVALIDPARAM);
}

TEST(AudioMixerTest, LockWrapsIntoTwoRegionsAndUnlockWritesBack) {
    Capture capture;
    auto buffer = MakeBuffer(*capture.device, 1, 8, 22050, 1000, [](uint32_t, int) { return 0.0f; });
    ASSERT_TRUE(buffer);
    void *r1 = nullptr, *r2 = nullptr;
    uint32_t l1 = 0, l2 = 0;
    // 300 bytes from offset 900 in a 1,000-byte buffer: 100 up to the end, then 200 from the
    // start.
    ASSERT_EQ(buffer->Lock(900, 300, &r1, &l1, &r2, &l2, 0), plat::DS_OK);
    EXPECT_EQ(l1, 100u);
    EXPECT_EQ(l2, 200u);
    ASSERT_NE(r2, nullptr);
    // The refused call is given the same variables, and the fills below go on using them, so it
    // must leave them as the first lock set them.
    EXPECT_EQ(buffer->Lock(0, 10, &r1, &l1, &r2, &l2, 0), plat::DSERR_INVALIDCALL) << "one lock at a time";
    std::memset(r1, 1, l1);
    std::memset(r2, 2, l2);
    ASSERT_EQ(buffer->Unlock(r1, l1, r2, l2), plat::DS_OK);

    ASSERT_EQ(buffer->Lock(0, 0, &r1, &l1, &r2, &l2, plat::DSBLOCK_ENTIREBUFFER), plat::DS_OK);
    ASSERT_EQ(l1, 1000u);
    auto* bytes = static_cast<uint8_t*>(r1);
    // The second region covered bytes 0 to 199 and the first began at 900. Byte 200 was in neither
    // and still holds 0x80, which is silence in unsigned 8-bit samples.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[199], 2);
    EXPECT_EQ(bytes[200], 0x80);
    EXPECT_EQ(bytes[900], 1);
    // The refused unlock does not end the lock, which is why the correct one below still succeeds.
    EXPECT_EQ(buffer->Unlock(nullptr, 0, nullptr, 0), plat::DSERR_INVALIDPARAM) << "foreign regions";
    EXPECT_EQ(buffer->Unlock(r1, l1, nullptr, 0), plat::DS_OK);
    // Offsets run from 0 to 999; the buffer's size is refused even for a single byte.
    EXPECT_EQ(buffer->Lock(1000, 1, &r1, &l1, &r2, &l2, 0), plat::DSERR_INVALIDPARAM);
}

TEST(AudioMixerTest, DuplicatesShareSamplesButNotSettings) {
    Capture capture;
    auto original = MakeBuffer(*capture.device, 1, 16, 44100, 4410, [](uint32_t, int) { return 0.25f; });
    ASSERT_TRUE(original);
    std::unique_ptr<plat::AudioBuffer> copy;
    ASSERT_EQ(capture.device->DuplicateSoundBuffer(*original, copy), plat::DS_OK);
    // Samples written through the original are what the copy plays.
    void *r1 = nullptr, *r2 = nullptr;
    uint32_t l1 = 0, l2 = 0;
    ASSERT_EQ(original->Lock(0, 4410 * 2, &r1, &l1, &r2, &l2, 0), plat::DS_OK);
    // 16384 of 32768 is 0.5. If the copy had samples of its own, the old 0.25 would be heard.
    for (uint32_t i = 0; i < l1 / 2; ++i) static_cast<int16_t*>(r1)[i] = 16384;
    original->Unlock(r1, l1, r2, l2);
    // Set on the copy alone; the silent right channel at the end shows that it took effect there.
    copy->SetPan(plat::DSBPAN_LEFT);
    copy->Play(plat::DSBPLAY_LOOPING);
    uint32_t status = 0;
    original->GetStatus(status);
    // Playing the copy does not start the original.
    EXPECT_EQ(status, 0u);
    plat::headless::AdvanceClock(50);
    original.reset();  // the copy keeps the samples
    plat::headless::AdvanceClock(50);
    Captured out = capture.Finish();
    ASSERT_EQ(out.Frames(), 4410u);
    // Frame 4000 lies in the second 50 ms, after the original was destroyed at frame 2,205.
    EXPECT_NEAR(out.left[4000], 0.5f, 2 * kOneLsb);
    EXPECT_EQ(out.right[4000], 0.0f);
}

TEST(AudioMixerTest, NotificationsFireWhenTheCursorPassesThem) {
    Capture capture;
    auto buffer = MakeBuffer(
        *capture.device, 1, 16, 44100, 4410, [](uint32_t, int) { return 0.0f; }, 0x41E0);
    ASSERT_TRUE(buffer);
    plat::AudioSignal half, stop;
    // Offsets are in bytes: 4,410 is frame 2,205, the middle of this 16-bit mono buffer. The
    // special offset stands for the moment of stopping.
    plat::NotifyPosition positions[] = {{4410, &half}, {plat::DSBPN_OFFSETSTOP, &stop}};
    ASSERT_EQ(buffer->SetNotificationPositions(positions, 2), plat::DS_OK);
    buffer->Play(plat::DSBPLAY_LOOPING);
    EXPECT_EQ(buffer->SetNotificationPositions(positions, 2), plat::DSERR_INVALIDCALL) << "not while playing";
    plat::headless::AdvanceClock(40);  // 1764 frames: not yet at frame 2205
    plat::headless::SyncAudio();
    EXPECT_EQ(half.Take(), 0u);
    plat::headless::AdvanceClock(300);  // passes the middle three times (2205, 6615, 11025 frames)
    plat::headless::SyncAudio();
    // The signal counts how often it was raised, so several passes within one clock step are not
    // merged into one.
    EXPECT_EQ(half.Take(), 3u);
    // Wrapping round is not stopping, so a looping buffer raises this signal only at the Stop call
    // below.
    EXPECT_EQ(stop.Take(), 0u);
    buffer->Stop();
    EXPECT_EQ(stop.Take(), 1u);
}

TEST(AudioMixerTest, ControlsNeedTheirCapability) {
    Capture capture;
    // Created with no capability flags, so each setter is refused although the values given are
    // within range.
    auto plain = MakeBuffer(
        *capture.device, 1, 16, 44100, 100, [](uint32_t, int) { return 0.0f; }, 0);
    ASSERT_TRUE(plain);
    plat::NotifyPosition none{0, nullptr};
    EXPECT_EQ(plain->SetVolume(-100), plat::DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(100), plat::DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(22050), plat::DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetNotificationPositions(&none, 1), plat::DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->Set3DPosition({1, 2, 3}), plat::DSERR_CONTROLUNAVAIL);
    auto full = MakeBuffer(*capture.device, 1, 16, 44100, 100, [](uint32_t, int) { return 0.0f; });
    // 0 is the loudest setting, so the first positive value is out of range; the pan and frequency
    // below are likewise one step past their limits.
    EXPECT_EQ(full->SetVolume(1), plat::DSERR_INVALIDPARAM);
    EXPECT_EQ(full->SetPan(10001), plat::DSERR_INVALIDPARAM);
    EXPECT_EQ(full->SetFrequency(99), plat::DSERR_INVALIDPARAM);
    EXPECT_EQ(full->SetFrequency(0), plat::DS_OK);
    uint32_t hz = 0;
    full->GetFrequency(hz);
    EXPECT_EQ(hz, 44100u) << "frequency 0 restores the sample rate";
}

TEST(AudioMixerTest, ThreeDPositionAttenuatesWithDistanceAndPans) {
    Capture capture;
    auto buffer = MakeBuffer(
        *capture.device, 1, 16, 44100, 4400,
        [](uint32_t i, int) { return 0.5f * std::sin(2 * kPi * float(i) / 100.0f); }, 0x140F0);
    ASSERT_TRUE(buffer);
    std::unique_ptr<plat::AudioListener> listener;
    ASSERT_EQ(capture.device->CreateListener(listener), plat::DS_OK);
    ASSERT_EQ(buffer->Set3DPosition({0, 0, 1}), plat::DS_OK);  // in front, at the reference distance
    buffer->Play(plat::DSBPLAY_LOOPING);
    plat::headless::AdvanceClock(100);
    buffer->Set3DPosition({4, 0, 0});  // four units to the right
    plat::headless::AdvanceClock(100);
    // Turning round puts the sound on the left.
    listener->SetOrientation({0, 0, -1}, {0, 1, 0}, true);
    // The turn is only deferred, so this stretch must sound like the one before it.
    plat::headless::AdvanceClock(100);
    EXPECT_EQ(listener->CommitDeferredSettings(), plat::DS_OK);
    plat::headless::AdvanceClock(100);
    // Front and top point the same way here, which leaves the listener's sideways direction
    // undefined.
    EXPECT_EQ(listener->SetOrientation({0, 1, 0}, {0, 1, 0}, false), plat::DSERR_INVALIDPARAM);
    Captured out = capture.Finish();
    // Each 100 ms step is 4,410 output frames, so the four ranges match the four stretches: in
    // front, to the right, turn pending, turned.
    float frontLeft = Rms(out.left, 0, 4410), frontRight = Rms(out.right, 0, 4410);
    float sideLeft = Rms(out.left, 4410, 8820), sideRight = Rms(out.right, 4410, 8820);
    float deferredRight = Rms(out.right, 8820, 13230);
    float turnedLeft = Rms(out.left, 13230, 17640), turnedRight = Rms(out.right, 13230, 17640);
    EXPECT_NEAR(frontLeft, frontRight, 1e-4f);
    EXPECT_NEAR(sideRight, frontRight / 4, 0.01f) << "rolloff 1: a quarter of the amplitude at 4 units";
    EXPECT_LT(sideLeft, sideRight * 0.5f);
    EXPECT_NEAR(deferredRight, sideRight, 1e-4f) << "deferred settings wait for the commit";
    // Facing the other way swaps the sides and keeps the distance, so the two levels change
    // places.
    EXPECT_NEAR(turnedLeft, sideRight, 1e-4f);
    EXPECT_NEAR(turnedRight, sideLeft, 1e-4f);
}

TEST(AudioMixerTest, NoDriverAndBusyDeviceAreReported) {
    plat::SelectBackend("headless");
    for (plat::AudioResult outcome : {plat::DSERR_NODRIVER, plat::DSERR_ALLOCATED}) {
        plat::headless::SetAudioOutcome(outcome);
        std::unique_ptr<plat::AudioDevice> device;
        EXPECT_EQ(plat::CreateAudioDevice(device), outcome);
        EXPECT_FALSE(device);
    }
    // The outcome is kept outside the test, so later tests that open a device would otherwise meet
    // the last failure.
    plat::headless::SetAudioOutcome(plat::DS_OK);
}

}  // namespace
