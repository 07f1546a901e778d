/*
 * Checks a page picture's layout before passing it to the active backend for display, and passes
 * full-screen requests on unchecked.
 */
#include "platform/Display.h"

#include <cstdint>

#include "platform/Backend.h"
#include "platform/DisplayBackend.h"

namespace plat {

int RowBytes(int depth, int width) {
    if (width < 0) return 0;
    int64_t bits;
    switch (depth) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32: bits = int64_t(width) * depth; break;
    case 15:
    case 16: bits = int64_t(width) * 16; break;
    default: return 0;
    }
    // Rounds up to whole 32-bit words: 3 pixels at depth 24 are 72 bits, so 3 words or 12 bytes.
    // The sum is 64-bit so a huge width cannot overflow before the limit check below turns it into
    // 0.
    int64_t bytes = (bits + 31) / 32 * 4;
    return bytes > INT32_MAX ? 0 : int(bytes);
}

bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    // Rows shorter than the depth needs would be read past their end.
    if (!IsWindow(window) || !bits || format.width <= 0 || format.height <= 0 ||
        RowBytes(format.depth, format.width) == 0 || format.pitch < RowBytes(format.depth, format.width))
        return false;
    return ActiveBackend().presentToWindow(window, bits, format, palette);
}

FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth) {
    return ActiveBackend().openFullscreen(window, width, height, depth);
}

}  // namespace plat
