/*
 * Turns a page of indexed or direct-colour pixels into RGBA bytes and keeps a copy of the page,
 * its shape and its palette to compare the next one with. Take refuses impossible shapes first,
 * then asks SameAsLast, and only on a difference stores the new copy and converts each pixel
 * through PixelColour.
 */
#include "platform/RgbaFrame.h"

#include <cstring>

#include "platform/DisplayBackend.h"

namespace plat {
namespace {

// Full scale stays full: 31 of 31 gives 255, and 16 of 31 gives 4080 / 31 = 131, rounded down.
constexpr uint32_t Widen(uint32_t c, uint32_t max) { return c * 255 / max; }

uint32_t PixelColour(const uint8_t* row, int x, int depth, const uint32_t* palette) {
    switch (depth) {
    case 1:
    case 4:
    case 8: return palette ? palette[PaletteIndex(row, x, depth)] & 0x00FFFFFF : 0;
    case 15: {
        uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
        return Widen((p >> 10) & 31, 31) << 16 | Widen((p >> 5) & 31, 31) << 8 | Widen(p & 31, 31);
    }
    case 16: {
        uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
        return Widen((p >> 11) & 31, 31) << 16 | Widen((p >> 5) & 63, 63) << 8 | Widen(p & 31, 31);
    }
    // The bytes lie blue, green, red in memory; the result is 0x00RRGGBB, as from the other
    // depths.
    case 24: return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    default: return uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x];
    }
}

}  // namespace

bool RgbaFrame::SameAsLast(const uint8_t* bits, const PixelFormat& format, const uint32_t* palette) const {
    // The shape is compared before the bytes: only with equal pitch and height does bits hold the
    // page.size() bytes that memcmp reads.
    if (format.depth != shape.depth || format.width != shape.width || format.height != shape.height ||
        format.pitch != shape.pitch || std::memcmp(page.data(), bits, page.size()) != 0)
        return false;
    if (format.depth > 8) return true;
    // Without a palette the page is unchanged only if the last one had none either.
    return palette ? paletted && std::memcmp(colours, palette, sizeof colours) == 0 : !paletted;
}

RgbaFrame::Update RgbaFrame::Take(const void* bits, const PixelFormat& format, const uint32_t* palette) {
    if (!bits || format.width <= 0 || format.height <= 0 || RowBytes(format.depth, format.width) == 0 ||
        format.pitch < RowBytes(format.depth, format.width))
        return Update::kRefused;
    const uint8_t* source = static_cast<const uint8_t*>(bits);
    if (SameAsLast(source, format, palette)) return Update::kUnchanged;
    page.assign(source, source + size_t(format.pitch) * size_t(format.height));
    shape = format;
    paletted = format.depth <= 8 && palette;
    if (paletted) std::memcpy(colours, palette, sizeof colours);
    rgba.resize(size_t(format.width) * size_t(format.height) * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < format.height; ++y) {
        const uint8_t* row = source + size_t(y) * size_t(format.pitch);
        for (int x = 0; x < format.width; ++x, out += 4) {
            uint32_t c = PixelColour(row, x, format.depth, palette);
            out[0] = uint8_t(c >> 16);
            out[1] = uint8_t(c >> 8);
            out[2] = uint8_t(c);
            out[3] = 255;
        }
    }
    return Update::kChanged;
}

}  // namespace plat
