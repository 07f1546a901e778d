/*
 * Implements drawing in memory for pages of 1 to 32 bits per pixel. SetupPage fixes the geometry
 * that later calls rely on; the public drawing calls add the origin, clip, and then write through
 * StorePixel or a faster fill for the depth. FillRect is built on HLine, so clipping of rectangles
 * happens there. Nothing here allocates bits: while it is null, drawing does nothing and GetPixel
 * returns 0.
 */
#include "graphics/CGfxPage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/Log.h"
#include "graphics/ChannelRules.h"

bool CGfxPage::SetupPage(plat::HWND newWindow, int newWidth, int newHeight, int newDepth) {
    window = newWindow;
    width = newWidth;
    height = newHeight;
    depth = uint8_t(newDepth);
    switch (newDepth) {
    // Depths below 8 round up to whole bytes: 10 pixels of 1 bit need 2 bytes, 5 pixels of 4 bits
    // need 3.
    case 1: pitch = (newWidth + 7) / 8; break;
    case 4: pitch = (newWidth + 1) / 2; break;
    case 8: pitch = newWidth; break;
    case 15:
    case 16: pitch = 2 * newWidth; break;
    case 24: pitch = 3 * newWidth; break;
    case 32: pitch = 4 * newWidth; break;
    default: pitch = newWidth * newDepth / 8; break;
    }
    // Rounds up to a multiple of 4: a 24-bit row of 5 pixels takes 15 bytes and gets a pitch of
    // 16.
    pitch = (pitch + 3) & ~3;
    // Has to follow the assignments of width and height, from which the full clip rectangle is
    // derived.
    SetClipRect(-1, -1, -1, -1);
    return true;
}

void CGfxPage::SetClipRect(int x1, int y1, int x2, int y2) {
    // On a page of width 0 this gives a right edge of -1, an empty range that no x can pass.
    if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
        clipLeft = 0;
        clipTop = 0;
        clipRight = width - 1;
        clipBottom = height - 1;
        return;
    }
    // Sorting comes before clamping: on a page 100 wide, 150 and 20 become 20 and 150, then 20 and
    // 99.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    clipLeft = std::clamp(x1, 0, std::max(width - 1, 0));
    clipTop = std::clamp(y1, 0, std::max(height - 1, 0));
    clipRight = std::max(std::min(x2, width - 1), 0);
    clipBottom = std::max(std::min(y2, height - 1), 0);
}

uint32_t CGfxPage::ColourToPixel(uint32_t rgb) const {
    switch (depth) {
    case 15: return PackRgb15(rgb);
    case 16: return PackRgb16(rgb);
    case 24:
    case 32: return rgb;
    default: return 0;
    }
}

// Checks neither position nor bits; PutPixel and HLine do that before they call it.
void CGfxPage::StorePixel(int x, int y, uint32_t value) {
    uint8_t* row = bits + ptrdiff_t(y) * pitch;
    switch (depth) {
    case 1: {
        // The leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x20.
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        if (value & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= uint8_t(~bit);
        break;
    }
    case 4: {
        // An even x uses the high half of the byte, an odd x the low half; the neighbour's half is
        // kept.
        uint8_t& byte = row[x >> 1];
        if (x & 1)
            byte = uint8_t((byte & 0xF0) | (value & 0x0F));
        else
            byte = uint8_t((byte & 0x0F) | (value & 0x0F) << 4);
        break;
    }
    case 8: row[x] = uint8_t(value); break;
    case 15:
    case 16: {
        uint16_t word = uint16_t(value);
        std::memcpy(row + 2 * x, &word, 2);
        break;
    }
    case 24: {
        // Low byte first: 0x112233 is stored as 33 22 11.
        uint8_t* p = row + 3 * x;
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
        break;
    }
    case 32: std::memcpy(row + 4 * x, &value, 4); break;
    default: LogInfo("CGfxPage::PutPixel unsupported depth %d", int(depth)); break;
    }
}

void CGfxPage::PutPixel(int x, int y, uint32_t value, bool absolute) {
    if (!absolute) {
        x += originX;
        y += originY;
    }
    // The test uses page coordinates, so the origin has to be added before it. Both clip edges are
    // inclusive.
    if (!bits || x < clipLeft || x > clipRight || y < clipTop || y > clipBottom) return;
    StorePixel(x, y, value);
}

namespace {
// Fills bytes (a multiple of the pixel size) with an 8-byte pattern of whole pixels. Clearing
// the page is part of every frame, so uniform bytes go to memset and the rest 8 bytes a step.
void FillPattern(uint8_t* out, size_t bytes, uint64_t pattern) {
    uint8_t low = uint8_t(pattern);
    // True when all eight bytes are equal: the 16-bit value 0x1212 goes to memset, 0x1234 to the
    // copy loop.
    if (pattern == low * 0x0101010101010101ull) {
        std::memset(out, low, bytes);
        return;
    }
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) std::memcpy(out + i, &pattern, 8);
    // The tail is shorter than 8 bytes and starts at a multiple of 8, so the pattern is still in
    // step with the pixels.
    std::memcpy(out + i, &pattern, bytes - i);
}
}  // namespace

