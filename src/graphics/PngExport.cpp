/*
 * Turns images and drawing pages into PNG files. A page is first copied into an image of its own
 * size and depth, the image is then expanded to three bytes per pixel, and those bytes go to the
 * platform's PNG writer. A failing stage returns false, and the two saving functions log the
 * reason before they pass the failure on.
 */
#include "graphics/PngExport.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/Log.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "platform/Png.h"

namespace {
uint32_t PixelRgb(const CImage& image, const uint8_t* row, uint32_t x, const CPalette& palette) {
    // An index beyond the palette's end gives black instead of reading outside it.
    auto lookUp = [&palette](uint32_t index) { return index < palette.GetSize() ? palette.GetRgb(index) : 0u; };
    switch (image.GetDepth()) {
    // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5. At 4 bits the
    // even pixel is the high half, so x = 5 takes the low half of byte 2.
    case 1: return lookUp(row[x >> 3] >> (7 - (x & 7)) & 1);
    case 4: return lookUp((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    case 8: return lookUp(row[x]);
    case 15: return Rgb15ToRgb(uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8);
    case 16: return Rgb16ToRgb(uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8);
    // Blue comes first in memory, so the bytes assemble to 0xRRGGBB. At 32 bits the fourth byte is
    // ignored.
    case 24: return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
    case 32: return uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16;
    default: return 0;
    }
}
}  // namespace

bool ImageToRgb(const CImage& image, const CPalette* palette, std::vector<uint8_t>& rgb) {
    int depth = image.GetDepth();
    // The depth must be known before it serves as a shift count below.
    if (!image.GetData() || !IsKnownDepth(depth)) return false;
    // Depth 4 gets 16 greys. Above 8 bits the palette is not consulted, so its size does not
    // matter.
    CPalette lookUp = palette ? *palette : CPalette::GreyPalette(depth <= 8 ? 1u << depth : 2);
    rgb.assign(size_t(image.GetWidth()) * image.GetHeight() * 3, 0);
    uint8_t* out = rgb.data();
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetData() + size_t(y) * image.LineBytes();
        for (int x = 0; x < image.GetWidth(); ++x, out += 3) {
            uint32_t colour = PixelRgb(image, row, uint32_t(x), lookUp);
            out[0] = uint8_t(colour >> 16);
            out[1] = uint8_t(colour >> 8);
            out[2] = uint8_t(colour);
        }
    }
    return true;
}

bool SaveImagePng(const CImage& image, const CPalette* palette, const char* path) {
    std::vector<uint8_t> rgb;
    // An image with data but zero width or height converts to an empty buffer successfully, hence
    // the separate size test.
    if (!ImageToRgb(image, palette, rgb) || image.GetWidth() == 0 || image.GetHeight() == 0) {
        LogInfo("Fehler: SaveImagePng Image of %d x %d, depth %d, has no pixels to write to %s.", image.GetWidth(),
                image.GetHeight(), image.GetDepth(), path ? path : "(null)");
        return false;
    }
    std::string error;
    if (!plat::WritePngRgb(path, image.GetWidth(), image.GetHeight(), rgb.data(), &error)) {
        LogInfo("Fehler: SaveImagePng Could'nt write %s: %s. Check the folder and its permissions.",
                path ? path : "(null)", error.c_str());
        return false;
    }
    return true;
}

bool SavePagePng(CGfxPage& page, const char* path) {
    // Packed page depths are grabbed byte by byte: GetImage moves whole pixels only.
    CImage shot(page.GetWidth(), page.GetHeight(), page.GetDepth(), 0, 0);
    bool grabbed = false;
    if (page.GetDepth() >= 8) {
        grabbed = shot.GetImage(&page, 0, 0) == 1;
    } else if (shot.GetData()) {
        // The lock has to enclose every use of the pointer: the bits are fetched after it, and the
        // rows are copied before the release.
        if (page.NeedsLock()) page.LockForDraw();
        if (const uint8_t* bits = page.GetBits()) {
            // Rows lie a pitch apart in the page but LineBytes apart in the image, so each is
            // copied on its own.
            for (int y = 0; y < page.GetHeight(); ++y)
                std::copy(bits + ptrdiff_t(y) * page.GetPitch(),
                          bits + ptrdiff_t(y) * page.GetPitch() + shot.LineBytes(),
                          shot.GetData() + size_t(y) * shot.LineBytes());
            grabbed = true;
        }
        if (page.NeedsLock()) page.ReleaseAfterDraw();
    }
    if (!grabbed) {
        LogInfo("Fehler: SavePagePng Could'nt read the page (%d x %d, depth %d) for %s.", page.GetWidth(),
                page.GetHeight(), page.GetDepth(), path ? path : "(null)");
        return false;
    }
    CPalette palette;
    page.GetPalette(palette);
    return SaveImagePng(shot, page.GetDepth() <= 8 ? &palette : nullptr, path);
}
