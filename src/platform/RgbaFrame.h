// A page's picture as the bytes a canvas takes: red, green, blue and 255 for every pixel, the
// 15- and 16-bit channels widened as the framework's pictures and PNG files widen them
// (c × 255 / max), so a canvas shows the very pixels of the headless page. The picture is
// converted again only when the page's bytes, shape or palette changed since the last one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Display.h"

namespace plat {

class RgbaFrame {
public:
    enum class Update {
        kRefused,    // a shape no picture has (no size, an unknown depth, rows shorter than the depth needs)
        kUnchanged,  // the page taken last: nothing new to show
        kChanged,    // Pixels() hold the new picture
    };

    // The page: format.pitch bytes a row; palette: 256 entries 0x00RRGGBB for depths up to 8
    // (null shows black), ignored above.
    Update Take(const void* bits, const PixelFormat& format, const uint32_t* palette);

    // Width() × Height() pixels of 4 bytes, rows top down, of the last page taken.
    const uint8_t* Pixels() const { return rgba.data(); }
    int Width() const { return shape.width; }
    int Height() const { return shape.height; }

private:
    bool SameAsLast(const uint8_t* bits, const PixelFormat& format, const uint32_t* palette) const;

    std::vector<uint8_t> page;  // the page memory last taken, pitch × height bytes
    PixelFormat shape{0, 0, 0, 0};
    bool paletted = false;  // a palette came with it (depths up to 8)
    uint32_t colours[256] = {};
    std::vector<uint8_t> rgba;
};

}  // namespace plat
