// Present lives apart from the rest of CWinGPage so that programs which only draw into page
// memory (tools, tests, benchmarks) do not pull in the display layer.
#include "graphics/CWinGPage.h"
#include "platform/Display.h"

bool CWinGPage::Present(bool stretch, bool useWindow, plat::HWND otherWindow, Handle dc, bool haveDC) {
    if (!bits) return false;
    plat::HWND target = useWindow ? otherWindow : window;
    plat::PixelFormat format;
    format.depth = depth;
    format.width = width;
    format.height = height;
    format.pitch = pitch;
    uint32_t colours[kPaletteEntries];
    const uint32_t* palette = nullptr;
    if (depth <= 8) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            const PaletteEntry& e = logicalPalette[i];
            colours[i] = uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
        }
        palette = colours;
    }
    return plat::PresentToWindow(target, bits, format, palette);
}
