/*
 * Owns the pixel memory of a drawing page together with its logical palette. Create checks depth
 * and size, lets SetupPage fix the geometry, allocates pitch × height bytes and resets the palette
 * entries the depth uses; when the allocation fails, bits stays null. SetPalette and GetPalette
 * copy between the logical palette and a CPalette, limited by the smaller of the two, and copy
 * nothing on pages deeper than 8 bits.
 */
#include "graphics/CWinGPage.h"

#include <cstring>
#include <new>

#include "core/Log.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"

namespace {
// The first ten and last ten entries belong to the system on palette displays.
constexpr int kSystemEntries = 10;
// Alignment of page memory: a cache line.
constexpr std::align_val_t kPageAlignment{64};
// Handles are tokens here: nothing outside the page looks inside them.
CGfxPage::Handle NextHandle() {
    // Counts from 1, so 0 can stand for no handle, as in Release.
    static CGfxPage::Handle counter = 0;
    return ++counter;
}
}  // namespace

CWinGPage::CWinGPage() {
    for (PaletteEntry& entry : logicalPalette) entry = PaletteEntry{0, 0, 0, PC_NOCOLLAPSE};
    paletteHandle = NextHandle();
}

CWinGPage::~CWinGPage() { Release(); }

void CWinGPage::Release() {
    pageMemory.reset();
    bits = nullptr;
    memoryDC = 0;
    bitmap = 0;
    previousBitmap = 0;
    paletteHandle = 0;
    window = 0;
    width = height = pitch = 0;
    depth = 0;
    formatFlags = 0;
}

int CWinGPage::PaletteEntriesOfDepth() const {
    switch (depth) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Memory from the aligned new[] must go back through the delete[] of the same alignment, which the
// default deleter would not pass.
void CWinGPage::LineAlignedDelete::operator()(uint8_t* memory) const { ::operator delete[](memory, kPageAlignment); }

bool CWinGPage::Create(plat::HWND newWindow, int newWidth, int newHeight, int newDepth) {
    if (newWidth == 0 && newHeight == 0) newWidth = newHeight = 1;
    if (!IsKnownDepth(unsigned(newDepth))) {
        LogInfo("CWinGPage::Create Unsupported Bit Depth %d.", newDepth);
        return false;
    }
    if (newWidth < 0 || newHeight < 0) {
        LogInfo("CWinGPage::Create Unsupported Size %d x %d.", newWidth, newHeight);
        return false;
    }
    SetupPage(newWindow, newWidth, newHeight, newDepth);
    size_t size = size_t(pitch) * size_t(height);
    // One zero dimension gives size 0 and still gets a byte, so that null means only a failed
    // allocation. The new block is allocated before reset frees the old one.
    pageMemory.reset(static_cast<uint8_t*>(::operator new[](size ? size : 1, kPageAlignment, std::nothrow)));
    if (pageMemory) std::memset(pageMemory.get(), 0, size);  // zeroed, row padding included
    if (!pageMemory) {
        LogError("CWinGPage::Create could not allocate %zu bytes for a %d x %d page.", size, width, height);
        bits = nullptr;
        return false;
    }
    bits = pageMemory.get();
    memoryDC = NextHandle();
    previousBitmap = NextHandle();
    bitmap = NextHandle();
    formatFlags = 0;
    switch (newDepth) {
    case 1:
    case 4:
        for (int i = 0; i < PaletteEntriesOfDepth(); ++i) logicalPalette[i] = PaletteEntry{0, 0, 0, PC_NOCOLLAPSE};
        paletteHandle = NextHandle();
        break;
    case 8:
        for (int i = 0; i < kPaletteEntries; ++i) {
            bool system = i < kSystemEntries || i >= kPaletteEntries - kSystemEntries;
            // Indices 0 to 9 and 246 to 255 keep their colours and lose only the flag.
            if (system)
                logicalPalette[i].flags = 0;
            else
                logicalPalette[i] = PaletteEntry{0, 0, 0, PC_NOCOLLAPSE};
        }
        paletteHandle = NextHandle();
        break;
    case 15:
    case 16:
        formatFlags = kFormatWindowed555;
        // A 16-bit request ends up as depth 15 too; both take two bytes per pixel.
        depth = 15;
        break;
    default: break;
    }
    for (int y = 0; y < height; ++y) HLine(0, width - 1, y, 0, true);
    return true;
}

void CWinGPage::SetPalette(const CPalette& palette) {
    int entries = PaletteEntriesOfDepth();
    if (entries == 0 || !palette.GetEntries()) return;
    // A shorter palette leaves the remaining entries as they were.
    if (entries > int(palette.GetSize())) entries = int(palette.GetSize());
    const uint8_t* rgb = palette.GetEntries();
    for (int i = 0; i < entries; ++i)
        logicalPalette[i] = PaletteEntry{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], PC_NOCOLLAPSE};
    paletteHandle = NextHandle();
}

void CWinGPage::GetPalette(CPalette& palette) {
    int entries = PaletteEntriesOfDepth();
    // The caller's size decides how much arrives: a 16-entry palette gets the first 16 of 256
    // colours.
    if (entries > int(palette.GetSize())) entries = int(palette.GetSize());
    for (int i = 0; i < entries; ++i) {
        const PaletteEntry& e = logicalPalette[i];
        palette.SetColor(uint32_t(i), e.red, e.green, e.blue);
    }
}
