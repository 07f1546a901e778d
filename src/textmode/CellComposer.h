// Writing a whole text screen into page memory from the glyph of each cell: the last step of
// a frame of CTextScreen.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ComposeWay {
    Portable,  // one copy per glyph row, which the compiler makes a 16-byte move for 15/16-bit pages
    Pairs,     // 32-byte moves (AVX2): two cells of a 15/16-bit row at once
    Quads,     // 64-byte moves (AVX-512): four cells of a 15/16-bit row, a whole cache line
    Best,      // the widest this processor has
};

// Whether this processor runs a way itself rather than falling back to a narrower one.
bool ComposeWayAvailable(ComposeWay way);

// Copies the glyph rows of kScreenColumns × kScreenRows cells (row-major in cells; each entry
// kCellHeight rows of rowBytes bytes, rowBytes 8, 16, 24 or 32, or null for a cell of page
// value 0) to the screen whose top left pixel is screenTop, pitch bytes between pixel rows.
// rowsPut (kScreenRows flags, or null for all) says which rows of cells to copy; the others
// are filled with 0 and their cells are not read.
void ComposeCells(uint8_t* screenTop, ptrdiff_t pitch, int rowBytes, const uint8_t* const* cells, const bool* rowsPut,
                  ComposeWay way = ComposeWay::Best);

// Copies one cell's glyph rows (kCellHeight rows of rowBytes bytes, as above) to dest.
void CopyGlyph(uint8_t* dest, ptrdiff_t pitch, int rowBytes, const uint8_t* rows);
