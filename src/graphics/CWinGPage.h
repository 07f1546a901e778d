// The windowed drawing page: pixels in page memory of its own, handed to the window on each
// paint message (the window code calls Present). A 15- or 16-bit request gives a 5-5-5 page.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/CGfxPage.h"

class CWinGPage : public CGfxPage {
public:
    // One entry of the logical palette.
    struct PaletteEntry {
        uint8_t red = 0, green = 0, blue = 0, flags = 0;
    };
    static constexpr uint8_t PC_NOCOLLAPSE = 0x04;
    static constexpr uint16_t kPaletteVersion = 0x300;
    static constexpr int kPaletteEntries = 256;

    CWinGPage();
    ~CWinGPage() override;

    // Allocates zeroed page memory of width × height (0 × 0 becomes 1 × 1) in depth 1, 4, 8,
    // 15, 16, 24 or 32; false for any other depth.
    bool Create(plat::HWND window, int width, int height, int depth);
    // Puts the page into a window: the page's own unless useWindow names another. The display
    // layer scales to the client area itself, so stretch, dc and haveDC only keep the call's
    // shape. False when the window does not exist or the page has no pixels.
    bool Present(bool stretch = false, bool useWindow = false, plat::HWND otherWindow = 0, Handle dc = 0,
                 bool haveDC = false);

    void SetPalette(const CPalette& palette) override;
    void GetPalette(CPalette& palette) override;

    const PaletteEntry* GetLogicalPalette() const { return logicalPalette; }
    uint16_t GetPaletteVersion() const { return kPaletteVersion; }

private:
    void Release();
    // Entries of the colour table a depth up to 8 uses: 2, 16 or 256; 0 above.
    int PaletteEntriesOfDepth() const;

    PaletteEntry logicalPalette[kPaletteEntries];
    // Page memory starts on a cache line, so that frames write whole lines from the first pixel.
    struct LineAlignedDelete {
        void operator()(uint8_t* memory) const;
    };
    std::unique_ptr<uint8_t[], LineAlignedDelete> pageMemory;
};
