// Pixel depths and the channel rules that pack 8-bit channels into the 16-bit layouts, widen
// them back and move green between 5-5-5 and 5-6-5. Shared by images, pages and raw buffers.
#pragma once

#include <cstdint>

// Depth 15 is the word 0RRRRRGGGGGBBBBB, 16 is RRRRRGGGGGGBBBBB; 24 and 32 store blue, green,
// red (and a spare byte); 1, 4 and 8 are palette indices.
constexpr bool IsKnownDepth(unsigned depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Bytes per pixel of depths 8, 15, 16, 24 and 32; any other depth logs and gives 0.
uint32_t GetFaktor(uint32_t depth);

// The same without a log line: 0 for the packed depths 1 and 4 and for unknown depths.
constexpr int WholePixelBytes(int depth) {
    switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

// Masks that drop the lowest bit of every channel, for halving without carries between fields.
constexpr uint16_t kHalfMask15 = 0x7bde;
constexpr uint16_t kHalfMask16 = 0xf79e;

constexpr uint16_t Pack15(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}
constexpr uint16_t Pack16(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
constexpr uint16_t Pack4444(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
}
// 0x00RRGGBB into the packed word of depth 15 or 16.
constexpr uint16_t PackRgb15(uint32_t rgb) { return Pack15(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }
constexpr uint16_t PackRgb16(uint32_t rgb) { return Pack16(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

constexpr uint32_t Widen5(uint32_t c) { return c * 255 / 31; }
constexpr uint32_t Widen6(uint32_t c) { return c * 255 / 63; }

constexpr uint32_t Green5To6(uint32_t g5) { return (g5 * 63 + 15) / 31; }
constexpr uint32_t Green6To5(uint32_t g6) { return g6 >> 1; }

constexpr uint16_t Convert15To16(uint32_t p) {
    return uint16_t((p & 0x7C00) << 1 | Green5To6(p >> 5 & 0x1F) << 5 | (p & 0x1F));
}
constexpr uint16_t Convert16To15(uint32_t p) {
    return uint16_t((p & 0xF800) >> 1 | Green6To5(p >> 5 & 0x3F) << 5 | (p & 0x1F));
}

// Packed 15- or 16-bit word back to 0x00RRGGBB with every channel widened to 8 bits.
constexpr uint32_t Rgb15ToRgb(uint32_t p) {
    return Widen5(p >> 10 & 0x1F) << 16 | Widen5(p >> 5 & 0x1F) << 8 | Widen5(p & 0x1F);
}
constexpr uint32_t Rgb16ToRgb(uint32_t p) {
    return Widen5(p >> 11 & 0x1F) << 16 | Widen6(p >> 5 & 0x3F) << 8 | Widen5(p & 0x1F);
}
