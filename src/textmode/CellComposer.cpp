#include "textmode/CellComposer.h"

#include <cstring>

#include "textmode/ITextScreen.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELKOR_WIDE_COMPOSE 1
#endif

namespace {

constexpr int kMaxRowBytes = 32;
// What a null cell shows: page value 0.
alignas(32) constexpr uint8_t kBlankCell[kMaxRowBytes * kCellHeight] = {};

const uint8_t* OrBlank(const uint8_t* cell) { return cell ? cell : kBlankCell; }

// A row of cells of page value 0: one fill when its pixel rows follow each other in memory.
void ClearRow(uint8_t* rowTop, ptrdiff_t pitch, int rowBytes) {
    const size_t width = size_t(kScreenColumns) * size_t(rowBytes);
    if (pitch == ptrdiff_t(width)) {
        std::memset(rowTop, 0, width * kCellHeight);
        return;
    }
    for (int line = 0; line < kCellHeight; ++line) std::memset(rowTop + line * pitch, 0, width);
}

// Each glyph row is a copy of constant size that the compiler turns into vector moves.
template <int RowBytes>
void CopyCellRows(uint8_t* dest, ptrdiff_t pitch, const uint8_t* source) {
#pragma GCC unroll 12
    for (int row = 0; row < kCellHeight; ++row) std::memcpy(dest + row * pitch, source + row * RowBytes, RowBytes);
}

// One row of cells at a time, left to right: the pixel rows of a row of cells (15 KB for a
// 640-pixel 15-bit page) stay in the first-level cache while its cells are copied, and each
// cell's glyph is looked up once.
template <int RowBytes>
void ComposePortable(uint8_t* screenTop, ptrdiff_t pitch, const uint8_t* const* cells, const bool* rowsPut) {
    for (int cellRow = 0; cellRow < kScreenRows; ++cellRow) {
        uint8_t* rowTop = screenTop + cellRow * kCellHeight * pitch;
        if (rowsPut && !rowsPut[cellRow]) {
            ClearRow(rowTop, pitch, RowBytes);
            continue;
        }
        const uint8_t* const* row = cells + cellRow * kScreenColumns;
        for (int x = 0; x < kScreenColumns; ++x) CopyCellRows<RowBytes>(rowTop + x * RowBytes, pitch, OrBlank(row[x]));
    }
}

#ifdef VELKOR_WIDE_COMPOSE
constexpr int kNarrowRow = 16;  // bytes of a glyph row of a 15/16-bit page
static_assert(kCellHeight % 4 == 0, "the wide ways take glyph rows two and four at a time");
constexpr int kWideMove = 32;

// A 15/16-bit screen with one 32-byte store for the same row of two neighbouring cells: the
// page is written at the rate the cache takes it rather than one 16-byte store per cycle.
// The pairs start where the stores fall on 32-byte boundaries, so none straddles a cache line.
__attribute__((target("avx2"))) void ComposePairs16(uint8_t* screenTop, ptrdiff_t pitch, const uint8_t* const* cells,
                                                    const bool* rowsPut) {
    const int first = (reinterpret_cast<uintptr_t>(screenTop) % kWideMove == 0 || pitch % kWideMove != 0) ? 0 : 1;
    for (int cellRow = 0; cellRow < kScreenRows; ++cellRow) {
        uint8_t* rowTop = screenTop + cellRow * kCellHeight * pitch;
        if (rowsPut && !rowsPut[cellRow]) {
            ClearRow(rowTop, pitch, kNarrowRow);
            continue;
        }
        const uint8_t* const* row = cells + cellRow * kScreenColumns;
        if (first) CopyCellRows<kNarrowRow>(rowTop, pitch, OrBlank(row[0]));
        int x = first;
        for (; x + 1 < kScreenColumns; x += 2) {
            const uint8_t* left = OrBlank(row[x]);
            const uint8_t* right = OrBlank(row[x + 1]);
            uint8_t* dest = rowTop + x * kNarrowRow;
            if (left == right) {  // one glyph twice (bare skin, the status bar): a broadcast load
#pragma GCC unroll 12
                for (int line = 0; line < kCellHeight; ++line)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + line * pitch),
                                        _mm256_broadcastsi128_si256(_mm_loadu_si128(
                                            reinterpret_cast<const __m128i*>(left + line * kNarrowRow))));
                continue;
            }
            // Two rows of each glyph with one load each, paired up by two lane permutes.
#pragma GCC unroll 6
            for (int line = 0; line < kCellHeight; line += 2) {
                const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + line * kNarrowRow));
                const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + line * kNarrowRow));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + line * pitch),
                                    _mm256_permute2x128_si256(a, b, 0x20));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + (line + 1) * pitch),
                                    _mm256_permute2x128_si256(a, b, 0x31));
            }
        }
        if (x < kScreenColumns) CopyCellRows<kNarrowRow>(rowTop + x * kNarrowRow, pitch, OrBlank(row[x]));
    }
}

