// Random sequences of the three pixel-moving operations, each against a plain per-pixel
// reference written here (read a pixel, compute, write a pixel):
//  - CopyArea on surfaces of every depth, within one surface (overlapping in every direction
//    and nibble or bit phase) and between two, of one depth or two (the source then converts
//    itself first), with random clip rectangles;
//  - ConvertInto and ConvertSelfTo between raw buffers of every format id, with and without a
//    colour key, palettes where the format has one (or none at all), odd pitches, regions
//    reaching past either buffer and a buffer converted into itself;
//  - PutImage of images of every depth onto pages of every depth, with every subset of the
//    drawing flags, clip rectangles, origins, mirroring, mask images (the drawn image itself
//    among them), CompressLists good and broken, and pages that are only valid while locked.
// Any difference aborts; a step outside the pixels is caught by AddressSanitizer. The first
// input byte picks the operation family; pixels come from a small generator seeded by the
// input, so short inputs still run a few operations.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzBytes.h"
#include "graphics/CContextDescriptor.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageData.h"
#include "graphics/CPalette.h"

namespace {

constexpr int kDepths[] = {1, 4, 8, 15, 16, 24, 32};
constexpr int kMaxSide = 24;
constexpr int kMaxSteps = 64;

[[noreturn]] __attribute__((format(printf, 1, 2))) void Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}

struct Bytes : FuzzBytes {
    using FuzzBytes::FuzzBytes;
    // A small signed coordinate around a surface, so clipping at every edge is exercised.
    int Coordinate(int side = kMaxSide) { return int(Next() % (side + 8)) - 4; }
};

// Pixel contents: a xorshift generator seeded from the input.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
    }
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }
};

// ---- Channel rules, written out ---------------------------------------------------------

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }
uint32_t Red(uint32_t rgb) { return rgb >> 16 & 0xFF; }
uint32_t Green(uint32_t rgb) { return rgb >> 8 & 0xFF; }
uint32_t Blue(uint32_t rgb) { return rgb & 0xFF; }
uint32_t Pack15(uint32_t rgb) { return (Red(rgb) >> 3) << 10 | (Green(rgb) >> 3) << 5 | (Blue(rgb) >> 3); }
uint32_t Pack16(uint32_t rgb) { return (Red(rgb) >> 3) << 11 | (Green(rgb) >> 2) << 5 | (Blue(rgb) >> 3); }
uint32_t Pack4444(uint32_t alpha, uint32_t rgb) {
    return (alpha >> 4) << 12 | (Red(rgb) >> 4) << 8 | (Green(rgb) >> 4) << 4 | (Blue(rgb) >> 4);
}
uint32_t Widen5(uint32_t c) { return c * 255 / 31; }
uint32_t Widen6(uint32_t c) { return c * 255 / 63; }
uint32_t Red5Of15(uint32_t p) { return p >> 10 & 31; }
uint32_t Green5Of15(uint32_t p) { return p >> 5 & 31; }
uint32_t Red5Of16(uint32_t p) { return p >> 11 & 31; }
uint32_t Green6Of16(uint32_t p) { return p >> 5 & 63; }
uint32_t Blue5(uint32_t p) { return p & 31; }
uint32_t Widen15(uint32_t p) { return Rgb(Widen5(Red5Of15(p)), Widen5(Green5Of15(p)), Widen5(Blue5(p))); }
uint32_t Widen16(uint32_t p) { return Rgb(Widen5(Red5Of16(p)), Widen6(Green6Of16(p)), Widen5(Blue5(p))); }
uint32_t From15To16(uint32_t p) { return Red5Of15(p) << 11 | ((Green5Of15(p) * 63 + 15) / 31) << 5 | Blue5(p); }
uint32_t From16To15(uint32_t p) { return Red5Of16(p) << 10 | (Green6Of16(p) >> 1) << 5 | Blue5(p); }

// ======================================================================================
// ConvertInto and ConvertSelfTo
// ======================================================================================

constexpr int kFormatCount = 13;  // ids 1 ... 13

struct FormatLayout {
    int bits;         // bits per pixel
    int bytes;        // whole bytes per pixel, 0 below 8 bits
    int paletteSize;  // entries of the palette a new buffer gets
};

FormatLayout LayoutOf(int format) {
    switch (format) {
        case 1: return {8, 1, 256};
        case 2:
        case 4:
        case 9: return {16, 2, 0};
        case 3: return {15, 2, 0};
        case 5: return {24, 3, 0};
        case 6:
        case 7: return {32, 4, 0};
        case 8: return {8, 1, 0};
        case 11: return {4, 0, 16};
        case 12: return {1, 0, 2};
        case 13: return {2, 0, 4};
        default: return {0, 0, 0};
    }
}

int MinPitchOf(int format, int width) {
    switch (format) {
        case 11: return (width + 1) / 2;
        case 12: return (width + 7) / 8;
        case 13: return 0;
        default: return width * LayoutOf(format).bytes;
    }
}

bool IsPaletteSource(int format) { return format == 1 || format == 11 || format == 12; }

// What a raw buffer must hold.
struct Buffer {
    int format = 0, width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> bytes;  // height × pitch; empty when the buffer has no pixels
    bool hasPalette = false;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    uint32_t colourKey = 0;

