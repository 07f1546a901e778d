#include "platform/MemoryFullscreenSurface.h"

#include "platform/DisplayBackend.h"

namespace plat {

MemoryFullscreenSurface::MemoryFullscreenSurface(int width, int height, int displayDepth)
    : format{displayDepth, width, height, RowBytes(displayDepth, width)},
      buffer(size_t(format.pitch) * size_t(height)) {}

void* MemoryFullscreenSurface::Lock(int& pitch) {
    pitch = format.pitch;
    return buffer.data();
}

void MemoryFullscreenSurface::SetPalette(const uint8_t* rgb768) {
    for (int i = 0; i < 256; ++i)
        palette[i] = uint32_t(rgb768[3 * i]) << 16 | uint32_t(rgb768[3 * i + 1]) << 8 | rgb768[3 * i + 2];
}

}  // namespace plat
