// One frame of the playing state (the armpit, the razor, the status line) on the 15-bit
// 640 × 300 window page, composed as the application composes it, next to the floor of
// drawing a full frame at all: clearing the page with memset and copying a finished one with
// memcpy. Compare BM_PlayFrame with BM_PageClearAndCopy (CPU time).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/CTextScreen.h"
#include "game/GSGame.h"
#include "graphics/CWinGPage.h"
#include "text/Stream.h"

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

}  // namespace
namespace {
struct NullScreen : ITextScreen {
    uint64_t n = 0;
    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) override { n += c; }
};
void BM_TmpDrawCallsOnly(benchmark::State& state) {
    Scene scene;
    NullScreen null;
    for (auto _ : state) { scene.game.Draw(null); benchmark::DoNotOptimize(null.n); }
}
BENCHMARK(BM_TmpDrawCallsOnly)->Unit(benchmark::kMicrosecond);
void BM_TmpEmptyFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) { scene.screen.BeginFrame(); scene.screen.EndFrame(); benchmark::ClobberMemory(); }
}
BENCHMARK(BM_TmpEmptyFrame)->Unit(benchmark::kMicrosecond);
}
namespace {
void BM_TmpLevelDrawOnly(benchmark::State& state) {
    Scene scene;
    NullScreen null;
    for (auto _ : state) { scene.game.Level.Draw(null); benchmark::DoNotOptimize(null.n); }
}
BENCHMARK(BM_TmpLevelDrawOnly)->Unit(benchmark::kMicrosecond);
}
