// The two implementations behind platform/Display.h. Internal to the platform layer.
#pragma once

#include "platform/Display.h"

namespace plat {

// No display mode is larger; bigger requests are refused rather than allocated.
constexpr int kMaxFullscreenSide = 16384;

namespace headless {
bool PresentToWindowInMemory(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenFullscreenInMemory(HWND window, int width, int height, int depth);
}  // namespace headless

namespace sdl {
bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth);
}  // namespace sdl

namespace win32 {
bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth);
}  // namespace win32

// Bytes per row of a picture of that depth and width, rounded up to whole 32-bit words as
// page memory is; 0 for an unknown depth.
int RowBytes(int depth, int width);

}  // namespace plat
