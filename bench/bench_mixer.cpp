// CPU time to mix one second of 44,100 Hz stereo output with 16 voices playing at mixed
// rates, bit depths, volumes and pans.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

std::unique_ptr<plat::AudioBuffer> Voice(const std::shared_ptr<plat::Mixer>& mixer, int index) {
    static const uint32_t rates[] = {8000, 11025, 22050, 44100, 48000, 32000};
    plat::BufferDesc desc;
    desc.flags = 0x140E0;
    desc.format.channels = uint16_t(1 + index % 2);
    desc.format.bitsPerSample = uint16_t(index % 3 == 0 ? 8 : 16);
    desc.format.samplesPerSec = rates[index % 6];
    desc.format.blockAlign = uint16_t(desc.format.channels * desc.format.bitsPerSample / 8);
    desc.bytes = desc.format.samplesPerSec / 3 * desc.format.blockAlign;  // a third of a second
    std::unique_ptr<plat::AudioBuffer> buffer;
    if (plat::CreateMixerBuffer(mixer, desc, buffer) != plat::DS_OK) return nullptr;
    void *r1, *r2;
    uint32_t l1, l2;
    buffer->Lock(0, desc.bytes, &r1, &l1, &r2, &l2, 0);
    auto* bytes = static_cast<uint8_t*>(r1);
    for (uint32_t i = 0; i < l1; ++i) bytes[i] = uint8_t(128 + 60 * std::sin(i * 0.05 * (index + 1)));
    buffer->Unlock(r1, l1, r2, l2);
    buffer->SetVolume(-150 * index);
    buffer->SetPan(-8000 + 1000 * index);
    buffer->SetFrequency(desc.format.samplesPerSec + 37 * index);  // off the sample rate: interpolated
    buffer->Play(plat::DSBPLAY_LOOPING);
    return buffer;
}

void BM_MixOneSecond16Voices(benchmark::State& state) {
    auto mixer = std::make_shared<plat::Mixer>();
    std::vector<std::unique_ptr<plat::AudioBuffer>> voices;
    for (int i = 0; i < 16; ++i) voices.push_back(Voice(mixer, i));
    std::vector<int16_t> out(size_t(plat::kMixRate) * plat::kMixChannels);
    for (auto _ : state) {
        mixer->Mix(out.data(), plat::kMixRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * plat::kMixRate);
}
BENCHMARK(BM_MixOneSecond16Voices)->Unit(benchmark::kMillisecond);

}  // namespace
