// Putting page memory on the screen. Windowed: the page keeps its pixels and hands them to
// the window on WM_PAINT, scaled to the client area with the page's aspect ratio kept and
// sharp pixels. Full screen: an exclusive surface that the page locks, draws into and flips.
#pragma once

#include <cstdint>

#include "platform/WindowSystem.h"

namespace plat {

// Pixel layout of page memory. Depth 15 is 5-5-5 and 16 is 5-6-5 in a little-endian word;
// 24 and 32 store blue, green, red (and a spare byte); 8 and below index the palette.
struct PixelFormat {
    int depth = 16;  // 1, 4, 8, 15, 16, 24 or 32
    int width = 0, height = 0;
    int pitch = 0;  // bytes per row
};

// Copies page memory to the window's client area (WM_PAINT of a windowed page). palette
// holds 256 entries 0x00RRGGBB for depths up to 8 and may be null otherwise. False when the
// window does not exist.
bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);

// The exclusive full-screen surface.
class FullscreenSurface {
public:
    virtual ~FullscreenSurface() = default;
    // Depth of the display mode in use: 15 (5-5-5) or 16 (5-6-5) for a 16-bit request.
    virtual int DisplayDepth() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Locks the back buffer for drawing; null when the surface is lost and could not be
    // restored. pitch receives the bytes per row.
    virtual void* Lock(int& pitch) = 0;
    virtual void Unlock() = 0;
    // Shows the back buffer; false when the surface was lost.
    virtual bool Flip() = 0;
    // 256 × (red, green, blue) for palette modes.
    virtual void SetPalette(const uint8_t* rgb768) = 0;
    // True after the display was taken away (focus lost); Restore tries to get it back.
    virtual bool IsLost() const = 0;
    virtual bool Restore() = 0;
};

// Takes the display exclusively at width × height and the given depth (8, 15, 16, 24 or 32)
// for the window; null when the mode cannot be had, the window does not exist or another
// surface is open (the caller falls back to windowed). The window returns to normal when
// the surface is deleted. The SDL backend shows the surface as desktop full screen, scaled
// with the aspect ratio kept, and reports 16 (5-6-5) for a 15- or 16-bit request.
FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth);

}  // namespace plat
