/*
 * Keeps a full-screen picture in ordinary memory: Lock hands out the buffer with its row pitch,
 * and a subclass reads the same bytes when it shows a flip.
 */
#include "platform/MemoryFullscreenSurface.h"

#include "platform/DisplayBackend.h"

namespace plat {

MemoryFullscreenSurface::MemoryFullscreenSurface(int width, int height, int displayDepth)
    : format{displayDepth, width, height, RowBytes(displayDepth, width)},
      buffer(size_t(format.pitch) * size_t(height)) {}

int MemoryFullscreenSurface::DisplayDepthFor(int width, int height, int depth) {
    if (width <= 0 || height <= 0 || width > kMaxFullscreenSide || height > kMaxFullscreenSide) return 0;
    switch (depth) {
    case 8:
    case 24:
    case 32: return depth;
    case 15:
    case 16: return 16;  // the 5-6-5 layout
    default: return 0;
    }
}

void* MemoryFullscreenSurface::Lock(int& pitch) {
    pitch = format.pitch;
    return buffer.data();
}

// Reads 256 triples in red, green, blue order and packs each into one word: 255, 128, 0 becomes
// 0x00FF8000.
void MemoryFullscreenSurface::SetPalette(const uint8_t* rgb768) {
    for (int i = 0; i < 256; ++i)
        palette[i] = uint32_t(rgb768[3 * i]) << 16 | uint32_t(rgb768[3 * i + 1]) << 8 | rgb768[3 * i + 2];
}

}  // namespace plat