    bool HasData() const { return !bytes.empty(); }
    int Bits() const { return LayoutOf(format).bits; }
    // The raw pixel: little-endian bytes, or the bits of a sub-byte pixel, leftmost pixel in
    // the most significant bits of its byte.
    uint32_t Get(int x, int y) const {
        const int bits = Bits();
        const uint8_t* row = bytes.data() + size_t(y) * size_t(pitch);
        if (bits == 0) return 0;
        if (bits < 8) {
            int bit = x * bits;
            return uint32_t(row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        }
        const int n = LayoutOf(format).bytes;
        uint32_t value = 0;
        for (int i = 0; i < n; ++i) value |= uint32_t(row[size_t(x) * n + i]) << (8 * i);
        return value;
    }
    void Put(int x, int y, uint32_t value) {
        const int bits = Bits();
        uint8_t* row = bytes.data() + size_t(y) * size_t(pitch);
        if (bits == 0) return;
        if (bits < 8) {
            int bit = x * bits, shift = 8 - bits - bit % 8;
            uint32_t mask = ((1u << bits) - 1) << shift;
            row[bit / 8] = uint8_t((row[bit / 8] & ~mask) | ((value << shift) & mask));
            return;
        }
        const int n = LayoutOf(format).bytes;
        for (int i = 0; i < n; ++i) row[size_t(x) * n + i] = uint8_t(value >> (8 * i));
    }
    // The palette a palette source reads through: its own entries, grey (i, i, i) where it
    // has none.
    uint32_t Working(uint32_t index) const {
        if (hasPalette && index < palette.size()) return palette[index];
        return index * 0x010101u;
    }
    // The colour of a pixel, for picking keys that match pixels.
    uint32_t ColourOf(uint32_t raw) const {
        switch (format) {
            case 1:
            case 11:
            case 12: return Working(raw);
            case 2:
            case 3: return Widen15(raw);
            case 4: return Widen16(raw);
            default: return raw & 0xFFFFFF;
        }
    }
};

// What one source pixel becomes in the target, by the conversion table. raw: the source
// pixel; colour: its colour through the working palette (palette sources); old: the target
// pixel before. False for a pair the table does not list.
bool ConvertPixel(int from, int to, bool useKey, uint32_t key, uint32_t raw, uint32_t colour, uint32_t old,
                  uint32_t& out) {
    const uint32_t k15 = Pack15(key), k16 = Pack16(key), k24 = key & 0xFFFFFF;
    constexpr uint32_t kBit15 = 0x8000, kAlpha = 0xFF000000;
    if (IsPaletteSource(from)) {
        const uint32_t p15 = Pack15(colour);
        switch (to) {
            case 1:
                if (from == 1) return false;
                out = raw;
                return true;
            case 2:
                if (from != 1) return false;
                out = useKey && p15 == k15 ? p15 : p15 | kBit15;
                return true;
            case 3: out = p15; return true;
            case 4: out = Pack16(colour); return true;
            case 5: out = colour; return true;
            case 6: out = from == 1 ? (old & kAlpha) | colour : colour | kAlpha; return true;
            case 7:
                if (from != 1) return false;
                out = colour | kAlpha;
                return true;
            default: return false;
        }
    }
    switch (from) {
        case 2: {
            // K15 is compared with the colour bits whether or not a key was asked for.
            const bool keyed = (raw & 0x7FFF) == k15;
            switch (to) {
                case 2: out = keyed ? 0 : raw | kBit15; return true;
                case 3: out = keyed ? 0 : raw; return true;
                case 4: out = !(raw & kBit15) || keyed ? 0 : From15To16(raw); return true;
                default: return false;
            }
        }
        case 3: {
            const bool keyed = useKey && (raw & 0x7FFF) == k15;
            switch (to) {
                case 2: out = keyed ? 0 : raw | kBit15; return true;
                case 3: out = keyed ? 0 : raw; return true;
                case 4: out = From15To16(raw); return true;
                case 5: out = Widen15(raw); return true;
                case 6:
                case 7:
                    if (!useKey) out = to == 6 ? (old & kAlpha) | Widen15(raw) : Widen15(raw) | kAlpha;
                    else out = keyed ? 0 : Widen15(raw) | kAlpha;  // the whole key pixel is cleared
                    return true;
                case 9: out = 0xF000 | (Red5Of15(raw) >> 1) << 8 | (Green5Of15(raw) >> 1) << 4 | Blue5(raw) >> 1; return true;
                default: return false;
            }
        }
        case 4:
            switch (to) {
                case 2: out = useKey && raw == k16 ? 0 : From16To15(raw) | kBit15; return true;
                case 3: out = From16To15(raw); return true;
                default: return false;
            }
        case 5: {
            const uint32_t p15 = Pack15(raw);
            switch (to) {
                case 2: out = p15 == k15 ? p15 : p15 | kBit15; return true;
                case 3: out = p15; return true;
                case 4: out = Pack16(raw); return true;
                case 6: out = raw | kAlpha; return true;
                case 7: out = raw | (useKey && raw == k24 ? 0 : kAlpha); return true;
                default: return false;
            }
        }
        case 6:
        case 7: {
            const uint32_t rgb = raw & 0xFFFFFF, alpha = raw >> 24;
            const bool keyed = useKey && rgb == k24;
            switch (to) {
                case 2: out = keyed ? Pack15(rgb) : Pack15(rgb) | kBit15; return true;
                case 3: out = Pack15(rgb); return true;
                case 4: out = Pack16(rgb); return true;
                case 5: out = rgb; return true;
                case 7: out = from == 6 ? rgb | (keyed ? 0 : kAlpha) : keyed ? rgb : raw; return true;
                case 8: out = keyed ? 0 : from == 6 ? 255 : alpha; return true;
                case 9: out = from == 6 ? Pack4444(keyed ? 0 : 255, rgb) : Pack4444(alpha, rgb); return true;
                default: return false;
            }
        }
        case 8:
            switch (to) {
                case 3: out = raw ? 0x7FFF : 0; return true;
                case 4: out = raw ? 0xF81F : 0; return true;
                case 7: out = raw << 24 | 0xFFFFFF; return true;
                case 8: out = raw; return true;
                default: return false;
            }
        default: return false;
    }
}

// ConvertInto: the region, cut to both buffers, lands at the target's top-left; read as if
// the whole source were read first (the target may be the source itself).
bool ModelConvertInto(const Buffer& source, Buffer* target, bool useKey, uint32_t key, int x, int y, int width,
                      int height) {
    if (!target || !target->HasData()) return false;
    const Buffer s = source;
    int64_t w = width == 0 ? s.width : width, h = height == 0 ? s.height : height;
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min({w, int64_t(s.width) - x, int64_t(target->width)});
    h = std::min({h, int64_t(s.height) - y, int64_t(target->height)});
    const bool empty = !s.HasData() || w <= 0 || h <= 0;
    if (s.format == target->format && !useKey) {
        if (!empty)
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) target->Put(col, row, s.Get(x + col, y + row));
        return true;
    }
    uint32_t unused;
    if (!ConvertPixel(s.format, target->format, useKey, key, 0, 0, 0, unused)) return false;
    // An 8-bit result of a 4- or 1-bit buffer shows the source's colours.
    if (target->format == 1 && s.format != 1 && target->hasPalette) {
        const size_t entries = std::min(size_t(LayoutOf(s.format).paletteSize), target->palette.size());
        for (size_t i = 0; i < entries; ++i) target->palette[i] = s.Working(uint32_t(i));
    }
    if (empty) return true;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            uint32_t raw = s.Get(x + col, y + row), out = 0;
            uint32_t colour = IsPaletteSource(s.format) ? s.Working(raw) : 0;
            ConvertPixel(s.format, target->format, useKey, key, raw, colour, target->Get(col, row), out);
            target->Put(col, row, out);
        }
    return true;
}

