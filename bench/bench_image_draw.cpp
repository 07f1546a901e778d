// The text screen's drawing path: 8 x 12 glyph images put with PUT_AUTO onto the 15-bit
// 640 x 300 windowed page, one glyph and a whole frame of 80 x 25 cells after a clear, next to
// the memcpy of the whole page as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/CImage.h"
#include "graphics/CWinGPage.h"

namespace {

constexpr int kPageWidth = 640, kPageHeight = 300;
constexpr int kGlyphWidth = 8, kGlyphHeight = 12;
constexpr int kColumns = 80, kRows = 25;

struct Screen {
    CWinGPage page;
    std::vector<std::unique_ptr<CImage>> glyphs;
    Screen() {
        page.Create(0, kPageWidth, kPageHeight, 16);
        // A sheet like the font image: white on black, cut into glyphs.
        CImage sheet(16 * kGlyphWidth, kGlyphHeight, 15);
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < 16 * kGlyphWidth; ++x)
                if ((x * 7 + y * 3) % 5 < 2) sheet.SetPixel(x, y, 0x7FFF);
        for (int i = 0; i < 16; ++i) glyphs.emplace_back(sheet.GetSubImage(i * kGlyphWidth, 0, kGlyphWidth, kGlyphHeight));
    }
};

void BM_PutGlyph(benchmark::State& state) {
    Screen screen;
    CImage& glyph = *screen.glyphs[3];
    int cell = 0;
    for (auto _ : state) {
        int column = cell % kColumns, row = cell / kColumns % kRows;
        glyph.PutImage(&screen.page, column * kGlyphWidth, row * kGlyphHeight, PUT_AUTO);
        ++cell;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutGlyph);

void BM_FullFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.page.FillRect(0, 0, kPageWidth - 1, kPageHeight - 1, 0);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                screen.glyphs[(row + column) & 15]->PutImage(&screen.page, column * kGlyphWidth, row * kGlyphHeight,
                                                              PUT_AUTO);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    state.SetBytesProcessed(state.iterations() * int64_t(screen.page.GetPitch()) * kPageHeight);
}
BENCHMARK(BM_FullFrame);

void BM_ClearPage(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.page.FillRect(0, 0, kPageWidth - 1, kPageHeight - 1, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearPage);

// The same frame as plain 16-byte row copies without PutImage: what the access pattern
// itself costs, to tell call overhead from memory traffic.
void BM_FrameOfRawRowCopies(benchmark::State& state) {
    Screen screen;
    uint8_t* bits = screen.page.GetBits();
    int pitch = screen.page.GetPitch();
    for (auto _ : state) {
        std::memset(bits, 0, size_t(pitch) * kPageHeight);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const uint8_t* glyph = screen.glyphs[(row + column) & 15]->GetData();
                uint8_t* cell = bits + row * kGlyphHeight * pitch + column * kGlyphWidth * 2;
                for (int y = 0; y < kGlyphHeight; ++y) std::memcpy(cell + y * pitch, glyph + 16 * y, 16);
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameOfRawRowCopies);

void BM_MemcpyPage(benchmark::State& state) {
    Screen screen;
    size_t bytes = size_t(screen.page.GetPitch()) * kPageHeight;
    std::vector<uint8_t> source(bytes, 0x5A);
    for (auto _ : state) {
        std::memcpy(screen.page.GetBits(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_MemcpyPage);

}  // namespace