// Four cells at a time with one 64-byte store (a whole cache line) where the processor has
// AVX-512.
// GCC 12's headers fill the unused source of an unmasked lane shuffle with an "undefined"
// value that its own flow analysis then reports as uninitialised.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f"))) void ComposeQuads16(uint8_t* screenTop, ptrdiff_t pitch, const uint8_t* const* cells,
                                                       const bool* rowsPut) {
    constexpr int kLine = 64;
    const int first =
        pitch % kLine != 0 ? 0 : int((kLine - reinterpret_cast<uintptr_t>(screenTop) % kLine) % kLine) / kNarrowRow;
    for (int cellRow = 0; cellRow < kScreenRows; ++cellRow) {
        uint8_t* rowTop = screenTop + cellRow * kCellHeight * pitch;
        if (rowsPut && !rowsPut[cellRow]) {
            ClearRow(rowTop, pitch, kNarrowRow);
            continue;
        }
        const uint8_t* const* row = cells + cellRow * kScreenColumns;
        int x = 0;
        for (; x < first; ++x) CopyCellRows<kNarrowRow>(rowTop + x * kNarrowRow, pitch, OrBlank(row[x]));
        for (; x + 3 < kScreenColumns; x += 4) {
            const uint8_t* c0 = OrBlank(row[x]);
            const uint8_t* c1 = OrBlank(row[x + 1]);
            const uint8_t* c2 = OrBlank(row[x + 2]);
            const uint8_t* c3 = OrBlank(row[x + 3]);
            uint8_t* dest = rowTop + x * kNarrowRow;
            // Four of one glyph (bare skin, the status bar, the black outside the armpit) is a
            // load the line's store repeats, without the three inserts.
            if (c0 == c1 && c1 == c2 && c2 == c3) {
#pragma GCC unroll 12
                for (int line = 0; line < kCellHeight; ++line)
                    _mm512_storeu_si512(
                        dest + line * pitch,
                        _mm512_maskz_broadcast_i32x4(
                            0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c0 + line * kNarrowRow))));
                continue;
            }
            // Four rows of each glyph with one load each (the glyph's rows follow each other),
            // then a 4 × 4 transpose of 16-byte lanes makes four lines of the screen.
#pragma GCC unroll 3
            for (int line = 0; line < kCellHeight; line += 4) {
                const int at = line * kNarrowRow;
                const __m512i a = _mm512_loadu_si512(c0 + at), b = _mm512_loadu_si512(c1 + at);
                const __m512i c = _mm512_loadu_si512(c2 + at), d = _mm512_loadu_si512(c3 + at);
                const __m512i ab01 = _mm512_shuffle_i64x2(a, b, 0x44), ab23 = _mm512_shuffle_i64x2(a, b, 0xEE);
                const __m512i cd01 = _mm512_shuffle_i64x2(c, d, 0x44), cd23 = _mm512_shuffle_i64x2(c, d, 0xEE);
                uint8_t* out = dest + line * pitch;
                _mm512_storeu_si512(out, _mm512_shuffle_i64x2(ab01, cd01, 0x88));
                _mm512_storeu_si512(out + pitch, _mm512_shuffle_i64x2(ab01, cd01, 0xDD));
                _mm512_storeu_si512(out + 2 * pitch, _mm512_shuffle_i64x2(ab23, cd23, 0x88));
                _mm512_storeu_si512(out + 3 * pitch, _mm512_shuffle_i64x2(ab23, cd23, 0xDD));
            }
        }
        for (; x < kScreenColumns; ++x) CopyCellRows<kNarrowRow>(rowTop + x * kNarrowRow, pitch, OrBlank(row[x]));
    }
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The same loop as the portable one, in a body where 32-byte glyph rows are single moves.
__attribute__((target("avx2"))) void ComposeWide32(uint8_t* screenTop, ptrdiff_t pitch, const uint8_t* const* cells,
                                                   const bool* rowsPut) {
    ComposePortable<32>(screenTop, pitch, cells, rowsPut);
}
#endif

}  // namespace

bool ComposeWayAvailable(ComposeWay way) {
#ifdef VELKOR_WIDE_COMPOSE
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    switch (way) {
    case ComposeWay::Pairs: return avx2;
    case ComposeWay::Quads: return avx512;
    default: return true;
    }
#else
    return way == ComposeWay::Portable || way == ComposeWay::Best;
#endif
}

void ComposeCells(uint8_t* screenTop, ptrdiff_t pitch, int rowBytes, const uint8_t* const* cells, const bool* rowsPut,
                  ComposeWay way) {
#ifdef VELKOR_WIDE_COMPOSE
    const bool quads = (way == ComposeWay::Quads || way == ComposeWay::Best) && ComposeWayAvailable(ComposeWay::Quads);
    const bool pairs = way != ComposeWay::Portable && ComposeWayAvailable(ComposeWay::Pairs);
    if (rowBytes == 16 && quads) return ComposeQuads16(screenTop, pitch, cells, rowsPut);
    if (rowBytes == 16 && pairs) return ComposePairs16(screenTop, pitch, cells, rowsPut);
    if (rowBytes == 32 && pairs) return ComposeWide32(screenTop, pitch, cells, rowsPut);
#endif
    switch (rowBytes) {
    case 16: ComposePortable<16>(screenTop, pitch, cells, rowsPut); break;
    case 32: ComposePortable<32>(screenTop, pitch, cells, rowsPut); break;
    case 24: ComposePortable<24>(screenTop, pitch, cells, rowsPut); break;
    default: ComposePortable<8>(screenTop, pitch, cells, rowsPut); break;
    }
}

void CopyGlyph(uint8_t* dest, ptrdiff_t pitch, int rowBytes, const uint8_t* rows) {
    switch (rowBytes) {
    case 16: CopyCellRows<16>(dest, pitch, rows); break;
    case 32: CopyCellRows<32>(dest, pitch, rows); break;
    case 24: CopyCellRows<24>(dest, pitch, rows); break;
    default: CopyCellRows<8>(dest, pitch, rows); break;
    }
}