// ConvertSelfTo: a conversion into a new zeroed buffer that then replaces this one.
bool ModelConvertSelfTo(Buffer& b, int format, int pitch, bool useKey, uint32_t key, int x, int y, int w, int h) {
    if (format == b.format) {
        if (!useKey) return true;
        if (format != 2 && format != 7 && format != 8 && format != 9) return true;
    }
    if (w == 0) w = b.width;
    if (h == 0) h = b.height;
    if (pitch == 0) pitch = MinPitchOf(format, w);
    Buffer t;
    t.format = format;
    t.width = w;
    t.height = h;
    t.pitch = std::max(pitch, MinPitchOf(format, w));
    const int64_t size = int64_t(h) * t.pitch;
    if (w < 0 || h < 0 || size < 0 || size > INT32_MAX) return false;
    t.bytes.assign(size_t(size), 0);
    t.hasPalette = LayoutOf(format).paletteSize > 0;
    t.palette.assign(size_t(LayoutOf(format).paletteSize), 0);
    if (!ModelConvertInto(b, &t, useKey, key, x, y, w, h)) return false;
    t.colourKey = key;
    b = t;
    return true;
}

struct RawSlot {
    std::unique_ptr<CImageData> real;
    std::vector<uint8_t> foreign;  // the pixels an attached buffer uses
    Buffer model;

    void Compare(const char* what, int slot) const {
        const CImageData& r = *real;
        const Buffer& m = model;
        if (r.GetFormat() != m.format || r.GetWidth() != m.width || r.GetHeight() != m.height ||
            r.GetPitch() != m.pitch || r.GetColourKey() != m.colourKey)
            Fail("%s: buffer %d is format %d, %d x %d, pitch %d, key %x; should be format %d, %d x %d, pitch %d, key %x",
                 what, slot, r.GetFormat(), r.GetWidth(), r.GetHeight(), r.GetPitch(), r.GetColourKey(), m.format,
                 m.width, m.height, m.pitch, m.colourKey);
        if ((r.GetData() != nullptr) != m.HasData())
            Fail("%s: buffer %d %s pixels", what, slot, m.HasData() ? "lost its" : "has unexpected");
        for (size_t i = 0; i < m.bytes.size(); ++i)
            if (r.GetData()[i] != m.bytes[i])
                Fail("%s: buffer %d (format %d, %d x %d, pitch %d): byte %zu (row %zu) is %02x, should be %02x", what,
                     slot, m.format, m.width, m.height, m.pitch, i, i / size_t(m.pitch), r.GetData()[i], m.bytes[i]);
        const CPalette* p = r.GetPalette();
        if ((p != nullptr) != m.hasPalette) Fail("%s: buffer %d palette presence differs", what, slot);
        if (!p) return;
        if (p->GetSize() != m.palette.size())
            Fail("%s: buffer %d palette has %u entries, should have %zu", what, slot, p->GetSize(), m.palette.size());
        for (uint32_t i = 0; i < p->GetSize(); ++i)
            if (p->GetRgb(i) != m.palette[i])
                Fail("%s: buffer %d palette entry %u is %06x, should be %06x", what, slot, i, p->GetRgb(i), m.palette[i]);
    }
};

void MakeRaw(RawSlot& slot, Bytes& bytes, Random& random) {
    Buffer& m = slot.model;
    m = Buffer{};
    m.format = 1 + bytes.Next() % kFormatCount;
    m.width = bytes.Next() % 13;
    m.height = bytes.Next() % 7;
    const uint8_t shape = bytes.Next();
    const int padding = shape % 4;
    const bool attach = shape & 4;
    const int minPitch = MinPitchOf(m.format, m.width);
    // 2-bit buffers have no minimal pitch: an explicit one that holds the row, or none (then
    // there are no pixels).
    const int asked = m.format != 13 ? minPitch + padding : padding == 0 ? 0 : (m.width + 3) / 4 + padding - 1;
    m.pitch = asked;
    const size_t size = size_t(m.height) * size_t(m.pitch);
    slot.real = std::make_unique<CImageData>();
    if (attach && size > 0) {
        slot.foreign.assign(size, 0);
        slot.real->SetData(m.width, m.height, m.pitch, m.format, slot.foreign.data());
    } else {
        if (!slot.real->CreateData(m.width, m.height, m.format, asked)) Fail("CreateData failed");
        m.hasPalette = LayoutOf(m.format).paletteSize > 0;
        m.palette.assign(size_t(LayoutOf(m.format).paletteSize), 0);
    }
    m.bytes.assign(size, 0);
    if (m.hasPalette) {
        // A few colours that recur, so keys match palette entries; now and then a shorter palette.
        uint32_t colours[4];
        for (uint32_t& c : colours) c = random.Next() & 0xFFFFFF;
        if (random.Below(8) == 0) m.palette.assign(random.Below(uint32_t(m.palette.size()) + 1), 0);
        slot.real->GetPalette()->SetSize(uint32_t(m.palette.size()));
        for (size_t i = 0; i < m.palette.size(); ++i) {
            uint32_t c = random.Below(4) ? colours[random.Below(4)] : random.Next() & 0xFFFFFF;
            m.palette[i] = c;
            slot.real->GetPalette()->SetColor(uint32_t(i), uint8_t(Red(c)), uint8_t(Green(c)), uint8_t(Blue(c)));
        }
    }
    // Random bytes, padding included, then pixels drawn mostly from four recurring values.
    for (uint8_t& b : m.bytes) b = uint8_t(random.Next());
    if (m.HasData()) {
        uint32_t inks[4];
        for (uint32_t& ink : inks) ink = random.Next();
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (random.Below(4)) m.Put(x, y, inks[random.Below(4)]);
        std::memcpy(slot.real->GetData(), m.bytes.data(), size);
    }
}

