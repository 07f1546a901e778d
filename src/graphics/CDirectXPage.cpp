/*
 * Runs the exclusive full-screen page: Create opens a flipping surface and sizes the page,
 * GFXBegin locks the back buffer and publishes its address and pitch, Unlock withdraws the
 * address, and GFXUpdate flips. Drawing inherited from CGfxPage works on bits, so it has an effect
 * only between a successful GFXBegin and Unlock. LockForDraw and ReleaseAfterDraw wrap the same
 * lock for a single draw and remember in drawLock who took it. Palette changes wait in
 * paletteStore until the next GFXUpdate.
 */
#include "graphics/CDirectXPage.h"

#include <cstring>

#include "core/Log.h"
#include "graphics/CPalette.h"
#include "platform/Display.h"

namespace {
// One display object serves the process; the first page brings it up.
bool g_displayObject = false;
// A lost surface is restored and the flip retried a bounded number of times, so a display
// that keeps failing cannot hang the frame.
constexpr int kFlipAttempts = 8;
}  // namespace

bool CDirectXPage::DisplayObjectExists() { return g_displayObject; }

CDirectXPage::CDirectXPage() { g_displayObject = true; }

CDirectXPage::~CDirectXPage() { Release(); }

void CDirectXPage::Release() {
    // The unlock needs a living surface, so it comes before the reset that destroys it.
    if (locked && surface) surface->Unlock();
    locked = false;
    surface.reset();  // returns the window to normal and restores the display mode
    g_displayObject = false;
    bits = nullptr;
    window = 0;
    width = height = pitch = 0;
    depth = 0;
    formatFlags = 0;
}

bool CDirectXPage::Create(plat::HWND newWindow, int newWidth, int newHeight, int newDepth) {
    if (newDepth != 8 && newDepth != 15 && newDepth != 16 && newDepth != 24 && newDepth != 32) {
        LogInfo("Fehler: CDirectXPage.Create Unsupported Bit Depth.");
        return false;
    }
    if (locked && surface) surface->Unlock();
    locked = false;
    // Emptied here on purpose: reset(OpenFullscreen(...)) alone would open the new surface while
    // the old one still held the display.
    surface.reset();
    // The old back buffer is gone: its pixels must not stay reachable if the new one fails.
    bits = nullptr;
    surface.reset(plat::OpenFullscreen(newWindow, newWidth, newHeight, newDepth));
    if (!surface) return false;
    g_displayObject = true;
    formatFlags = 0;
    // 15 and 16 bits are interchangeable requests: asking for 15 on a display that reports 16
    // gives a depth of 16 with the 565 flags. Both flag values contain the sign bit, so NeedsLock
    // answers true for them.
    if (newDepth == 15 || newDepth == 16) {
        if (surface->DisplayDepth() == 16) {
            newDepth = 16;
            formatFlags = kFormatFullscreen565;
        } else {
            newDepth = 15;
            formatFlags = kFormatFullscreen555;
        }
    }
    // The pitch computed here is provisional; GFXBegin replaces it with the one the surface
    // reports.
    SetupPage(newWindow, newWidth, newHeight, newDepth);
    bits = nullptr;
    if (newDepth == 8) {
        // Until SetPalette is called, entry i is (i, 0, i), for example (128, 0, 128) for entry
        // 128. It goes to the surface at once, without paletteDirty.
        for (int i = 0; i < 256; ++i) {
            paletteStore[3 * i] = uint8_t(i);
            paletteStore[3 * i + 1] = 0;
            paletteStore[3 * i + 2] = uint8_t(i);
        }
        surface->SetPalette(paletteStore);
    }
    return true;
}

bool CDirectXPage::GFXBegin() {
    if (locked) return true;
    if (!surface) {
        LogInfo("Fehler: DirectXPage.GFXBegin Irgendwas ist nicht in Ordnung.");
        return false;
    }
    int lockedPitch = 0;
    void* memory = surface->Lock(lockedPitch);
    // Only a lost surface earns a second try; the lock has to be taken again after Restore,
    // because the first one gave no memory.
    if (!memory && surface->IsLost()) {
        if (!surface->Restore()) {
            LogInfo("Fehler: DirectXPage.GFXBegin Couldn´t restore back Screen.");
            return false;
        }
        memory = surface->Lock(lockedPitch);
    }
    if (!memory) {
        LogInfo("Fehler: DirectXPage.GFXBegin Irgendwas ist nicht in Ordnung.");
        return false;
    }
    // Rows must be stepped by the surface's pitch, which need not equal the width times the pixel
    // size.
    pitch = lockedPitch;
    bits = static_cast<uint8_t*>(memory);
    locked = true;
    return true;
}

void CDirectXPage::Unlock() {
    if (!locked) return;
    if (surface) surface->Unlock();
    locked = false;
    bits = nullptr;
}

void CDirectXPage::LockForDraw() {
    if (locked) {
        drawLock = kDrawLockWasLocked;
    } else {
        GFXBegin();
        // Recorded even if GFXBegin failed; ReleaseAfterDraw therefore tests locked as well before
        // it unlocks.
        drawLock = kDrawLockTaken;
    }
}

void CDirectXPage::ReleaseAfterDraw() {
    // A lock that was there before the draw stays, so an image drawn between GFXBegin and Unlock
    // does not end the caller's access.
    if (drawLock == kDrawLockTaken && locked) Unlock();
    drawLock = kDrawLockNone;
}

bool CDirectXPage::GFXUpdate() {
    if (!surface) {
        LogInfo("Fehler: DirectXPage.GFXUpdate Irgendwas ist nicht in Ordnung.");
        return false;
    }
    if (paletteDirty) {
        paletteDirty = false;
        surface->SetPalette(paletteStore);
    }
    for (int attempt = 0; attempt < kFlipAttempts; ++attempt) {
        if (surface->Flip()) return true;
        // Restoring helps only against a lost surface; another flip failure ends the loop at once.
        if (!surface->IsLost()) {
            LogInfo("Fehler: DirectXPage.GFXUpdate Irgendwas ist nicht in Ordnung.");
            return false;
        }
        if (!surface->Restore()) {
            LogInfo("Fehler: DirectXPage.GFXUpdate Couldn´t restore back Screen.");
            return false;
        }
    }
    LogInfo("Fehler: DirectXPage.GFXUpdate Irgendwas ist nicht in Ordnung.");
    return false;
}

void CDirectXPage::SetPalette(const CPalette& palette) {
    const uint8_t* rgb = palette.GetEntries();
    if (!rgb) return;
    // A smaller palette replaces only the front of the store: 16 colours overwrite 48 bytes and
    // the entries from 16 on keep their values.
    size_t bytes = std::min<size_t>(sizeof paletteStore, size_t(palette.GetSize()) * 3);
    std::memcpy(paletteStore, rgb, bytes);
    paletteDirty = true;
}

void CDirectXPage::GetPalette(CPalette& palette) {
    // Answers from the store, so a palette that still waits for GFXUpdate is already visible here.
    uint32_t entries = std::min<uint32_t>(256, palette.GetSize());
    for (uint32_t i = 0; i < entries; ++i)
        palette.SetColor(i, paletteStore[3 * i], paletteStore[3 * i + 1], paletteStore[3 * i + 2]);
}
