// Random CopyArea sequences on surfaces of every depth: within one surface (overlapping in
// every direction and nibble or bit phase) and between two, with random clip rectangles.
// A plain per-pixel reference says what every pixel must hold afterwards; any difference
// aborts, and a step outside the pixels is caught by AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics/CContextDescriptor.h"
#include "graphics/CImageData.h"

namespace {

constexpr int kDepths[] = {1, 4, 8, 15, 16, 24, 32};
constexpr int kMaxSide = 24;
constexpr int kMaxSteps = 64;

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Next() { return at < size ? data[at++] : 0; }
    // A small signed coordinate around the surface, so clipping at every edge is exercised.
    int Coordinate() { return int(Next() % (kMaxSide + 8)) - 4; }
};

uint32_t Mask(int depth) {
    switch (depth) {
        case 1: return 0x1;
        case 4: return 0xF;
        case 8: return 0xFF;
        case 15: return 0x7FFF;
        case 16: return 0xFFFF;
        case 24: return 0xFFFFFF;
        default: return 0xFFFFFFFF;
    }
}

// A surface and what its pixels must be.
struct Surface {
    CContextDescriptor real;
    std::vector<uint32_t> model;
    int width = 0, height = 0, depth = 0;

    void Make(int newDepth, int w, int h, Bytes& bytes) {
        depth = newDepth;
        width = w;
        height = h;
        if (!real.CreateData(w, h, CImageData::FormatFromDepth(depth))) std::abort();
        model.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v = (uint32_t(bytes.Next()) * 0x9E3779B1u + uint32_t(x * 31 + y * 7)) & Mask(depth);
                real.PutDirectPixel(x, y, v);
                model[size_t(y) * size_t(w) + size_t(x)] = v;
            }
    }
    bool InClip(int x, int y) const {
        return x >= real.GetClipLeft() && x <= real.GetClipRight() && y >= real.GetClipTop() &&
               y <= real.GetClipBottom() && x >= 0 && y >= 0 && x < width && y < height;
    }
    void Compare(const char* what) const {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t got = real.GetDirectPixel(x, y) & Mask(depth);
                uint32_t want = model[size_t(y) * size_t(width) + size_t(x)];
                if (got != want) {
                    std::fprintf(stderr, "%s at depth %d: pixel (%d, %d) is %x, should be %x\n", what, depth, x, y,
                                 got, want);
                    std::abort();
                }
            }
    }
};

// What CopyArea must do: every pixel of the rectangle inside the source's clip goes to the
// same offset from the destination point if that lies inside the target's clip, as if the
// whole source were read before anything is written.
void ModelCopy(const Surface& s, int x, int y, int w, int h, int toX, int toY, Surface& t) {
    const std::vector<uint32_t> before = s.model;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int sx = x + col, sy = y + row, dx = toX + col, dy = toY + row;
            if (!s.InClip(sx, sy) || !t.InClip(dx, dy)) continue;
            t.model[size_t(dy) * size_t(t.width) + size_t(dx)] = before[size_t(sy) * size_t(s.width) + size_t(sx)];
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes{data, size};
    const int depth = kDepths[bytes.Next() % 7];
    Surface a, b;
    a.Make(depth, 1 + bytes.Next() % kMaxSide, 1 + bytes.Next() % kMaxSide, bytes);
    b.Make(depth, 1 + bytes.Next() % kMaxSide, 1 + bytes.Next() % kMaxSide, bytes);
    for (int step = 0; step < kMaxSteps && bytes.More(); ++step) {
        const uint8_t op = bytes.Next() % 4;
        Surface& first = (bytes.Next() & 1) ? b : a;
        Surface& other = &first == &a ? b : a;
        if (op == 0) {
            int left = bytes.Coordinate(), top = bytes.Coordinate();
            first.real.SetClipRect(left, top, left + bytes.Next() % (kMaxSide + 2), top + bytes.Next() % (kMaxSide + 2));
            continue;
        }
        int x = bytes.Coordinate(), y = bytes.Coordinate();
        int w = bytes.Next() % (kMaxSide + 4), h = bytes.Next() % (kMaxSide + 4);
        int toX = bytes.Coordinate(), toY = bytes.Coordinate();
        if (op == 1 || op == 2) {
            // Within one surface: the overlapping case.
            ModelCopy(first, x, y, w, h, toX, toY, first);
            first.real.CopyArea(x, y, w, h, toX, toY);
            first.Compare("copy within one surface");
        } else {
            ModelCopy(first, x, y, w, h, toX, toY, other);
            first.real.CopyArea(x, y, w, h, toX, toY, &other.real);
            other.Compare("copy between surfaces");
            first.Compare("the source of a copy");
        }
    }
    return 0;
}
