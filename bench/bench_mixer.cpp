// CPU time to mix one second of 44,100 Hz stereo output with 16 voices playing at mixed
// rates, bit depths, volumes and pans: the mixer against a plain nearest-sample loop over
// the same voices, the yardstick its speed is judged by.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/MixerBuffer.h"

namespace {

constexpr int kVoices = 16;
constexpr size_t kChunkFrames = 256;  // output frames per pass over the voices, as the mixer

// The settings of voice index: one of six rates, 8 or 16 bits, mono or stereo, a third of a
// second of a sine, quieter and further right with each index, played off its sample rate.
struct VoiceSetup {
    plat::BufferDesc desc;
    std::vector<uint8_t> bytes;
    int32_t volume, pan;
    uint32_t frequency;
};

VoiceSetup Setup(int index) {
    static const uint32_t rates[] = {8000, 11025, 22050, 44100, 48000, 32000};
    VoiceSetup v;
    v.desc.flags = 0x140E0;
    v.desc.format.channels = uint16_t(1 + index % 2);
    v.desc.format.bitsPerSample = uint16_t(index % 3 == 0 ? 8 : 16);
    v.desc.format.samplesPerSec = rates[index % 6];
    v.desc.format.blockAlign = uint16_t(v.desc.format.channels * v.desc.format.bitsPerSample / 8);
    v.desc.bytes = v.desc.format.samplesPerSec / 3 * v.desc.format.blockAlign;
    v.bytes.resize(v.desc.bytes);
    for (uint32_t i = 0; i < v.desc.bytes; ++i) v.bytes[i] = uint8_t(128 + 60 * std::sin(i * 0.05 * (index + 1)));
    v.volume = -150 * index;
    v.pan = -8000 + 1000 * index;
    v.frequency = v.desc.format.samplesPerSec + 37 * uint32_t(index);  // off the sample rate: interpolated
    return v;
}

std::unique_ptr<plat::AudioBuffer> Voice(const std::shared_ptr<plat::Mixer>& mixer, int index) {
    VoiceSetup v = Setup(index);
    std::unique_ptr<plat::AudioBuffer> buffer;
    if (plat::CreateMixerBuffer(mixer, v.desc, buffer) != plat::DS_OK) return nullptr;
    void *r1, *r2;
    uint32_t l1, l2;
    buffer->Lock(0, v.desc.bytes, &r1, &l1, &r2, &l2, 0);
    std::memcpy(r1, v.bytes.data(), l1);
    buffer->Unlock(r1, l1, r2, l2);
    buffer->SetVolume(v.volume);
    buffer->SetPan(v.pan);
    buffer->SetFrequency(v.frequency);
    buffer->Play(plat::DSBPLAY_LOOPING);
    return buffer;
}

void MixOneSecond16Voices(benchmark::State& state, plat::MixWay way) {
    auto mixer = std::make_shared<plat::Mixer>();
    mixer->SetWay(way);
    std::vector<std::unique_ptr<plat::AudioBuffer>> voices;
    for (int i = 0; i < kVoices; ++i) voices.push_back(Voice(mixer, i));
    std::vector<int16_t> out(size_t(plat::kMixRate) * plat::kMixChannels);
    for (auto _ : state) {
        mixer->Mix(out.data(), plat::kMixRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * plat::kMixRate);
}
void BM_MixOneSecond16Voices(benchmark::State& state) { MixOneSecond16Voices(state, plat::MixWay::Best); }
BENCHMARK(BM_MixOneSecond16Voices)->Unit(benchmark::kMillisecond);

// The same with the loop that runs on processors without AVX2.
void BM_PortableMixOneSecond16Voices(benchmark::State& state) { MixOneSecond16Voices(state, plat::MixWay::Portable); }
BENCHMARK(BM_PortableMixOneSecond16Voices)->Unit(benchmark::kMillisecond);

// ---- The yardstick: int32 sums, Q12 gains per voice and side, a 16.16 position that steps
// from sample to sample without interpolation, one clamp per output sample.

constexpr int kReferenceGainBits = 12;

struct ReferenceVoice {
    std::vector<uint8_t> bytes;
    int channels, bits;
    uint32_t end;                 // frames, 16.16
    uint32_t step;                // 16.16
    uint32_t position;            // 16.16
    int32_t gainLeft, gainRight;  // Q12
};

int32_t Q12(double amplitude) { return int32_t(std::lround(amplitude * (1 << kReferenceGainBits))); }
double Amplitude(int32_t hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }

ReferenceVoice Reference(int index) {
    VoiceSetup v = Setup(index);
    ReferenceVoice r;
    r.channels = v.desc.format.channels;
    r.bits = v.desc.format.bitsPerSample;
    r.end = (v.desc.bytes / v.desc.format.blockAlign) << 16;
    r.step = uint32_t((uint64_t(v.frequency) << 16) / plat::kMixRate);
    r.position = 0;
    double gain = Amplitude(v.volume);
    r.gainLeft = Q12(gain * (v.pan > 0 ? Amplitude(-v.pan) : 1.0));
    r.gainRight = Q12(gain * (v.pan < 0 ? Amplitude(v.pan) : 1.0));
    r.bytes = std::move(v.bytes);
    return r;
}

template <int Bits, int Channels>
void ReferenceVoiceMix(ReferenceVoice& v, int32_t* sum, size_t frames) {
    const uint8_t* bytes = v.bytes.data();
    for (size_t i = 0; i < frames; ++i) {
        size_t at = size_t(v.position >> 16) * Channels;
        int32_t left, right;
        if constexpr (Bits == 8) {
            left = (int32_t(bytes[at]) - 128) << 8;
            right = Channels == 2 ? (int32_t(bytes[at + 1]) - 128) << 8 : left;
        } else {
            int16_t l, r;
            std::memcpy(&l, bytes + 2 * at, 2);
            r = l;
            if constexpr (Channels == 2) std::memcpy(&r, bytes + 2 * at + 2, 2);
            left = l;
            right = r;
        }
        sum[2 * i] += left * v.gainLeft;
        sum[2 * i + 1] += right * v.gainRight;
        v.position += v.step;
        if (v.position >= v.end) v.position -= v.end;
    }
}

void ReferenceMix(std::vector<ReferenceVoice>& voices, int16_t* out, size_t frames) {
    int32_t sum[kChunkFrames * 2];
    while (frames > 0) {
        size_t count = std::min(frames, kChunkFrames);
        std::fill(sum, sum + 2 * count, 0);
        for (ReferenceVoice& v : voices) {
            if (v.bits == 8)
                v.channels == 2 ? ReferenceVoiceMix<8, 2>(v, sum, count) : ReferenceVoiceMix<8, 1>(v, sum, count);
            else
                v.channels == 2 ? ReferenceVoiceMix<16, 2>(v, sum, count) : ReferenceVoiceMix<16, 1>(v, sum, count);
        }
        for (size_t i = 0; i < 2 * count; ++i)
            out[i] = int16_t(std::clamp(sum[i] >> kReferenceGainBits, -32768, 32767));
        out += 2 * count;
        frames -= count;
    }
}

void BM_ReferenceNearestSample16Voices(benchmark::State& state) {
    std::vector<ReferenceVoice> voices;
    for (int i = 0; i < kVoices; ++i) voices.push_back(Reference(i));
    std::vector<int16_t> out(size_t(plat::kMixRate) * plat::kMixChannels);
    for (auto _ : state) {
        ReferenceMix(voices, out.data(), plat::kMixRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * plat::kMixRate);
}
BENCHMARK(BM_ReferenceNearestSample16Voices)->Unit(benchmark::kMillisecond);

}  // namespace