// A key: mostly the colour of one of the source's pixels, so that keyed pixels occur.
uint32_t PickKey(const Buffer& source, Bytes& bytes, Random& random) {
    if ((bytes.Next() & 3) != 0 && source.HasData() && source.width > 0 && source.height > 0)
        return source.ColourOf(source.Get(int(random.Below(uint32_t(source.width))), int(random.Below(uint32_t(source.height)))));
    return random.Next() & 0xFFFFFF;
}

// A region coordinate or size: mostly small (low ... low + span - 1), now and then extreme.
int RegionValue(Bytes& bytes, int span, int low) {
    constexpr int kExtremes[] = {INT32_MIN, INT32_MAX, -65536, 65536, INT32_MIN / 2, INT32_MAX / 2};
    const uint8_t b = bytes.Next();
    if (b >= 250) return kExtremes[b - 250];
    return b % span + low;
}

void RunConversions(Bytes& bytes) {
    Random random(bytes.Next() | uint32_t(bytes.Next()) << 8);
    RawSlot slots[3];
    for (RawSlot& slot : slots) MakeRaw(slot, bytes, random);
    for (int step = 0; step < kMaxSteps && bytes.More(); ++step) {
        const uint8_t op = bytes.Next() % 8;
        RawSlot& first = slots[bytes.Next() % 3];
        RawSlot& second = slots[bytes.Next() % 3];  // may be the first: a buffer into itself
        const int index = int(&first - slots);
        if (op == 0) {
            MakeRaw(first, bytes, random);
            first.Compare("a new buffer", index);
            continue;
        }
        const bool useKey = bytes.Next() & 1;
        const uint32_t key = PickKey(first.model, bytes, random);
        // Region: 0 means the whole buffer; small offsets, negative ones included.
        const int x = RegionValue(bytes, 16, -2), y = RegionValue(bytes, 10, -2);
        const int w = RegionValue(bytes, 16, -1), h = RegionValue(bytes, 10, -1);
        if (op == 1) {
            const int format = 1 + bytes.Next() % kFormatCount;
            const int pitch = bytes.Next() % 4 == 0 ? int(bytes.Next() % 64) : 0;
            // The size is the new buffer's: kept small, the buffer is allocated.
            const int newW = std::clamp(w, -1, 40), newH = std::clamp(h, -1, 40);
            const bool want = ModelConvertSelfTo(first.model, format, pitch, useKey, key, x, y, newW, newH);
            const bool got = first.real->ConvertSelfTo(format, pitch, useKey, key, x, y, newW, newH);
            if (got != want)
                Fail("ConvertSelfTo(%d -> %d, key %d) answered %d, should answer %d", first.real->GetFormat(), format,
                     int(useKey), int(got), int(want));
            first.Compare("ConvertSelfTo", index);
            continue;
        }
        const int from = first.model.format, to = second.model.format;
        const bool want = ModelConvertInto(first.model, &second.model, useKey, key, x, y, w, h);
        const bool got = first.real->ConvertInto(second.real.get(), useKey, key, x, y, w, h);
        if (got != want)
            Fail("ConvertInto(%d -> %d, key %d) answered %d, should answer %d", from, to, int(useKey), int(got),
                 int(want));
        char what[96];
        std::snprintf(what, sizeof what, "ConvertInto %d -> %d%s (%d, %d, %d, %d)", from, to,
                      useKey ? " keyed" : "", x, y, w, h);
        second.Compare(what, int(&second - slots));
        first.Compare(what, index);
    }
}

// ======================================================================================
// CopyArea
// ======================================================================================

uint32_t DepthMask(int depth) {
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

int FormatOfDepth(int depth) {
    switch (depth) {
        case 1: return 12;
        case 4: return 11;
        case 8: return 1;
        case 15: return 3;
        case 16: return 4;
        case 24: return 5;
        default: return 6;
    }
}

// A surface and what its pixels (and, at palette depths, its palette) must be.
struct Surface {
    CContextDescriptor real;
    std::vector<uint32_t> model;
    std::vector<uint32_t> palette;  // 0x00RRGGBB; empty at depths without one
    int width = 0, height = 0, depth = 0;

    void Make(int newDepth, int w, int h, Random& random) {
        depth = newDepth;
        width = w;
        height = h;
        if (!real.CreateData(w, h, FormatOfDepth(depth))) Fail("CreateData %d x %d failed", w, h);
        model.assign(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v = random.Next() & DepthMask(depth);
                real.PutDirectPixel(x, y, v);
                model[size_t(y) * size_t(w) + size_t(x)] = v;
            }
        palette.assign(size_t(LayoutOf(FormatOfDepth(depth)).paletteSize), 0);
        for (size_t i = 0; i < palette.size(); ++i) {
            palette[i] = random.Next() & 0xFFFFFF;
            real.GetPalette()->SetColor(uint32_t(i), uint8_t(Red(palette[i])), uint8_t(Green(palette[i])),
                                        uint8_t(Blue(palette[i])));
        }
    }
    bool InClip(int x, int y) const {
        return x >= real.GetClipLeft() && x <= real.GetClipRight() && y >= real.GetClipTop() &&
               y <= real.GetClipBottom() && x >= 0 && y >= 0 && x < width && y < height;
    }
    void Compare(const char* what) const {
        if (real.GetDepth() != depth) Fail("%s: a surface has depth %d, should have %d", what, real.GetDepth(), depth);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t got = real.GetDirectPixel(x, y) & DepthMask(depth);
                uint32_t want = model[size_t(y) * size_t(width) + size_t(x)];
                if (got != want) Fail("%s at depth %d: pixel (%d, %d) is %x, should be %x", what, depth, x, y, got, want);
            }
        const CPalette* p = real.GetPalette();
        if (p == nullptr ? !palette.empty() : p->GetSize() != palette.size())
            Fail("%s: the palette of a depth-%d surface differs in size", what, depth);
        for (size_t i = 0; i < palette.size(); ++i)
            if (p->GetRgb(uint32_t(i)) != palette[i])
                Fail("%s: palette entry %zu is %06x, should be %06x", what, i, p->GetRgb(uint32_t(i)), palette[i]);
    }
};

