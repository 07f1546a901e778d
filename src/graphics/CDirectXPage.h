// The full-screen drawing page: takes the display exclusively in a mode of the page's size
// and depth and draws straight into the back buffer of a flipping surface. The back buffer's
// pixels are reachable only between GFXBegin and Unlock; images lock on their own through
// LockForDraw / ReleaseAfterDraw when the page is not locked.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/CGfxPage.h"

namespace plat {
class FullscreenSurface;
}

class CDirectXPage : public CGfxPage {
public:
    // drawLock values.
    static constexpr int kDrawLockNone = 0;
    static constexpr int kDrawLockWasLocked = 1;  // the page was already locked when a draw asked
    static constexpr int kDrawLockTaken = 2;      // the draw locked it and unlocks it afterwards

    CDirectXPage();
    ~CDirectXPage() override;

    // Takes the display at width × height × depth (8, 15, 16, 24 or 32); false leaves the
    // display as it was. A 15- or 16-bit request takes the layout the display offers.
    bool Create(plat::HWND window, int width, int height, int depth);

    // Locks the back buffer (restoring a lost surface once); false when it cannot be had.
    bool GFXBegin();
    void Unlock();
    // Shows the back buffer, handing a changed palette to the display first.
    bool GFXUpdate();
    void LockForDraw() override;
    void ReleaseAfterDraw() override;

    // Palette store: 8-bit channels as given, presented unchanged, like the windowed page's.
    void SetPalette(const CPalette& palette) override;
    void GetPalette(CPalette& palette) override;

    bool IsLocked() const { return locked; }
    bool IsPaletteDirty() const { return paletteDirty; }
    int GetDrawLock() const { return drawLock; }
    const uint8_t* GetPaletteStore() const { return paletteStore; }

    // Whether the process-wide display object exists (set by the first page, cleared by the
    // destruction of any page).
    static bool DisplayObjectExists();

private:
    void Release();

    bool paletteDirty = false;
    bool locked = false;
    int drawLock = kDrawLockNone;
    uint8_t paletteStore[768] = {};  // 256 × red, green, blue
    std::unique_ptr<plat::FullscreenSurface> surface;
};
