// Area operations of surface descriptors on a full 640 × 300 screen at 16 bits, next to a plain
// memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/CContextDescriptor.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 300;
// Two bytes per pixel give 640 * 300 * 2 = 384,000 bytes a pass, the figure behind each throughput
// reported below.
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;

// Both surfaces share one size and format, so copying between them needs no pixel conversion.
struct Screens {
    CContextDescriptor source, target;
    Screens() {
        source.CreateData(kWidth, kHeight, FMT_R5G6B5);
        target.CreateData(kWidth, kHeight, FMT_R5G6B5);
        // The largest value is 639 * 31 + 299 * 7 = 21,902, which fits a 16-bit pixel uncut.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) source.PutDirectPixel(x, y, uint32_t(x * 31 + y * 7));
    }
};

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kBytes, 1), to(kBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        // Letting the pointer escape, then clobbering memory, keeps the compiler from dropping
        // copies whose result is never read.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Memcpy);

void BM_CopyArea(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        s.source.CopyArea(0, 0, kWidth, kHeight, 0, 0, &s.target);
        benchmark::DoNotOptimize(s.target.GetData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_CopyArea);

void BM_BlendArea(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        // The target is not refilled between passes, so later passes start from what the previous
        // one left.
        s.source.BlendArea(0, 0, kWidth, kHeight, 0, 0, 100, &s.target);
        benchmark::DoNotOptimize(s.target.GetData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_BlendArea);

}  // namespace
