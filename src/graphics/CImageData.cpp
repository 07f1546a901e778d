/*
 * Holds a block of pixels, owned or merely attached, and converts regions of it between pixel
 * formats. A block comes zeroed from CreateData or from outside through SetData; both drop the
 * former pixels first, and ownsData decides whether FreeData deletes them. The format id indexes a
 * table from which pitch, pixel addresses and palette size follow. ConvertInto cuts the region to
 * both buffers, then either moves rows unchanged or runs a per-pixel routine chosen by source and
 * target format. ConvertSelfTo fills a second buffer through CreateData and ConvertInto and takes
 * over its pixels and palette only once both have succeeded.
 */
#include "graphics/CImageData.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "core/Log.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "graphics/PixelAccess.h"

namespace {

// The table below must stay in the order of the format ids, because Info uses the id as the index.
struct FormatInfo {
    int32_t bits;         // bits per pixel
    int32_t bytes;        // whole bytes per pixel, 0 below 8 bits
    int32_t paletteSize;  // entries of the palette CreateData makes
};

// Indexed by format id; id 10 is unassigned and 13 has no minimal pitch (see MinPitchOf).
constexpr FormatInfo kFormats[] = {
    {0, 0, 0},    // 0: none
    {8, 1, 256},  // FMT_PAL8
    {16, 2, 0},   // FMT_A1R5G5B5
    {15, 2, 0},   // FMT_R5G5B5
    {16, 2, 0},   // FMT_R5G6B5
    {24, 3, 0},   // FMT_R8G8B8
    {32, 4, 0},   // FMT_X8R8G8B8
    {32, 4, 0},   // FMT_A8R8G8B8
    {8, 1, 0},    // FMT_A8
    {16, 2, 0},   // FMT_A4R4G4B4
    {0, 0, 0},    // 10: unassigned
    {4, 0, 16},   // FMT_PAL4
    {1, 0, 2},    // FMT_PAL1
    {2, 0, 4},    // FMT_PAL2
};

// Ids outside the table share the entry of format 0, so their sizes are all 0 and callers need no
// range check of their own.
const FormatInfo& Info(int32_t format) {
    if (format < 0 || format > FMT_PAL2) return kFormats[0];
    return kFormats[format];
}

// The alpha bit of a 1-5-5-5 word; the colour takes the 15 bits below it, so setting or clearing
// this bit never changes the colour.
constexpr uint16_t kOpaque1555 = 0x8000;
constexpr uint32_t kOpaqueAlpha = 255;

using pixel::Load16;
using pixel::Load24;
using pixel::Load32;
using pixel::LoadPacked;
using pixel::Store16;
using pixel::Store24;
using pixel::Store32;
using pixel::StorePacked;

// Top four bits of each 5-bit channel of a 15-bit word, with full alpha.
inline uint32_t Convert15To4444(uint32_t p) {
    // The lowest bit of each channel is dropped: 0x4210 holds 16 in each channel, each becomes 8,
    // and the result is 0xF888.
    return 0xF000 | ((p >> 11) & 0xF) << 8 | ((p >> 6) & 0xF) << 4 | ((p >> 1) & 0xF);
}

// alpha is given as 0 to 255. The top byte of rgb is masked away, so a whole 32-bit pixel word may
// be passed.
inline uint32_t PackRgb4444(uint32_t alpha, uint32_t rgb) {
    return Pack4444(alpha, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// Pixel bytes of 0x00RRGGBB in the 24- and 32-bit layouts (the fourth byte is not written).
inline void StoreBgr(uint8_t* p, uint32_t rgb) { Store24(p, rgb); }

}  // namespace

CImageData::~CImageData() {
    FreeData();
    ReplacePalette(nullptr);
}

// Leaves the sizes, the format and the palette as they are, so a caller that goes on using the
// object has to set them anew. Attached pixels are only forgotten, never deleted.
void CImageData::FreeData() {
    if (ownsData) delete[] data;
    data = nullptr;
    ownsData = false;
}

// Takes ownership of newPalette, which may be null. It must not be the palette already held, since
// that one is deleted first.
void CImageData::ReplacePalette(CPalette* newPalette) {
    delete palette;
    palette = newPalette;
}

// A depth cannot tell alpha layouts apart, so 16 gives the 5-6-5 format and 32 the one without
// alpha. The alpha formats have to be asked for by id.
int32_t CImageData::FormatFromDepth(int32_t depth) {
    switch (depth) {
    case 1: return FMT_PAL1;
    case 2: return FMT_PAL2;
    case 4: return FMT_PAL4;
    case 8: return FMT_PAL8;
    case 15: return FMT_R5G5B5;
    case 16: return FMT_R5G6B5;
    case 24: return FMT_R8G8B8;
    case 32: return FMT_X8R8G8B8;
    default: return FMT_NONE;
    }
}

int32_t CImageData::BitsPerPixelOf(int32_t format) { return Info(format).bits; }
int32_t CImageData::BytesPerPixelOf(int32_t format) { return Info(format).bytes; }
int32_t CImageData::PaletteSizeOf(int32_t format) { return Info(format).paletteSize; }

// Rows of packed pixels are rounded up to whole bytes: 5 pixels of 4 bits need (5 + 1) / 2 = 3
// bytes, 9 pixels of 1 bit need (9 + 7) / 8 = 2. There is no further row alignment.
int32_t CImageData::MinPitchOf(int32_t format, int32_t width) {
    switch (format) {
    case FMT_PAL4: return (width + 1) / 2;
    case FMT_PAL1: return (width + 7) / 8;
    case FMT_PAL2: return 0;  // 2-bit buffers always need an explicit pitch
    default: {
        // Saturates, so an absurd width cannot wrap into a small pitch.
        int64_t bytes = int64_t(width) * Info(format).bytes;
        return bytes > INT32_MAX ? INT32_MAX : int32_t(bytes);
    }
    }
}

// The old pixels go first, so after a failure the buffer has no pixels and its sizes are 0. A size
// of 0 bytes succeeds with data still null, so success alone does not prove that there are pixels.
bool CImageData::CreateData(int32_t newWidth, int32_t newHeight, int32_t newFormat, int32_t newPitch) {
    FreeData();
    width = newWidth;
    height = newHeight;
    format = newFormat;
    minPitch = MinPitchOf(format, width);
    // A pitch below the minimum would let rows overlap and the last row run past the block.
    pitch = std::max(newPitch, minPitch);
    int64_t size = int64_t(height) * pitch;
    // The saturated pitch needs its own test: 2^30 pixels of 4 bytes saturate to INT32_MAX, and
    // with a height of 1 the size equals INT32_MAX and would pass the last comparison.
    if (width < 0 || height < 0 || minPitch == INT32_MAX || size < 0 || size > INT32_MAX) {
        LogError("ImageData::CreateData new failed to alloc %d bytes", int32_t(size));
        width = height = pitch = minPitch = 0;
        return false;
    }
    if (size > 0) {
        // The trailing parentheses zero the block. Regions that cover only part of a new buffer
        // rely on this for the remaining pixels.
        data = new (std::nothrow) uint8_t[size_t(size)]();
        if (!data) {
            LogError("ImageData::CreateData new failed to alloc %d bytes", int32_t(size));
            width = height = pitch = minPitch = 0;
            return false;
        }
    }
    // Set even when no block was allocated; deleting a null pointer does nothing.
    ownsData = true;
    CPalette* newPalette = nullptr;
    if (int32_t entries = PaletteSizeOf(format); entries > 0) {
        newPalette = new CPalette();
        newPalette->SetSize(uint32_t(entries));
    }
    // Also runs with null, so changing to a format without a palette drops the former one.
    ReplacePalette(newPalette);
    return true;
}

// The caller keeps ownership and must keep newData alive while it is attached. It must not be the
// block this object owns, because that is freed first. The palette stays, so attached palette
// pixels are read with the one already held.
void CImageData::SetData(int32_t newWidth, int32_t newHeight, int32_t newPitch, int32_t newFormat, void* newData) {
    FreeData();
    width = newWidth;
    height = newHeight;
    format = newFormat;
    minPitch = MinPitchOf(format, width);
    // Unlike CreateData, a pitch other than 0 is taken as given, without being raised to the
    // minimum.
    pitch = newPitch == 0 ? minPitch : newPitch;
    data = static_cast<uint8_t*>(newData);
    ownsData = false;
}

// The fallback is a real address, not an error sign, so callers must check the row themselves;
// ConvertInto cuts its region before it asks. The product is formed in 64 bits so that it cannot
// overflow.
uint8_t* CImageData::RowAddress(int32_t y) const {
    if (y < 0 || y >= height) return data;
    return data + int64_t(y) * pitch;
}

uint8_t* CImageData::PixelAddress(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return data;
    int32_t bytes = BytesPerPixel();
    int64_t offset = int64_t(y) * pitch;
    // Below 8 bits this is the byte that contains the pixel: x = 5 at 4 bits gives 20 / 8 = byte
    // 2, and the caller still has to pick the bits within it. 15-bit pixels take the first branch
    // with 2 bytes each.
    offset += bytes > 0 ? int64_t(x) * bytes : int64_t(x) * BitsPerPixel() / 8;
    return data + offset;
}

// Returns true for an empty region when the format pair is supported. On an unsupported pair it
// returns false and has written nothing to the target.
bool CImageData::ConvertInto(CImageData* target, bool useKey, uint32_t key, int32_t x, int32_t y, int32_t regionWidth,
                             int32_t regionHeight) const {
    if (!target || !target->data) {
        LogInfo("CImageData::ConvertInto no targetdata");
        return false;
    }
    if (regionWidth == 0) regionWidth = width;
    if (regionHeight == 0) regionHeight = height;
    // The region is cut to this buffer and to the target's size, so no row is read or written
    // outside either block; in 64 bits, so a region far outside cannot wrap into a valid one.
    int64_t cutWidth = regionWidth, cutHeight = regionHeight;
    // Cutting at the left or top also moves what remains to the target's corner: x = -3 with a
    // width of 10 copies 7 pixels, from source column 0 to target column 0, leaving no gap of 3.
    if (x < 0) cutWidth += x, x = 0;
    if (y < 0) cutHeight += y, y = 0;
    cutWidth = std::min({cutWidth, int64_t(width) - x, int64_t(target->width)});
    cutHeight = std::min({cutHeight, int64_t(height) - y, int64_t(target->height)});
    // A region wholly outside gives a negative size here, which becomes 0 and counts as empty
    // below.
    regionWidth = int32_t(std::max<int64_t>(cutWidth, 0));
    regionHeight = int32_t(std::max<int64_t>(cutHeight, 0));

    const int32_t from = format;
    const int32_t to = target->format;
    const bool empty = !data || regionWidth <= 0 || regionHeight <= 0;

    // Without a key, equal formats are copied bit for bit, which works even for formats that have
    // no case in the switch below. The palette is not copied.
    if (from == to && !useKey) {
        if (empty) return true;
        const int32_t bits = BitsPerPixel();
        const int32_t bytes = BytesPerPixel();
        // The target may be this buffer, the region moving to its top-left: rows may overlap
        // their source, so they move (rows and pixels in order, never ahead of their reads).
        for (int32_t row = 0; row < regionHeight; ++row) {
            const uint8_t* src = RowAddress(y + row);
            uint8_t* dst = target->RowAddress(row);
            if (bytes > 0) {
                std::memmove(dst, src + int64_t(x) * bytes, size_t(regionWidth) * size_t(bytes));
            } else if (bits > 0 && (int64_t(x) * bits) % 8 == 0) {
                // Whole bytes from the region's first byte; a partial last byte is merged so the
                // target keeps its pixels right of the region.
                int32_t fullBytes = regionWidth * bits / 8;
                std::memmove(dst, src + int64_t(x) * bits / 8, size_t(fullBytes));
                // With 4-bit pixels and a width of 5, 20 / 8 = 2 whole bytes are moved, and the
                // loop starts at 2 * 8 / 4 = 4 to store the fifth pixel alone.
                for (int32_t i = fullBytes * 8 / bits; i < regionWidth; ++i)
                    StorePacked(dst, i, bits, LoadPacked(src, x + i, bits));
            } else if (bits > 0) {
                // The region starts inside a byte: the pixels have to shift, one by one.
                for (int32_t i = 0; i < regionWidth; ++i) StorePacked(dst, i, bits, LoadPacked(src, x + i, bits));
            }
        }
        return true;
    }

    // Palette sources read through a working palette of 256 entries.
    uint32_t lookup[256] = {};
    int32_t paletteEntries = 0;
    if (from == FMT_PAL8 || from == FMT_PAL4 || from == FMT_PAL1) {
        paletteEntries = PaletteSizeOf(from);
        for (int32_t i = 0; i < paletteEntries; ++i) {
            if (palette && uint32_t(i) < palette->GetSize())
                lookup[i] = palette->GetRgb(uint32_t(i));
            else
                lookup[i] = uint32_t(i) * 0x010101u;
        }
    }

    // The key is packed the same way as the pixels it is compared with. Where a test uses packed
    // words, every colour that packs to the same word as the key matches too.
    const uint32_t key15 = PackRgb15(key);
    const uint32_t key16 = PackRgb16(key);
    const uint32_t key24 = key & 0xFFFFFF;
    const int32_t fromBits = BitsPerPixel();
    const int32_t fromBytes = BytesPerPixel();
    const int32_t toBytes = target->BytesPerPixel();

    // Runs `pixel(src, dst, column)` over the region; `src` points at the source pixel (null for
    // sub-byte sources, which read by column) and `dst` at the target pixel.
    auto each = [&](auto pixel) {
        // The test sits here rather than before the switch, so that an unsupported pair is
        // reported even when the region is empty.
        if (empty) return true;
        for (int32_t row = 0; row < regionHeight; ++row) {
            const uint8_t* srcRow = RowAddress(y + row);
            uint8_t* dstRow = target->RowAddress(row);
            for (int32_t i = 0; i < regionWidth; ++i) {
                const uint8_t* src = fromBytes > 0 ? srcRow + int64_t(x + i) * fromBytes : srcRow;
                // The target step needs whole bytes per pixel; no case below has a target format
                // under 8 bits. The column counts from the row start, as LoadPacked expects it.
                pixel(src, dstRow + int64_t(i) * toBytes, x + i);
            }
        }
        return true;
    };
    // Colour of a palette source pixel.
    auto look = [&](const uint8_t* src, int32_t column) -> uint32_t {
        if (fromBytes > 0) return lookup[*src];
        return lookup[LoadPacked(src, column, fromBits)];
    };
    // The raw palette index, for the one conversion that keeps indices instead of colours.
    auto index = [&](const uint8_t* src, int32_t column) -> uint32_t {
        return fromBytes > 0 ? *src : LoadPacked(src, column, fromBits);
    };

    switch (from) {
    case FMT_PAL8:
    case FMT_PAL4:
    case FMT_PAL1:
        switch (to) {
        case FMT_PAL8:
            // Equal 8-bit formats get here only with a key, and that combination is not supported.
            if (from == FMT_PAL8) break;
            // The result shows the source's colours: its palette takes the working one.
            if (target->palette) {
                // Stops at the smaller palette; target entries beyond the source's 2 or 16 keep
                // their colours.
                for (int32_t i = 0; i < paletteEntries && uint32_t(i) < target->palette->GetSize(); ++i)
                    target->palette->SetColor(uint32_t(i), uint8_t(lookup[i] >> 16), uint8_t(lookup[i] >> 8),
                                              uint8_t(lookup[i]));
            }
            return each([&](const uint8_t* s, uint8_t* d, int32_t c) { *d = uint8_t(index(s, c)); });
        case FMT_A1R5G5B5:
            if (from != FMT_PAL8) break;
            return each([&](const uint8_t* s, uint8_t* d, int32_t c) {
                uint32_t p = PackRgb15(look(s, c));
                // The key pixel keeps its colour and only lacks the alpha bit: a packed 0x7C1F
                // becomes 0xFC1F, or stays 0x7C1F when it is the key.
                Store16(d, useKey && p == key15 ? p : p | kOpaque1555);
            });
        case FMT_R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t c) { Store16(d, PackRgb15(look(s, c))); });
        case FMT_R5G6B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t c) { Store16(d, PackRgb16(look(s, c))); });
        case FMT_R8G8B8: return each([&](const uint8_t* s, uint8_t* d, int32_t c) { StoreBgr(d, look(s, c)); });
        case FMT_X8R8G8B8:
            // 8-bit sources leave the target's fourth byte as it was, while 4-bit and 1-bit
            // sources set it to 255.
            if (from == FMT_PAL8)
                return each([&](const uint8_t* s, uint8_t* d, int32_t c) { StoreBgr(d, look(s, c)); });
            return each([&](const uint8_t* s, uint8_t* d, int32_t c) { Store32(d, look(s, c) | kOpaqueAlpha << 24); });
        case FMT_A8R8G8B8:
            if (from != FMT_PAL8) break;
            return each([&](const uint8_t* s, uint8_t* d, int32_t c) { Store32(d, look(s, c) | kOpaqueAlpha << 24); });
        }
        break;

    case FMT_A1R5G5B5:
        switch (to) {
        case FMT_A1R5G5B5:  // reached only with a key
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                Store16(d, (p & 0x7FFF) == key15 ? 0 : p | kOpaque1555);
            });
        case FMT_R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                Store16(d, (p & 0x7FFF) == key15 ? 0 : p);
            });
        case FMT_R5G6B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                // The target has no alpha, so a pixel that is transparent by its top bit or by the
                // key becomes 0.
                bool clear = !(p & kOpaque1555) || (p & 0x7FFF) == key15;
                Store16(d, clear ? 0 : Convert15To16(p & 0x7FFF));
            });
        }
        break;

    case FMT_R5G5B5: {
        // The mask ignores the unused top bit, so 0x7C1F and 0xFC1F both match a key of 0x7C1F.
        auto keyed = [&](uint32_t p) { return useKey && (p & 0x7FFF) == key15; };
        switch (to) {
        case FMT_A1R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                // A key pixel loses its colour as well as its alpha here, unlike the conversion
                // from 8-bit palette pixels.
                Store16(d, keyed(p) ? 0 : p | kOpaque1555);
            });
        case FMT_R5G5B5:  // reached only with a key
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                Store16(d, keyed(p) ? 0 : p);
            });
        case FMT_R5G6B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, Convert15To16(Load16(s))); });
        case FMT_R8G8B8:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) { StoreBgr(d, Rgb15ToRgb(Load16(s))); });
        case FMT_X8R8G8B8:
        case FMT_A8R8G8B8:
            // Without a key, the format without alpha gets three bytes per pixel and its fourth
            // byte stays. With a key, both targets get whole words, with 255 in the top byte of
            // visible pixels.
            if (!useKey) {
                if (to == FMT_X8R8G8B8)
                    return each([&](const uint8_t* s, uint8_t* d, int32_t) { StoreBgr(d, Rgb15ToRgb(Load16(s))); });
                return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                    Store32(d, Rgb15ToRgb(Load16(s)) | kOpaqueAlpha << 24);
                });
            }
            // A key-coloured pixel is cleared whole, so no stale bytes of the target survive.
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                Store32(d, keyed(p) ? 0 : Rgb15ToRgb(p) | kOpaqueAlpha << 24);
            });
        case FMT_A4R4G4B4:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, Convert15To4444(Load16(s))); });
        }
        break;
    }

    case FMT_R5G6B5:
        switch (to) {
        case FMT_A1R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = Load16(s);
                // The key is compared before the conversion, in 16 bits, so a pixel that differs
                // from it only in the lowest green bit stays opaque.
                Store16(d, useKey && p == key16 ? 0 : Convert16To15(p) | kOpaque1555);
            });
        case FMT_R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, Convert16To15(Load16(s))); });
        }
        break;

    case FMT_R8G8B8:
        switch (to) {
        case FMT_A1R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t p = PackRgb15(Load24(s));
                Store16(d, p == key15 ? p : p | kOpaque1555);
            });
        case FMT_R5G5B5: return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, PackRgb15(Load24(s))); });
        case FMT_R5G6B5: return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, PackRgb16(Load24(s))); });
        case FMT_X8R8G8B8:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store32(d, Load24(s) | kOpaqueAlpha << 24); });
        case FMT_A8R8G8B8:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t rgb = Load24(s);
                // Compared in full 24 bits; a key pixel keeps its colour and gets alpha 0.
                Store32(d, rgb | (useKey && rgb == key24 ? 0 : kOpaqueAlpha << 24));
            });
        }
        break;

    case FMT_X8R8G8B8:
    case FMT_A8R8G8B8: {
        // The top byte is left out of the comparison, so neither alpha nor filler in it can hide a
        // key pixel.
        auto keyed = [&](uint32_t word) { return useKey && (word & 0xFFFFFF) == key24; };
        switch (to) {
        case FMT_A1R5G5B5:
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t word = Load32(s);
                uint32_t p = PackRgb15(word);
                // The decision is made on the 24-bit colour, so a near colour stays opaque even if
                // it packs to the same 15-bit word as the key.
                Store16(d, keyed(word) ? p : p | kOpaque1555);
            });
        case FMT_R5G5B5: return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, PackRgb15(Load32(s))); });
        case FMT_R5G6B5: return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, PackRgb16(Load32(s))); });
        case FMT_R8G8B8: return each([&](const uint8_t* s, uint8_t* d, int32_t) { StoreBgr(d, Load32(s)); });
        case FMT_A8R8G8B8:
            if (from == FMT_X8R8G8B8) {
                return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                    uint32_t word = Load32(s);
                    // The source's top byte is not alpha in this format, so it is dropped and the
                    // key alone decides.
                    Store32(d, (word & 0xFFFFFF) | (keyed(word) ? 0 : kOpaqueAlpha << 24));
                });
            }
            // Reached only with a key.
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t word = Load32(s);
                // Pixels other than the key keep the alpha they came with, partial values
                // included.
                Store32(d, keyed(word) ? word & 0xFFFFFF : word);
            });
        case FMT_A8:
            // Only the alpha survives in this target. A source without alpha yields just 0 for the
            // key and 255 for the rest.
            if (from == FMT_X8R8G8B8)
                return each([&](const uint8_t* s, uint8_t* d, int32_t) { *d = keyed(Load32(s)) ? 0 : 255; });
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t word = Load32(s);
                *d = keyed(word) ? 0 : uint8_t(word >> 24);
            });
        case FMT_A4R4G4B4:
            if (from == FMT_X8R8G8B8) {
                return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                    uint32_t word = Load32(s);
                    Store16(d, PackRgb4444(keyed(word) ? 0 : kOpaqueAlpha, word));
                });
            }
            return each([&](const uint8_t* s, uint8_t* d, int32_t) {
                uint32_t word = Load32(s);
                // The source's own alpha decides here, not the key.
                Store16(d, PackRgb4444(word >> 24, word));
            });
        }
        break;
    }

    case FMT_A8:
        switch (to) {
        // No shades are kept for this target or the next: each non-zero alpha gives the same fixed
        // word, so 1 and 255 come out alike.
        case FMT_R5G5B5: return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, *s ? 0x7FFF : 0); });
        case FMT_R5G6B5: return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store16(d, *s ? 0xF81F : 0); });
        case FMT_A8R8G8B8:
            // The alpha is kept and every colour channel is set to full.
            return each([&](const uint8_t* s, uint8_t* d, int32_t) { Store32(d, uint32_t(*s) << 24 | 0xFFFFFF); });
        // Reached only with a key; an alpha byte has no colour to compare, so it is a plain copy.
        case FMT_A8: return each([&](const uint8_t* s, uint8_t* d, int32_t) { *d = *s; });
        }
        break;
    }
    // Each pair that left the switch by a break ends up here.
    LogInfo("CImageData::ConvertInto missing conversion code from %d to %d", from, to);
    return false;
}

