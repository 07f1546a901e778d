#include "textmode/CellComposer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "textmode/ITextScreen.h"

namespace {

// Every way of composing (those this processor lacks fall back to narrower ones) puts each glyph row where a plain
// pixel-row loop puts it, for each row size, with the screen starting on and off 32-byte boundaries, with a pitch equal
// to and wider than the screen (bytes beyond it stay untouched); a null cell is all 0, and so is a row of cells not
// put, whatever its cells hold.
TEST(CellComposer, EveryWayWritesEachGlyphRowInItsPlace) {
    constexpr int kGlyphs = 37;
    bool somePut[kScreenRows];
    for (int r = 0; r < kScreenRows; ++r) somePut[r] = r % 7 != 0;
    for (int rowBytes : {8, 16, 24, 32}) {
        std::vector<uint8_t> glyphs(size_t(kGlyphs) * rowBytes * kCellHeight);
        for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = uint8_t(i * 131 + 7);
        // Each cell its own glyph, and runs of one glyph (or of null cells) 1 to 6 long, which
        // the wide ways store with one load.
        for (bool runs : {false, true}) {
            std::vector<const uint8_t*> cells(kScreenColumns * kScreenRows);
            for (size_t i = 0; i < cells.size(); ++i) {
                const size_t run = runs ? i / (1 + i / 7 % 6) : i;
                cells[i] = (runs ? run % 5 == 3 : i % 11 == 5)
                               ? nullptr
                               : glyphs.data() + (run * 17 % kGlyphs) * size_t(rowBytes) * kCellHeight;
            }
            for (int margin : {0, 40})
                for (const bool* rowsPut : {static_cast<const bool*>(nullptr), static_cast<const bool*>(somePut)}) {
                    const ptrdiff_t pitch = ptrdiff_t(kScreenColumns) * rowBytes + margin;
                    const size_t bytes = size_t(pitch) * kScreenRows * kCellHeight + 64;
                    for (int offset : {0, 8, 16}) {
                        std::vector<uint8_t> want(bytes, 0xEE);
                        for (int y = 0; y < kScreenRows * kCellHeight; ++y)
                            for (int x = 0; x < kScreenColumns; ++x) {
                                bool put = !rowsPut || rowsPut[y / kCellHeight];
                                const uint8_t* cell = cells[size_t((y / kCellHeight) * kScreenColumns + x)];
                                uint8_t* dest = want.data() + offset + y * pitch + x * rowBytes;
                                if (put && cell)
                                    std::memcpy(dest, cell + (y % kCellHeight) * rowBytes, size_t(rowBytes));
                                else
                                    std::memset(dest, 0, size_t(rowBytes));
                            }
                        for (ComposeWay way :
                             {ComposeWay::Portable, ComposeWay::Pairs, ComposeWay::Quads, ComposeWay::Best}) {
                            // 32-byte aligned storage, so that `offset` decides the screen's alignment.
                            std::vector<uint8_t> storage(bytes + 32, 0xEE);
                            uint8_t* base =
                                storage.data() + (32 - reinterpret_cast<uintptr_t>(storage.data()) % 32) % 32;
                            ComposeCells(base + offset, pitch, rowBytes, cells.data(), rowsPut, way);
                            EXPECT_EQ(std::memcmp(base, want.data(), bytes), 0)
                                << rowBytes << "-byte rows, margin " << margin << ", offset " << offset << ", way "
                                << int(way) << (rowsPut ? ", some rows not put" : "") << (runs ? ", runs" : "");
                        }
                    }
                }
        }
    }
}

}  // namespace
