// A full-screen surface whose "display mode" is its own memory, shown through the window by
// the backend on each flip: desktop full screen, where nothing can take the display away.
// Internal to the platform layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Display.h"

namespace plat {

class MemoryFullscreenSurface : public FullscreenSurface {
public:
    // width × height pixels of displayDepth bits, rows of whole 32-bit words, all 0.
    MemoryFullscreenSurface(int width, int height, int displayDepth);

    // The depth such a surface shows for a request of width × height at depth (16, the 5-6-5
    // layout, for 15 or 16); 0 when the request cannot be had.
    static int DisplayDepthFor(int width, int height, int depth);

    int DisplayDepth() const override { return format.depth; }
    int Width() const override { return format.width; }
    int Height() const override { return format.height; }
    void* Lock(int& pitch) override;
    void Unlock() override {}
    void SetPalette(const uint8_t* rgb768) override;
    // The memory is never taken away.
    bool IsLost() const override { return false; }
    bool Restore() override { return true; }

protected:
    // What a flip shows: the pixels, their layout and the palette as 0x00RRGGBB.
    const void* Bits() const { return buffer.data(); }
    const PixelFormat& Format() const { return format; }
    const uint32_t* Palette() const { return palette; }

private:
    PixelFormat format;
    std::vector<uint8_t> buffer;
    uint32_t palette[256] = {};
};

}  // namespace plat
