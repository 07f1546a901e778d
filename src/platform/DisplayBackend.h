// What the display backends share behind platform/Display.h. Internal to the platform layer.
#pragma once

#include <cstdint>

#include "platform/Display.h"

namespace plat {

// No display mode is larger; bigger requests are refused rather than allocated.
constexpr int kMaxFullscreenSide = 16384;

// Bytes per row of a picture of that depth and width, rounded up to whole 32-bit words as
// page memory is; 0 for an unknown depth.
int RowBytes(int depth, int width);

// Index of pixel x in a row of a palette picture (depth 1, 4 or 8); the leftmost pixel sits
// in the high bits.
inline int PaletteIndex(const uint8_t* row, int x, int depth) {
    switch (depth) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default: return row[x];
    }
}

}  // namespace plat