bool CImageData::ConvertSelfTo(int32_t newFormat, int32_t newPitch, bool useKey, uint32_t key, int32_t x, int32_t y,
                               int32_t newWidth, int32_t newHeight) {
    if (newFormat == format) {
        if (!useKey) return true;
        // A key can only change a format that stores alpha; for the others there is nothing to do
        // and the call succeeds.
        if (format != FMT_A1R5G5B5 && format != FMT_A8R8G8B8 && format != FMT_A8 && format != FMT_A4R4G4B4) return true;
    }
    // The new size is not cut to what the region covers: from a 100-pixel-wide buffer with x = 60
    // and width 0, the result is 100 wide, with 40 converted columns and 60 of zeros.
    if (newWidth == 0) newWidth = width;
    if (newHeight == 0) newHeight = height;
    if (newPitch == 0) newPitch = MinPitchOf(newFormat, newWidth);

    CImageData* converted = new CImageData();
    // The order matters, since ConvertInto needs a target with pixels. A result of 0 bytes
    // therefore fails too: CreateData succeeds without a block and ConvertInto then refuses it.
    bool ok = converted->CreateData(newWidth, newHeight, newFormat, newPitch) &&
              ConvertInto(converted, useKey, key, x, y, newWidth, newHeight);
    if (!ok) {
        delete converted;
        LogInfo("CImageData::ConvertSelfTo Unsupported Conversion %d to %d (%d,%x).\n", format, newFormat, int(useKey),
                key);
        return false;
    }
    // The converted block is taken over as it stands, palette included (only the 8-bit palette
    // format has one).
    FreeData();
    // Must follow FreeData, which sets data to null. From here on the pixels are owned, even if
    // the former ones were only attached.
    data = converted->data;
    ownsData = true;
    // The pointers are cleared in the temporary object so that its destructor does not free what
    // was handed over.
    converted->data = nullptr;
    converted->ownsData = false;
    // The old palette has to live until now, because ConvertInto reads its colours through it.
    ReplacePalette(converted->palette);
    converted->palette = nullptr;
    delete converted;
    width = newWidth;
    height = newHeight;
    format = newFormat;
    minPitch = MinPitchOf(format, width);
    // Has to match the pitch CreateData chose for the block, or the row addresses would be wrong.
    pitch = std::max(newPitch, minPitch);
    // Stored as passed, even when useKey is false; the early returns above leave the former key in
    // place.
    colourKey = key;
    return true;
}