void CGfxPage::HLine(int x1, int x2, int y, uint32_t value, bool absolute) {
    if (!absolute) {
        x1 += originX;
        x2 += originX;
        y += originY;
    }
    if (x1 > x2) std::swap(x1, x2);
    // Lines wholly outside must be dropped before the clamping below, which would otherwise turn
    // them inside out.
    if (!bits || x2 < clipLeft || y < clipTop || x1 > clipRight || y > clipBottom) return;
    x1 = std::max(x1, clipLeft);
    x2 = std::min(x2, clipRight);
    if (x1 == x2) {
        StorePixel(x1, y, value);
        return;
    }
    uint8_t* row = bits + ptrdiff_t(y) * pitch;
    switch (depth) {
    case 1: {
        // A span within one byte is handled apart: 2 to 5 would give firstWhole = 8, and the
        // leading loop would run past x2.
        if ((x1 >> 3) == (x2 >> 3)) {
            for (int x = x1; x <= x2; ++x) StorePixel(x, y, value);
            break;
        }
        // For 3 to 20, firstWhole is 8 and endWhole 16: pixels 3 to 7 and 16 to 20 are set singly,
        // and one byte is filled between them.
        int firstWhole = (x1 + 7) & ~7;  // first pixel of the first whole byte
        int endWhole = (x2 + 1) & ~7;    // first pixel after the last whole byte
        for (int x = x1; x < firstWhole; ++x) StorePixel(x, y, value);
        if (endWhole > firstWhole)
            std::memset(row + firstWhole / 8, (value & 1) ? 0xFF : 0x00, size_t(endWhole - firstWhole) / 8);
        for (int x = std::max(endWhole, firstWhole); x <= x2; ++x) StorePixel(x, y, value);
        break;
    }
    case 4: {
        int from = x1, to = x2;
        // Single pixels at the ends leave an even start and an odd end, thus whole bytes: 3 to 8
        // stores 3 and 8 and fills 4 to 7 as two bytes. The factor 17 doubles the nibble, 0xA to
        // 0xAA.
        if (from & 1) StorePixel(from++, y, value);
        if (!(to & 1)) StorePixel(to--, y, value);
        if (to > from) std::memset(row + from / 2, int((value & 0x0F) * 17), size_t(to - from + 1) / 2);
        break;
    }
    case 8: std::memset(row + x1, int(value & 0xFF), size_t(x2 - x1 + 1)); break;
    case 15:
    case 16: FillPattern(row + 2 * x1, size_t(x2 - x1 + 1) * 2, (value & 0xFFFF) * 0x0001000100010001ull); break;
    case 24: {
        uint8_t* p = row + 3 * x1;
        for (int x = x1; x <= x2; ++x, p += 3) {
            p[0] = uint8_t(value);
            p[1] = uint8_t(value >> 8);
            p[2] = uint8_t(value >> 16);
        }
        break;
    }
    case 32: FillPattern(row + 4 * x1, size_t(x2 - x1 + 1) * 4, uint64_t(value) * 0x0000000100000001ull); break;
    default: LogInfo("CGfxPage::HLine unsupported depth %d", int(depth)); break;
    }
}

void CGfxPage::FillRect(int x1, int y1, int x2, int y2, uint32_t value, bool absolute) {
    if (!absolute) {
        x1 += originX;
        x2 += originX;
        y1 += originY;
        y2 += originY;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The corners are already absolute, so true keeps HLine from adding the origin a second time.
    for (int y = y1; y <= y2; ++y) HLine(x1, x2, y, value, true);
}

uint32_t CGfxPage::GetPixel(int x, int y) const {
    // Bounded by the page, not by the clip rectangle, so pixels outside the clip can still be
    // read.
    if (!bits || x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* row = bits + ptrdiff_t(y) * pitch;
    switch (depth) {
    case 1: return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    case 15:
    case 16: return uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
    case 24: return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
    case 32: {
        uint32_t value;
        std::memcpy(&value, row + 4 * x, 4);
        return value;
    }
    default: return 0;
    }
}
