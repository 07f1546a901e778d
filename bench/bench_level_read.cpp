// Reading outside files line by line: a level of 80-character rows, and a file that is one
// 10 MB line (what a broken or hostile level may hold). The level reader refuses the long
// line at its cap; the file stream's read-ahead keeps the line reading itself cheap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "game/CLevel.h"
#include "text/Stream.h"

namespace {

std::string WriteScratch(const char* name, const std::string& text) {
    std::string path = std::string("bench_level_read_") + name + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_ReadLineOf10MB(benchmark::State& state) {
    std::string path = WriteScratch("long", std::string(10 * 1024 * 1024, 'a') + "\n");
    for (auto _ : state) {
        FileStream f;
        f.Open(path.c_str(), kStreamRead);
        std::string line;
        f.ReadLine(line);
        benchmark::DoNotOptimize(line.size());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadLineOf10MB)->Unit(benchmark::kMillisecond);

void BM_LoadShippedLevel(benchmark::State& state) {
    std::string path = std::string(VELKOR_SOURCE_DIR) + "/data/level1.txt";
    CLevel level;
    for (auto _ : state) benchmark::DoNotOptimize(level.LoadFile(path));
}
BENCHMARK(BM_LoadShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_RefuseLevelWithA10MBLine(benchmark::State& state) {
    std::string path = WriteScratch("refused", std::string(10 * 1024 * 1024, '1') + "\n");
    CLevel level;
    for (auto _ : state) benchmark::DoNotOptimize(level.ReadFile(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_RefuseLevelWithA10MBLine)->Unit(benchmark::kMicrosecond);

}  // namespace
