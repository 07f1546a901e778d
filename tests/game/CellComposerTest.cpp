#include "game/CellComposer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/ITextScreen.h"

namespace {

// Every way of composing puts each glyph row where a plain pixel-row loop puts it, for each
// row size, with the screen starting on and off 32-byte boundaries and with a pitch wider
// than the screen (bytes beyond it stay untouched); a null cell is all 0.
TEST(CellComposer, EveryWayWritesEachGlyphRowInItsPlace) {
    constexpr int kGlyphs = 37;
    constexpr int kMargin = 40;
    for (int rowBytes : {8, 16, 24, 32}) {
        std::vector<uint8_t> glyphs(size_t(kGlyphs) * rowBytes * kCellHeight);
        for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = uint8_t(i * 131 + 7);
        std::vector<const uint8_t*> cells(kScreenColumns * kScreenRows);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = i % 11 == 5 ? nullptr : glyphs.data() + (i * 17 % kGlyphs) * size_t(rowBytes) * kCellHeight;
        const ptrdiff_t pitch = ptrdiff_t(kScreenColumns) * rowBytes + kMargin;
        const size_t bytes = size_t(pitch) * kScreenRows * kCellHeight + 64;
        for (int offset : {0, 8, 16}) {
            std::vector<uint8_t> want(bytes, 0xEE);
            for (int y = 0; y < kScreenRows * kCellHeight; ++y)
                for (int x = 0; x < kScreenColumns; ++x) {
                    const uint8_t* cell = cells[size_t((y / kCellHeight) * kScreenColumns + x)];
                    uint8_t* dest = want.data() + offset + y * pitch + x * rowBytes;
                    if (cell)
                        std::memcpy(dest, cell + (y % kCellHeight) * rowBytes, size_t(rowBytes));
                    else
                        std::memset(dest, 0, size_t(rowBytes));
                }
            for (ComposeWay way : {ComposeWay::Portable, ComposeWay::Wide, ComposeWay::Best}) {
                // 32-byte aligned storage, so that `offset` decides the screen's alignment.
                std::vector<uint8_t> storage(bytes + 32, 0xEE);
                uint8_t* base = storage.data() + (32 - reinterpret_cast<uintptr_t>(storage.data()) % 32) % 32;
                std::vector<uint8_t> expected(want);
                ComposeCells(base + offset, pitch, rowBytes, cells.data(), way);
                EXPECT_EQ(std::memcmp(base, expected.data(), bytes), 0)
                    << rowBytes << "-byte rows, offset " << offset << ", way " << int(way);
            }
        }
    }
}

}  // namespace
