// The canvas picture under any order of pages: repeated, changed in a byte, in a palette entry,
// with the palette gone or back, in another depth, shape or pitch, or refused. A plain model
// converts every page from scratch, bit by bit; the frame must always hold the model's picture
// of the last page it took, say kUnchanged exactly when that page is the one it took before
// (so nothing is pushed twice, and nothing changed is left unpushed), and refuse exactly the
// shapes the model refuses. Any difference aborts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzBytes.h"
#include "platform/RgbaFrame.h"

namespace {

using plat::PixelFormat;
using plat::RgbaFrame;

constexpr int kDepths[] = {1, 4, 8, 15, 16, 24, 32, 0, 7};
constexpr int kMaxSide = 9;

[[noreturn]] void Fail(const char* what, int step) {
    std::fprintf(stderr, "rgba frame: %s (step %d)\n", what, step);
    std::abort();
}

struct Page {
    PixelFormat format{8, 1, 1, 4};
    std::vector<uint8_t> bits = std::vector<uint8_t>(4);
    bool paletted = true;
    std::array<uint32_t, 256> palette{};
};

int BitsPerPixel(int depth) { return depth == 15 ? 16 : depth; }

bool ModelRefuses(const PixelFormat& f) {
    bool known = f.depth == 1 || f.depth == 4 || f.depth == 8 || f.depth == 15 || f.depth == 16 || f.depth == 24 ||
                 f.depth == 32;
    if (!known || f.width <= 0 || f.height <= 0) return true;
    int wordsPerRow = (f.width * BitsPerPixel(f.depth) + 31) / 32;
    return f.pitch < wordsPerRow * 4;
}

// The pixel's bits as the number they spell: the leftmost pixel first, in the high bits of a
// byte for palette depths, little-endian for the wider ones.
uint32_t RawPixel(const Page& p, int x, int y) {
    int bpp = BitsPerPixel(p.format.depth);
    const uint8_t* row = p.bits.data() + size_t(y) * size_t(p.format.pitch);
    if (bpp < 8) {
        int bit = x * bpp;
        return (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
    }
    uint32_t value = 0;
    for (int b = bpp / 8 - 1; b >= 0; --b) value = value << 8 | row[x * (bpp / 8) + b];
    return value;
}

uint32_t Scale(uint32_t value, int bits) { return value * 255 / ((1u << bits) - 1); }

std::vector<uint8_t> ModelPicture(const Page& p) {
    std::vector<uint8_t> out;
    for (int y = 0; y < p.format.height; ++y) {
        for (int x = 0; x < p.format.width; ++x) {
            uint32_t v = RawPixel(p, x, y), r, g, b;
            switch (p.format.depth) {
            case 15: r = Scale(v >> 10 & 31, 5), g = Scale(v >> 5 & 31, 5), b = Scale(v & 31, 5); break;
            case 16: r = Scale(v >> 11 & 31, 5), g = Scale(v >> 5 & 63, 6), b = Scale(v & 31, 5); break;
            case 24:
            case 32: r = v >> 16 & 255, g = v >> 8 & 255, b = v & 255; break;
            default: {
                uint32_t c = p.paletted ? p.palette[v] : 0;
                r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
            }
            }
            out.insert(out.end(), {uint8_t(r), uint8_t(g), uint8_t(b), 255});
        }
    }
    return out;
}

// Whether two pages show alike as far as the frame may know: the same bytes and shape, and for
// palette depths the same palette or none.
bool SamePage(const Page& a, const Page& b) {
    const PixelFormat &f = a.format, &g = b.format;
    if (f.depth != g.depth || f.width != g.width || f.height != g.height || f.pitch != g.pitch) return false;
    size_t size = size_t(f.pitch) * size_t(f.height);
    for (size_t i = 0; i < size; ++i)
        if (a.bits[i] != b.bits[i]) return false;
    if (f.depth > 8) return true;
    return a.paletted == b.paletted && (!a.paletted || a.palette == b.palette);
}

void Reshape(Page& p, FuzzBytes& in) {
    p.format.depth = kDepths[in.Pick(int(sizeof kDepths / sizeof kDepths[0]))];
    p.format.width = in.Pick(kMaxSide + 1);
    p.format.height = in.Pick(4) + 1;
    int rowBytes =
        (p.format.width * (BitsPerPixel(p.format.depth) > 0 ? BitsPerPixel(p.format.depth) : 8) + 31) / 32 * 4;
    // Mostly whole rows, some padded, some short (refused).
    p.format.pitch = rowBytes + 4 * in.Pick(3) - (in.Pick(8) == 0 ? 1 + in.Pick(4) : 0);
    size_t size = size_t(p.format.pitch > 0 ? p.format.pitch : 0) * size_t(p.format.height);
    p.bits.assign(size, 0);
    for (uint8_t& b : p.bits) b = in.Next();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes in(data, size);
    RgbaFrame frame;
    Page page;
    Page taken;  // the last page the frame took (not refused)
    bool hasTaken = false;
    for (int step = 0; step < 64 && in.More(); ++step) {
        switch (in.Pick(6)) {
        case 0: break;  // the same page again
        case 1:
            if (!page.bits.empty()) page.bits[in.Pick(256) % page.bits.size()] ^= uint8_t(1 + in.Pick(255));
            break;
        case 2: page.palette[in.Pick(256)] = in.Word(); break;
        case 3: page.paletted = !page.paletted; break;
        case 4: Reshape(page, in); break;
        case 5: page = taken; break;  // back to the page shown
        }
        RgbaFrame::Update update = frame.Take(page.bits.empty() ? nullptr : page.bits.data(), page.format,
                                              page.paletted ? page.palette.data() : nullptr);
        bool refuses = ModelRefuses(page.format) || page.bits.empty();
        if ((update == RgbaFrame::Update::kRefused) != refuses)
            Fail("refused a page the model takes, or took one it refuses", step);
        if (refuses) continue;
        bool same = hasTaken && SamePage(page, taken);
        if ((update == RgbaFrame::Update::kUnchanged) != same)
            Fail(same ? "converted the page shown again" : "kept a picture the page changed", step);
        if (frame.Width() != page.format.width || frame.Height() != page.format.height)
            Fail("the picture's size", step);
        std::vector<uint8_t> expected = ModelPicture(page);
        for (size_t i = 0; i < expected.size(); ++i)
            if (frame.Pixels()[i] != expected[i]) Fail("a pixel differs from the model's", step);
        taken = page;
        hasTaken = true;
    }
    return 0;
}