// A copy between depths first converts the whole source to the target's format, by the
// conversion table without a key; a pair the table lacks stops the copy.
bool ModelMatchFormat(Surface& s, int toDepth) {
    const int from = FormatOfDepth(s.depth), to = FormatOfDepth(toDepth);
    uint32_t out;
    if (from == to) return true;
    if (!ConvertPixel(from, to, false, 0, 0, 0, 0, out)) return false;
    auto working = [&](uint32_t index) { return index < s.palette.size() ? s.palette[index] : index * 0x010101u; };
    for (uint32_t& v : s.model) {
        ConvertPixel(from, to, false, 0, v, IsPaletteSource(from) ? working(v) : 0, 0, out);
        v = out & DepthMask(toDepth);
    }
    // The new buffer's palette is black, with the source's colours when it came from 4 or 1 bits.
    std::vector<uint32_t> palette(size_t(LayoutOf(to).paletteSize), 0);
    if (to == 1)
        for (size_t i = 0; i < size_t(LayoutOf(from).paletteSize); ++i) palette[i] = working(uint32_t(i));
    s.palette = palette;
    s.depth = toDepth;
    return true;
}

// What CopyArea must do: every pixel of the rectangle inside the source's clip goes to the
// same offset from the destination point if that lies inside the target's clip, as if the
// whole source were read before anything is written.
void ModelCopy(Surface& s, int x, int y, int w, int h, int toX, int toY, Surface& t) {
    if (!ModelMatchFormat(s, t.depth)) return;
    const std::vector<uint32_t> before = s.model;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int sx = x + col, sy = y + row, dx = toX + col, dy = toY + row;
            if (!s.InClip(sx, sy) || !t.InClip(dx, dy)) continue;
            t.model[size_t(dy) * size_t(t.width) + size_t(dx)] = before[size_t(sy) * size_t(s.width) + size_t(sx)];
        }
}

// depthChoice: the surfaces' depth, and whether the second one gets a depth of its own.
void RunCopies(Bytes& bytes, int depthChoice) {
    const int depth = kDepths[depthChoice % 7];
    const int otherDepth = (depthChoice / 7) % 2 ? kDepths[bytes.Next() % 7] : depth;
    Random random(bytes.Next() | uint32_t(bytes.Next()) << 8);
    Surface a, b;
    a.Make(depth, 1 + bytes.Next() % kMaxSide, 1 + bytes.Next() % kMaxSide, random);
    b.Make(otherDepth, 1 + bytes.Next() % kMaxSide, 1 + bytes.Next() % kMaxSide, random);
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
            char what[64];
            std::snprintf(what, sizeof what, "copy from depth %d to depth %d", first.depth, other.depth);
            ModelCopy(first, x, y, w, h, toX, toY, other);
            first.real.CopyArea(x, y, w, h, toX, toY, &other.real);
            other.Compare(what);
            first.Compare(what);
        }
    }
}

// ======================================================================================
// PutImage
// ======================================================================================

int PixelBytes(int depth) {
    switch (depth) {
        case 8: return 1;
        case 15:
        case 16: return 2;
        case 24: return 3;
        case 32: return 4;
        default: return 0;
    }
}

uint32_t LoadLittle(const uint8_t* p, int n) {
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) value |= uint32_t(p[i]) << (8 * i);
    return value;
}
void StoreLittle(uint8_t* p, int n, uint32_t value) {
    for (int i = 0; i < n; ++i) p[i] = uint8_t(value >> (8 * i));
}

// What an image must be.
struct Picture {
    bool hasPixels = false;
    int depth = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint32_t key = 0;
    std::vector<uint8_t> list;  // the CompressList; empty: none

    size_t LineBytes() const {
        if (depth == 15) return 2 * size_t(width);
        if (depth < 8) return (size_t(depth) * width + 7) / 8;
        return size_t(depth) * width / 8;
    }
    uint32_t Get(int x, int y) const {
        return LoadLittle(pixels.data() + size_t(y) * LineBytes() + size_t(x) * PixelBytes(depth), PixelBytes(depth));
    }
};

// Image depth conversion: the rule for one pixel value (and for the key); false when the
// pair has no rule. 8-bit sources look their index up in the grey ramp (the only palette
// PutImage hands over for a conversion that can succeed) or fail without a palette.
bool ConvertValue(int from, int to, bool withPalette, uint32_t v, uint32_t& out) {
    const uint32_t grey = (v & 0xFF) * 0x010101u;
    switch (from * 100 + to) {
        case 815: out = Pack15(grey); break;
        case 816: out = Pack16(grey); break;
        case 824:
        case 832: out = grey; break;
        case 1516: out = From15To16(v); break;
        case 1524:
        case 1532: out = Widen15(v); break;
        case 1615: out = From16To15(v); break;
        case 1624: out = (Red5Of16(v) << 3) << 16 | (Green6Of16(v) << 2) << 8 | Blue5(v) << 3; break;
        case 2415:
        case 3215: out = Pack15(v); break;
        case 2416:
        case 3216: out = Pack16(v); break;
        case 2432:
        case 3224: out = v & 0xFFFFFF; break;
        default: return false;
    }
    return from != 8 || withPalette;
}

// Convert: every pixel and the key by the pair's rule; the CompressList stays.
bool ModelConvert(Picture& image, int target, bool withPalette) {
    uint32_t unused;
    if (!image.hasPixels || target == image.depth || !ConvertValue(image.depth, target, withPalette, 0, unused))
        return false;
    Picture converted = image;
    converted.depth = target;
    converted.pixels.assign(converted.LineBytes() * size_t(image.height), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t out = 0;
            ConvertValue(image.depth, target, withPalette, image.Get(x, y), out);
            StoreLittle(converted.pixels.data() + size_t(y) * converted.LineBytes() + size_t(x) * PixelBytes(target),
                        PixelBytes(target), out);
        }
    ConvertValue(image.depth, target, withPalette, image.key, converted.key);
    image = converted;
    return true;
}

// Which columns of an image row a CompressList row entry marks opaque; a run of 0 is the
// given width, runs past the row are cut off, columns no run reaches are not drawn.
std::vector<bool> OpaqueColumns(const uint8_t* runs, uint32_t count, int width) {
    std::vector<bool> opaque(size_t(width), false);
    int column = 0;
    for (uint32_t i = 0; i < count && column < width; ++i) {
        int length = runs[i] & 0x7F;
        if (length == 0) length = width;
        for (int k = 0; k < length && column < width; ++k, ++column) opaque[size_t(column)] = !(runs[i] & 0x80);
    }
    return opaque;
}

