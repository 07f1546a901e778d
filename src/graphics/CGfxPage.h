// A drawing page: the frame buffer the application renders into. Describes a rectangle of
// pixels (depth, size, pitch, pixel pointer), a drawing origin and an inclusive clip
// rectangle, and fills pixels, lines and rectangles in every depth. CWinGPage (windowed) and
// CDirectXPage (exclusive full screen) put the pixels on the display.
#pragma once

#include <cstdint>

#include "platform/WindowSystem.h"

class CPalette;

class CGfxPage {
public:
    // Handles of the display side; 0 = none. Stand-ins for the GDI objects of a windowed page.
    using Handle = uintptr_t;

    // formatFlags: the sign bit asks for LockForDraw / ReleaseAfterDraw around direct pixel access.
    static constexpr uint32_t kFormatLockNeeded = 0x80000000u;
    static constexpr uint32_t kFormatWindowed555 = 0x40000000u;
    static constexpr uint32_t kFormatFullscreen565 = 0xA0000000u;
    static constexpr uint32_t kFormatFullscreen555 = 0xC0000000u;

    CGfxPage() = default;
    CGfxPage(const CGfxPage&) = delete;
    CGfxPage& operator=(const CGfxPage&) = delete;
    virtual ~CGfxPage() = default;

    virtual Handle GetMemoryDC() const { return memoryDC; }
    virtual void Reserved() {}
    virtual plat::HWND GetWindow() const { return window; }
    // Pages with a palette exchange it with the display; the base page has none.
    virtual void SetPalette(const CPalette& palette) {}
    virtual void GetPalette(CPalette& palette) {}
    // The pair images call around direct pixel access when formatFlags is negative.
    virtual void LockForDraw() {}
    virtual void ReleaseAfterDraw() {}

    // Stores the four values, computes the pitch (rounded up to a multiple of 4) and clips to
    // the whole page. The origin stays. True.
    bool SetupPage(plat::HWND window, int width, int height, int depth);
    void SetOrigin(int x, int y) {
        originX = x;
        originY = y;
    }
    // Inclusive corners in any order; all four -1 selects the whole page.
    void SetClipRect(int x1, int y1, int x2, int y2);

    // 0x00RRGGBB to the page's pixel value (packed for 15 and 16 bits, 0 on palette pages).
    uint32_t ColourToPixel(uint32_t rgb) const;
    // Coordinates are relative to the origin unless absolute; clipped to the clip rectangle.
    void PutPixel(int x, int y, uint32_t value, bool absolute = false);
    void HLine(int x1, int x2, int y, uint32_t value, bool absolute = false);
    // Inclusive corners in any order.
    void FillRect(int x1, int y1, int x2, int y2, uint32_t value, bool absolute = false);
    // Raw value of a pixel in the page's layout (absolute coordinates, 0 outside the page);
    // for tests, screenshots and PNG export.
    uint32_t GetPixel(int x, int y) const;

    uint8_t* GetBits() const { return bits; }
    int GetOriginX() const { return originX; }
    int GetOriginY() const { return originY; }
    int GetDepth() const { return depth; }
    uint32_t GetFormatFlags() const { return formatFlags; }
    bool NeedsLock() const { return (formatFlags & kFormatLockNeeded) != 0; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetPitch() const { return pitch; }
    int GetClipLeft() const { return clipLeft; }
    int GetClipTop() const { return clipTop; }
    int GetClipRight() const { return clipRight; }
    int GetClipBottom() const { return clipBottom; }
    Handle GetPaletteHandle() const { return paletteHandle; }
    Handle GetBitmap() const { return bitmap; }
    Handle GetPreviousBitmap() const { return previousBitmap; }

protected:
    // Puts one pixel at an absolute position already known to lie inside the clip rectangle.
    void StorePixel(int x, int y, uint32_t value);

    uint8_t* bits = nullptr;  // first row; on a full-screen page valid only while locked
    int originX = 0, originY = 0;
    uint8_t depth = 0;
    uint32_t formatFlags = 0;
    int width = 0, height = 0;
    int pitch = 0;                                                   // bytes per row
    int clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;  // inclusive
    Handle memoryDC = 0;
    plat::HWND window = 0;
    Handle paletteHandle = 0;
    Handle bitmap = 0, previousBitmap = 0;
};
