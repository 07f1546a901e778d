// One frame of the playing state (the armpit, the razor, the status line) on the 15-bit
// 640 × 300 window page, composed as the application composes it, next to the floor of
// drawing a full frame at all: clearing the page with memset and copying a finished one with
// memcpy. Compare BM_PlayFrame with BM_PageClearAndCopy (CPU time), best with
// --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true on one CPU.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/GSGame.h"
#include "graphics/CWinGPage.h"
#include "text/Stream.h"
#include "textmode/CTextScreen.h"

namespace {

struct Scene {
    CImage font;
    CWinGPage page;
    CTextScreen screen{font};
    GSGame game;

    Scene() {
        MemoryStream stream = OpenResourceStream(111, "WAVE");
        font.Load(stream);
        page.Create(0, 640, 300, 16);
        screen.SetPage(&page);
        SetProgramBaseFolder(VELKOR_SOURCE_DIR);
        game.StartLevel(7);  // the biggest armpit
        game.ShowIntro = false;
        game.Tool = GSGame::kRazor;
        game.Cursor = {30, 10};
        // Some foam so every kind of cell shows.
        for (int x = 20; x < 50; ++x)
            for (int y = 5; y < 15; ++y) game.Level.AddFoam(x, y, (x * 7 + y * 13) % 100);
        Frame();  // fill the glyph cache, as the first frames of a game do
    }

    void Frame() {
        screen.BeginFrame();
        game.Draw(screen);
        screen.EndFrame();
    }
};

void BM_PlayFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.page.GetBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_PageMemcpy(benchmark::State& state) {
    Scene scene;
    size_t bytes = size_t(scene.page.GetPitch()) * size_t(scene.page.GetHeight());
    std::vector<uint8_t> copy(bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), scene.page.GetBits(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageMemcpy)->Unit(benchmark::kMicrosecond);

// The floor of a frame: the page cleared, then a finished frame copied over it.
void BM_PageClearAndCopy(benchmark::State& state) {
    Scene scene;
    size_t bytes = size_t(scene.page.GetPitch()) * size_t(scene.page.GetHeight());
    std::vector<uint8_t> finished(scene.page.GetBits(), scene.page.GetBits() + bytes);
    for (auto _ : state) {
        std::memset(scene.page.GetBits(), 0, bytes);
        benchmark::ClobberMemory();
        std::memcpy(scene.page.GetBits(), finished.data(), bytes);
        benchmark::DoNotOptimize(scene.page.GetBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageClearAndCopy)->Unit(benchmark::kMicrosecond);

// The same frame drawn the way frames were drawn before they were composed: the page cleared,
// then each cell copied to the page as it is put.
void BM_PlayFrameCellByCell(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.page.FillRect(0, 0, scene.page.GetWidth(), scene.page.GetHeight(), 0, false);
        scene.game.Draw(scene.screen);
        benchmark::DoNotOptimize(scene.page.GetBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlayFrameCellByCell)->Unit(benchmark::kMicrosecond);

// The parts of a frame, to see where its time goes: the game's own drawing logic with a
// screen that ignores the cells, and a frame that puts no cell (every pixel still written).
struct IgnoringScreen : ITextScreen {
    uint32_t sum = 0;
    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) override { sum += uint32_t(x + y + c + fg + bg); }
};

void BM_PlayFrameGameLogicOnly(benchmark::State& state) {
    Scene scene;
    IgnoringScreen ignoring;
    for (auto _ : state) {
        scene.game.Draw(ignoring);
        benchmark::DoNotOptimize(ignoring.sum);
    }
}
BENCHMARK(BM_PlayFrameGameLogicOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutCells(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.screen.BeginFrame();
        scene.screen.EndFrame();
        benchmark::DoNotOptimize(scene.page.GetBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWithoutCells)->Unit(benchmark::kMicrosecond);

}  // namespace