// The row entries of a CompressList, as far as the list holds whole entries.
std::vector<std::vector<bool>> ListRows(const std::vector<uint8_t>& list, int width) {
    std::vector<std::vector<bool>> rows;
    size_t at = 0;
    while (list.size() - at >= 2) {
        uint32_t count = uint32_t(list[at]) | uint32_t(list[at + 1]) << 8;
        if (list.size() - at - 2 < count) break;
        rows.push_back(OpaqueColumns(list.data() + at + 2, count, width));
        at += 2 + count;
    }
    return rows;
}

class FuzzPage : public CGfxPage {
public:
    // A page over plain memory; a page that asks for a lock has its bits only while locked.
    void Make(int w, int h, int d, bool lockNeeded, Random& random) {
        SetupPage(0, w, h, d);
        memory.assign(size_t(pitch) * size_t(h), 0);
        for (uint8_t& b : memory) b = uint8_t(random.Next());
        formatFlags = lockNeeded ? kFormatLockNeeded : 0;
        bits = lockNeeded ? nullptr : memory.data();
        held = 0;
    }
    void LockForDraw() override {
        if (!NeedsLock() || held != 0) Fail("LockForDraw on a page that %s", held ? "is locked" : "needs no lock");
        ++held;
        bits = memory.data();
    }
    void ReleaseAfterDraw() override {
        if (held != 1) Fail("ReleaseAfterDraw without LockForDraw");
        --held;
        bits = nullptr;
    }
    std::vector<uint8_t> memory;
    int held = 0;
};

// What the page must hold; layout, origin and clip are read from the page itself.
struct PageModel {
    int depth = 0, width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> bytes;
    uint8_t* At(int x, int y) { return bytes.data() + size_t(y) * size_t(pitch) + size_t(x) * PixelBytes(depth); }
    uint32_t Get(int x, int y) { return LoadLittle(At(x, y), PixelBytes(depth)); }
    void Put(int x, int y, uint32_t v) { StoreLittle(At(x, y), PixelBytes(depth), v); }
};

constexpr uint32_t kHalf15 = 0x7bde, kHalf16 = 0xf79e;

// One colour channel moved `d` of 32 steps from `from` towards `to`.
uint32_t Step32(uint32_t from, uint32_t to, uint32_t d) { return (from * (32 - d) + to * d) >> 5; }

// Every channel of two page pixels blended in 32 steps; the spare byte of 32 bits stays
// with `page`, bit 15 of a 15-bit result is 0.
uint32_t Blend32Steps(int depth, uint32_t page, uint32_t colour, uint32_t d) {
    switch (depth) {
        case 15:
            return Step32(Red5Of15(page), Red5Of15(colour), d) << 10 |
                   Step32(Green5Of15(page), Green5Of15(colour), d) << 5 | Step32(Blue5(page), Blue5(colour), d);
        case 16:
            return Step32(Red5Of16(page), Red5Of16(colour), d) << 11 |
                   Step32(Green6Of16(page), Green6Of16(colour), d) << 5 | Step32(Blue5(page), Blue5(colour), d);
        default:
            return (page & 0xFF000000) | Rgb(Step32(Red(page), Red(colour), d), Step32(Green(page), Green(colour), d),
                                             Step32(Blue(page), Blue(colour), d));
    }
}

