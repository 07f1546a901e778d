// What the display backends share behind platform/Display.h. Internal to the platform layer.
#pragma once

#include "platform/Display.h"

namespace plat {

// No display mode is larger; bigger requests are refused rather than allocated.
constexpr int kMaxFullscreenSide = 16384;

// Bytes per row of a picture of that depth and width, rounded up to whole 32-bit words as
// page memory is; 0 for an unknown depth.
int RowBytes(int depth, int width);

}  // namespace plat