// PutImage as the drawing rules say; returns its answer.
int ModelPutImage(Picture& image, PageModel& page, const CGfxPage& real, int x, int y, uint32_t flags,
                  Picture* mask) {
    if (!image.hasPixels) return 0;
    const int64_t atX = int64_t(x) + real.GetOriginX(), atY = int64_t(y) + real.GetOriginY();
    if (image.depth != page.depth && !(flags == PUT_ALPHA && image.depth == 8))
        if (!ModelConvert(image, page.depth, true)) return 0;
    if (flags == PUT_AUTO) flags = image.list.empty() ? 0 : PUT_COMPRESSED;

    const int left = real.GetClipLeft(), top = real.GetClipTop(), right = real.GetClipRight(),
              bottom = real.GetClipBottom();
    if (atX + image.width <= left || atY + image.height <= top || atX > right || atY > bottom) return 1;
    const int colSkip = int(std::max<int64_t>(0, left - atX)), rowSkip = int(std::max<int64_t>(0, top - atY));
    const int visibleWidth = image.width - colSkip - int(std::max<int64_t>(0, atX + image.width - (right + 1)));
    const int visibleHeight = image.height - rowSkip - int(std::max<int64_t>(0, atY + image.height - (bottom + 1)));
    x = int(std::max<int64_t>(atX, left));
    y = int(std::max<int64_t>(atY, top));
    const int depth = page.depth;
    auto source = [&](int col, int row) { return image.Get(colSkip + col, rowSkip + row); };

    auto plain = [&] {
        for (int row = 0; row < visibleHeight; ++row)
            for (int col = 0; col < visibleWidth; ++col) page.Put(x + col, y + row, source(col, row));
    };
    auto compressed = [&] {
        if (image.list.empty()) return;
        const auto rows = ListRows(image.list, image.width);
        for (int row = 0; row < visibleHeight && size_t(rowSkip + row) < rows.size(); ++row)
            for (int col = 0; col < visibleWidth; ++col)
                if (rows[size_t(rowSkip + row)][size_t(colSkip + col)]) page.Put(x + col, y + row, source(col, row));
    };
    auto alpha = [&] {
        if (image.list.empty()) return;
        const uint32_t colour = mask ? mask->key : 0;
        const auto rows = ListRows(image.list, image.width);
        for (int row = 0; row < visibleHeight && size_t(rowSkip + row) < rows.size(); ++row)
            for (int col = 0; col < visibleWidth; ++col) {
                if (!rows[size_t(rowSkip + row)][size_t(colSkip + col)]) continue;
                // One alpha byte per pixel, whatever the depth.
                uint32_t a = image.pixels[size_t(rowSkip + row) * image.width + size_t(colSkip + col)];
                if (a > 7) page.Put(x + col, y + row, Blend32Steps(depth, page.Get(x + col, y + row), colour, a >> 3));
            }
    };
    auto alphaMask = [&] {
        if (!mask || !mask->hasPixels || mask->list.empty()) return;
        // The mask's bytes are read at the image's rows and columns: it has to cover the image.
        if (mask->depth < 8 || mask->width < image.width || mask->height < image.height) return;
        const auto rows = ListRows(mask->list, image.width);
        for (int row = 0; row < visibleHeight && size_t(rowSkip + row) < rows.size(); ++row)
            for (int col = 0; col < visibleWidth; ++col) {
                if (!rows[size_t(rowSkip + row)][size_t(colSkip + col)]) continue;
                uint32_t a = mask->pixels[size_t(rowSkip + row) * mask->LineBytes() + size_t(colSkip + col)];
                // Source over page with a / 8 of 32, each channel in its own bits.
                page.Put(x + col, y + row, Blend32Steps(depth, source(col, row), page.Get(x + col, y + row), 32 - a / 8));
            }
    };
    auto keyed = [&] {
        const bool mirrorX = flags & PUT_MIRROR_X, mirrorY = flags & PUT_MIRROR_Y;
        const bool deep = depth == 15 || depth == 16;
        const uint32_t half = depth == 15 ? kHalf15 : kHalf16;
        const bool shadow = deep && (flags & PUT_SHADOW_MASK);
        const bool halfBlend = deep && !shadow && (flags & PUT_HALF_BLEND);
        if ((depth == 24 || depth == 32) && (flags & PUT_SHADOW_MASK)) return;
        if (shadow) {
            if (!mask) return;
            if (mask->depth != depth) ModelConvert(*mask, depth, false);
            if (mask->depth != depth || !mask->hasPixels || mask->width < image.width || mask->height < image.height)
                return;
        }
        for (int row = 0; row < visibleHeight; ++row)
            for (int col = 0; col < visibleWidth; ++col) {
                const int sx = mirrorX ? image.width - 1 - colSkip - col : colSkip + col;
                const int sy = mirrorY ? image.height - 1 - rowSkip - row : rowSkip + row;
                uint32_t p = image.Get(sx, sy);
                bool isKey = depth == 8    ? (p & 0xFF) == (image.key & 0xFF)
                             : depth == 24 ? p == (image.key & 0xFFFFFF)
                             : depth == 32 ? p == image.key
                                           : p == (image.key & 0xFFFF);
                if (isKey) continue;
                if (shadow && mask->Get(sx, sy) != (mask->key & 0xFFFF)) p = (p >> 1) & (half >> 1);
                if (halfBlend) p = ((page.Get(x + col, y + row) & half) + (p & half)) >> 1;
                page.Put(x + col, y + row, p);
            }
    };

    switch (depth) {
        case 1:
        case 4:
            if (flags & (PUT_COMPRESSED | PUT_TRANSPARENT)) break;
            // Whole bytes from the byte holding image column colSkip to the byte holding page
            // column x, bits not shifted.
            for (int row = 0; row < visibleHeight; ++row) {
                const size_t count = depth == 1 ? size_t(visibleWidth + 7) / 8 : size_t(visibleWidth) / 2;
                const uint8_t* from =
                    image.pixels.data() + size_t(rowSkip + row) * image.LineBytes() + size_t(colSkip) * image.depth / 8;
                uint8_t* to = page.bytes.data() + size_t(y + row) * size_t(page.pitch) + size_t(x) * depth / 8;
                for (size_t i = 0; i < count; ++i) to[i] = from[i];
            }
            break;
        case 8:
            if (flags & PUT_COMPRESSED) compressed();
            else if (flags & PUT_TRANSPARENT) keyed();
            else plain();
            break;
        case 15:
        case 16:
            if (flags & PUT_COMPRESSED) compressed();
            else if (flags & PUT_ALPHA) alpha();
            else if (flags & PUT_ALPHA_MASK) alphaMask();
            else if (flags & PUT_TRANSPARENT) keyed();
            else plain();
            break;
        case 24:
        case 32:
            if (flags & PUT_COMPRESSED) compressed();
            else if (flags & PUT_TRANSPARENT) keyed();
            else if (flags & PUT_ALPHA) alpha();
            else plain();
            break;
    }
    return 1;
}

struct ImageSlot {
    CImage real;
    Picture model;

    void Compare(const char* what, int slot) const {
        const Picture& m = model;
        if ((real.GetData() != nullptr) != m.hasPixels || real.GetDepth() != m.depth || real.GetWidth() != m.width ||
            real.GetHeight() != m.height || real.GetColourKey() != m.key)
            Fail("%s: image %d is depth %d, %d x %d, key %x; should be depth %d, %d x %d, key %x", what, slot,
                 real.GetDepth(), real.GetWidth(), real.GetHeight(), real.GetColourKey(), m.depth, m.width, m.height,
                 m.key);
        for (size_t i = 0; m.hasPixels && i < m.pixels.size(); ++i)
            if (real.GetData()[i] != m.pixels[i])
                Fail("%s: image %d (depth %d, %d x %d): byte %zu is %02x, should be %02x", what, slot, m.depth, m.width,
                     m.height, i, real.GetData()[i], m.pixels[i]);
        if (real.GetCompressListSize() != m.list.size() ||
            (!m.list.empty() && std::memcmp(real.GetCompressList(), m.list.data(), m.list.size()) != 0))
            Fail("%s: image %d CompressList differs", what, slot);
    }
};

// A CompressList: none, runs that cover each row, random runs, or a few random bytes.
std::vector<uint8_t> MakeList(int width, int height, uint8_t kind, Random& random) {
    std::vector<uint8_t> list;
    if (kind == 0) return list;
    if (kind == 3) {
        list.resize(random.Below(3 * size_t(height) + 4));
        for (uint8_t& b : list) b = uint8_t(random.Next());
        return list;
    }
    for (int row = 0; row < height; ++row) {
        std::vector<uint8_t> runs;
        if (kind == 1) {
            if (random.Below(6) == 0) {
                runs.push_back(uint8_t(random.Below(2) ? 0x80 : 0x00));  // the whole row
            } else {
                for (int left = width; left > 0;) {
                    int length = 1 + int(random.Below(uint32_t(std::min(left, 0x7F))));
                    runs.push_back(uint8_t(length | (random.Below(2) ? 0x80 : 0)));
                    left -= length;
                }
            }
        } else {
            for (uint32_t n = random.Below(5); n > 0; --n) runs.push_back(uint8_t(random.Next()));
        }
        list.push_back(uint8_t(runs.size()));
        list.push_back(uint8_t(runs.size() >> 8));
        list.insert(list.end(), runs.begin(), runs.end());
    }
    return list;
}

void MakeImage(ImageSlot& slot, Bytes& bytes, Random& random) {
    const uint8_t shape = bytes.Next();
    Picture& m = slot.model;
    if (shape % 16 == 0) {  // an image without pixels
        slot.real.Reset();
        const uint32_t key = m.key;  // Reset keeps the key
        m = Picture{};
        m.key = key;
        return;
    }
    m = Picture{};
    m.hasPixels = true;
    m.depth = kDepths[bytes.Next() % 7];
    m.width = bytes.Next() % 14;
    m.height = bytes.Next() % 11;
    m.pixels.assign(m.LineBytes() * size_t(m.height), 0);
    for (uint8_t& b : m.pixels) b = uint8_t(random.Next());
    // Mostly four recurring values, so keys and mask keys match.
    uint32_t inks[4];
    for (uint32_t& ink : inks) ink = random.Next() & (m.depth == 15 ? 0xFFFF : 0xFFFFFFFF);
    const int n = PixelBytes(m.depth);
    if (n > 0)
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (random.Below(4))
                    StoreLittle(m.pixels.data() + size_t(y) * m.LineBytes() + size_t(x) * n, n, inks[random.Below(4)]);
    m.key = (shape & 0x30) ? inks[(shape >> 4) & 3] : random.Next();
    if (n > 0 && n < 4 && (shape & 0x40)) m.key &= (1u << (8 * n)) - 1;
    m.list = MakeList(m.width, m.height, (shape >> 1) & 3, random);
    slot.real.Create(m.width, m.height, m.depth, 0, m.key);
    if (!m.pixels.empty()) std::memcpy(slot.real.GetData(), m.pixels.data(), m.pixels.size());
    slot.real.SetCompressList(m.list.data(), uint32_t(m.list.size()));
}

// Flags: mostly any subset of the named ones, sometimes exactly one (PUT_AUTO and PUT_ALPHA
// act only alone), now and then with unnamed bits.
uint32_t PickFlags(Bytes& bytes) {
    constexpr uint32_t kNamed[] = {PUT_TRANSPARENT, PUT_MIRROR_X,   PUT_MIRROR_Y,   PUT_SHADOW_MASK, PUT_ALPHA_MASK,
                                   PUT_HALF_BLEND,  PUT_COMPRESSED, PUT_ALPHA,      PUT_AUTO};
    const uint8_t choice = bytes.Next();
    if (choice & 0x80) return kNamed[choice % 9];
    uint32_t flags = 0;
    const uint32_t subset = choice | uint32_t(bytes.Next()) << 7;
    for (int i = 0; i < 9; ++i)
        if (subset & (1u << i)) flags |= kNamed[i];
    if ((choice & 0x60) == 0x60) flags |= 0x8000 | 0x10;
    return flags;
}

void RunDrawing(Bytes& bytes) {
    Random random(bytes.Next() | uint32_t(bytes.Next()) << 8);
    FuzzPage real;
    PageModel page;
    const uint8_t shape = bytes.Next();
    page.depth = kDepths[shape % 7];
    real.Make(1 + bytes.Next() % kMaxSide, 1 + bytes.Next() % 16, page.depth, shape & 0x80, random);
    page.width = real.GetWidth();
    page.height = real.GetHeight();
    page.pitch = real.GetPitch();
    page.bytes = real.memory;
    ImageSlot slots[2];
    for (ImageSlot& slot : slots) MakeImage(slot, bytes, random);

    for (int step = 0; step < kMaxSteps && bytes.More(); ++step) {
        const uint8_t op = bytes.Next() % 8;
        if (op == 0) {
            ImageSlot& slot = slots[bytes.Next() % 2];
            MakeImage(slot, bytes, random);
            slot.Compare("a new image", int(&slot - slots));
            continue;
        }
        if (op == 1) {
            const uint8_t how = bytes.Next();
            if (how & 1) {
                real.SetClipRect(-1, -1, -1, -1);
            } else {
                int x1 = bytes.Coordinate(), y1 = bytes.Coordinate(16);
                real.SetClipRect(x1, y1, x1 + int(bytes.Next() % 12) - 2, y1 + int(bytes.Next() % 12) - 2);
            }
            continue;
        }
        if (op == 2) {
            real.SetOrigin(RegionValue(bytes, 9, -4), RegionValue(bytes, 9, -4));
            continue;
        }
        const uint8_t which = bytes.Next();
        ImageSlot& image = slots[which & 1];
        ImageSlot* mask = (which & 6) == 0 ? nullptr : &slots[(which >> 1) & 1];  // may be the image itself
        const int x = RegionValue(bytes, page.width + 12, -6), y = RegionValue(bytes, page.height + 12, -6);
        const uint32_t flags = PickFlags(bytes);
        const int fromDepth = image.model.depth;
        const int want = ModelPutImage(image.model, page, real, x, y, flags, mask ? &mask->model : nullptr);
        const int got = image.real.PutImage(&real, x, y, flags, mask ? &mask->real : nullptr);
        char what[128];
        std::snprintf(what, sizeof what, "PutImage depth %d (%d x %d) on depth %d at (%d, %d), flags %x%s", fromDepth,
                      image.model.width, image.model.height, page.depth, x, y, flags, mask ? " with mask" : "");
        if (got != want) Fail("%s answered %d, should answer %d", what, got, want);
        if (real.held != 0) Fail("%s left the page locked", what);
        for (size_t i = 0; i < page.bytes.size(); ++i)
            if (real.memory[i] != page.bytes[i])
                Fail("%s: page byte %zu (row %zu, column byte %zu) is %02x, should be %02x", what, i,
                     i / size_t(page.pitch), i % size_t(page.pitch), real.memory[i], page.bytes[i]);
        for (const ImageSlot& slot : slots) slot.Compare(what, int(&slot - slots));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes{data, size};
    const uint8_t family = bytes.Next();
    switch (family % 3) {
        case 0: RunCopies(bytes, family / 3); break;
        case 1: RunConversions(bytes); break;
        default: RunDrawing(bytes); break;
    }
    return 0;
}
