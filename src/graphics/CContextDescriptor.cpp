#include "graphics/CContextDescriptor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "text/Log.h"

namespace {

constexpr uint32_t kMaxAlpha = 255;
constexpr uint32_t kMaxAlpha32 = 32;  // the 32-step scale of the keyed and scaled blends

inline uint32_t Load16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline void Store16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline uint32_t Load24(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }
inline void Store24(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}
inline uint32_t Load32(const uint8_t* p) { return Load24(p) | uint32_t(p[3]) << 24; }
inline void Store32(uint8_t* p, uint32_t v) {
    Store24(p, v);
    p[3] = uint8_t(v >> 24);
}

// (d × (255 − a) + s × a) / 255 on one channel.
inline uint32_t Mix255(uint32_t d, uint32_t s, uint32_t a) { return (d * (kMaxAlpha - a) + s * a) / kMaxAlpha; }
// (s × a + d × (32 − a)) >> 5 on one channel.
inline uint32_t Mix32(uint32_t d, uint32_t s, uint32_t a) { return (s * a + d * (kMaxAlpha32 - a)) >> 5; }

// Channel layouts of the 16-bit words: shift and mask of red, green and blue.
struct Layout16 {
    uint32_t redShift, greenShift, greenMask;
};
constexpr Layout16 k555{10, 5, 0x1F};
constexpr Layout16 k565{11, 5, 0x3F};

template <typename Mix>
inline uint32_t MixWord(uint32_t d, uint32_t s, const Layout16& l, Mix mix) {
    uint32_t r = mix((d >> l.redShift) & 0x1F, (s >> l.redShift) & 0x1F);
    uint32_t g = mix((d >> l.greenShift) & l.greenMask, (s >> l.greenShift) & l.greenMask);
    uint32_t b = mix(d & 0x1F, s & 0x1F);
    return r << l.redShift | g << l.greenShift | b;
}
// The three colour bytes of 0x..RRGGBB; the fourth byte of d stays.
template <typename Mix>
inline uint32_t MixBytes(uint32_t d, uint32_t s, Mix mix) {
    return (d & 0xFF000000u) | mix(d >> 16 & 0xFF, s >> 16 & 0xFF) << 16 | mix(d >> 8 & 0xFF, s >> 8 & 0xFF) << 8 |
           mix(d & 0xFF, s & 0xFF);
}

int32_t MinPitchForDepth(int32_t depth, int32_t width) {
    switch (depth) {
    case 1: return (width + 7) / 8;
    case 4: return (width + 1) / 2;
    default: return width * WholePixelBytes(depth);
    }
}

}  // namespace

// The routines of every depth. They trust their coordinates: the public operations check them.
struct ContextRoutines {
    using D = CContextDescriptor;

    static uint8_t* At(const D& d, int32_t x, int32_t y, int32_t bytes) {
        return d.data + int64_t(y) * d.pitch + int64_t(x) * bytes;
    }
    static uint8_t* Row(const D& d, int32_t y) { return d.data + int64_t(y) * d.pitch; }

    // Sub-byte pixels: bit 7 of a byte is its leftmost pixel; at 4 bits the even column is the
    // high nibble.
    template <int Bits>
    static uint32_t LoadSmall(const D& d, int32_t x, int32_t y) {
        int32_t bit = x * Bits;
        return (Row(d, y)[bit / 8] >> (8 - Bits - bit % 8)) & ((1u << Bits) - 1);
    }
    template <int Bits>
    static void StoreSmall(D& d, int32_t x, int32_t y, uint32_t value) {
        int32_t bit = x * Bits;
        int32_t shift = 8 - Bits - bit % 8;
        uint8_t mask = uint8_t(((1u << Bits) - 1) << shift);
        uint8_t& byte = Row(d, y)[bit / 8];
        byte = uint8_t((byte & ~mask) | ((value << shift) & mask));
    }

    template <int Depth>
    static uint32_t Load(const D& d, int32_t x, int32_t y) {
        if constexpr (Depth == 1 || Depth == 4)
            return LoadSmall<Depth>(d, x, y);
        else if constexpr (Depth == 8)
            return *At(d, x, y, 1);
        else if constexpr (Depth == 15 || Depth == 16)
            return Load16(At(d, x, y, 2));
        else if constexpr (Depth == 24)
            return Load24(At(d, x, y, 3));
        else
            return Load32(At(d, x, y, 4));
    }
    template <int Depth>
    static void Store(D& d, int32_t x, int32_t y, uint32_t v) {
        if constexpr (Depth == 1 || Depth == 4)
            StoreSmall<Depth>(d, x, y, v);
        else if constexpr (Depth == 8)
            *At(d, x, y, 1) = uint8_t(v);
        else if constexpr (Depth == 15 || Depth == 16)
            Store16(At(d, x, y, 2), v);
        else if constexpr (Depth == 24)
            Store24(At(d, x, y, 3), v);
        else
            Store32(At(d, x, y, 4), v);
    }

    template <int Depth>
    static void PutPixelRaw(D& d, int32_t x, int32_t y, uint32_t value) {
        Store<Depth>(d, x, y, value);
    }

    template <int Depth>
    static uint32_t GetPixelRgb(const D& d, int32_t x, int32_t y) {
        uint32_t v = Load<Depth>(d, x, y);
        if constexpr (Depth <= 8) {
            // Without a palette an index reads as the grey (i, i, i), as conversions do.
            if (d.palette && v < d.palette->GetSize()) return d.palette->GetRgb(v);
            return d.palette ? 0 : v * 0x010101u;
        } else if constexpr (Depth == 15) {
            return Rgb15ToRgb(v);
        } else if constexpr (Depth == 16) {
            return Rgb16ToRgb(v);
        } else {
            return v & 0xFFFFFF;
        }
    }

    template <int Depth>
    static void HLineRaw(D& d, int32_t x1, int32_t x2, int32_t y, uint32_t value) {
        uint8_t* row = Row(d, y);
        if constexpr (Depth == 1) {
            // Single pixels up to the byte boundaries, whole bytes between.
            if (x1 / 8 == x2 / 8) {
                for (int32_t x = x1; x <= x2; ++x) StoreSmall<1>(d, x, y, value);
                return;
            }
            int32_t first = (x1 + 7) / 8, last = (x2 + 1) / 8;  // whole bytes [first, last)
            for (int32_t x = x1; x < first * 8; ++x) StoreSmall<1>(d, x, y, value);
            std::memset(row + first, (value & 1) ? 0xFF : 0x00, size_t(last - first));
            for (int32_t x = last * 8; x <= x2; ++x) StoreSmall<1>(d, x, y, value);
        } else if constexpr (Depth == 4) {
            if (x1 & 1) StoreSmall<4>(d, x1++, y, value);
            if (x1 <= x2 && !(x2 & 1)) StoreSmall<4>(d, x2--, y, value);
            if (x1 < x2) std::memset(row + x1 / 2, int((value & 0xF) * 17), size_t((x2 - x1 + 1) / 2));
        } else if constexpr (Depth == 8) {
            std::memset(row + x1, int(value & 0xFF), size_t(x2 - x1 + 1));
        } else if constexpr (Depth == 15 || Depth == 16) {
            for (int32_t x = x1; x <= x2; ++x) Store16(row + x * 2, value);
        } else if constexpr (Depth == 24) {
            for (int32_t x = x1; x <= x2; ++x) Store24(row + x * 3, value);
        } else {
            for (int32_t x = x1; x <= x2; ++x) Store32(row + x * 4, value);
        }
    }

    template <int Depth>
    static void CopySpan(const D& s, int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY, D& t) {
        constexpr int32_t bytes = WholePixelBytes(Depth);
        if constexpr (bytes > 0) {
            std::memmove(At(t, toX, toY, bytes), At(s, x, y, bytes), size_t(w) * bytes);
        } else if constexpr (Depth == 4) {
            if ((x & 1) == (toX & 1)) {
                // Same nibble phase: an odd first nibble and an odd last nibble are merged, the
                // bytes between are copied. Both edge nibbles are read before anything is
                // written, since the span may overlap itself within one row.
                const bool oddStart = x & 1;
                const uint32_t first = oddStart ? LoadSmall<4>(s, x, y) : 0;
                const int32_t inner = w - (oddStart ? 1 : 0);
                const int32_t innerX = x + (oddStart ? 1 : 0), innerToX = toX + (oddStart ? 1 : 0);
                const uint32_t last = (inner & 1) ? LoadSmall<4>(s, innerX + inner - 1, y) : 0;
                const int32_t wholeBytes = inner / 2;
                if (wholeBytes > 0)
                    std::memmove(Row(t, toY) + innerToX / 2, Row(s, y) + innerX / 2, size_t(wholeBytes));
                if (oddStart) StoreSmall<4>(t, toX, toY, first);
                if (inner & 1) StoreSmall<4>(t, innerToX + inner - 1, toY, last);
            } else {
                CopyPixels<4>(s, x, y, w, toX, toY, t);
            }
        } else {
            // 1 bit: pixel by pixel whatever the span's length and bit alignment.
            CopyPixels<1>(s, x, y, w, toX, toY, t);
        }
    }
    // Reads the whole span first, so a span copied onto itself a few pixels further stays intact.
    template <int Bits>
    static void CopyPixels(const D& s, int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY, D& t) {
        std::vector<uint8_t> values(static_cast<size_t>(w));
        for (int32_t i = 0; i < w; ++i) values[size_t(i)] = uint8_t(LoadSmall<Bits>(s, x + i, y));
        for (int32_t i = 0; i < w; ++i) StoreSmall<Bits>(t, toX + i, toY, values[size_t(i)]);
    }

    template <int Depth>
    static void KeyedCopySpan(const D& s, int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY, D& t,
                              uint32_t key) {
        const uint32_t mask = Depth == 4    ? 0xF
                              : Depth == 8  ? 0xFF
                              : Depth <= 16 ? 0xFFFF
                              : Depth == 24 ? 0xFFFFFF
                                            : 0xFFFFFFFF;
        key &= mask;
        for (int32_t i = 0; i < w; ++i) {
            uint32_t v = Load<Depth>(s, x + i, y);
            if (v != key) Store<Depth>(t, toX + i, toY, v);
        }
    }

    template <int Depth>
    static void CopyPixel(const D& s, int32_t x, int32_t y, int32_t toX, int32_t toY, D& t) {
        Store<Depth>(t, toX, toY, Load<Depth>(s, x, y));
    }
    template <int Depth>
    static void CopyPixelMasked(const D& s, int32_t x, int32_t y, int32_t toX, int32_t toY, D& t, uint8_t mask) {
        if (mask) Store<Depth>(t, toX, toY, Load<Depth>(s, x, y));
    }

    // Blend of two raw values with alpha 0..255 (the own formula of depths 15 to 32).
    template <int Depth>
    static uint32_t Blend255(uint32_t d, uint32_t s, uint32_t a) {
        auto mix = [a](uint32_t dc, uint32_t sc) { return Mix255(dc, sc, a); };
        if constexpr (Depth == 15)
            return MixWord(d, s, k555, mix);
        else if constexpr (Depth == 16)
            return MixWord(d, s, k565, mix);
        else
            return MixBytes(d, s, mix);
    }
    template <int Depth>
    static uint32_t Blend32(uint32_t d, uint32_t s, uint32_t a) {
        auto mix = [a](uint32_t dc, uint32_t sc) { return Mix32(dc, sc, a); };
        if constexpr (Depth == 15)
            return MixWord(d, s, k555, mix);
        else if constexpr (Depth == 16)
            return MixWord(d, s, k565, mix);
        else
            return MixBytes(d, s, mix);
    }

    template <int Depth>
    static void BlendPixel(D& d, int32_t x, int32_t y, uint32_t value, uint32_t alpha) {
        Store<Depth>(d, x, y, Blend255<Depth>(Load<Depth>(d, x, y), value, alpha));
    }

    template <int Depth>
    static void BlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                          uint32_t alpha, D& t) {
        constexpr int32_t bytes = WholePixelBytes(Depth);
        for (int32_t row = 0; row < h; ++row) {
            const uint8_t* src = At(s, x, y + row, bytes);
            uint8_t* dst = At(t, toX, toY + row, bytes);
            for (int32_t i = 0; i < w; ++i, src += bytes, dst += bytes) {
                if constexpr (bytes == 2) {
                    Store16(dst, Blend255<Depth>(Load16(dst), Load16(src), alpha));
                } else if constexpr (bytes == 3) {
                    Store24(dst, Blend255<Depth>(Load24(dst), Load24(src), alpha));
                } else {
                    Store32(dst, Blend255<Depth>(Load32(dst), Load32(src), alpha));
                }
            }
        }
    }

    // Any depth, through the colour values: all four bytes of 0x00RRGGBB blended.
    static void GenericBlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                 uint32_t alpha, D& t) {
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t i = 0; i < w; ++i) {
                uint32_t sv = s.GetPixel(x + i, y + row);
                uint32_t dv = t.GetPixel(toX + i, toY + row);
                if (sv == dv) continue;
                uint32_t blended = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    blended |= Mix255(dv >> shift & 0xFF, sv >> shift & 0xFF, alpha) << shift;
                t.PutPixel(toX + i, toY + row, blended);
            }
        }
    }

    template <int Depth>
    static void KeyedBlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                               uint32_t alpha, uint32_t key, D& t) {
        if constexpr (Depth == 15 || Depth == 16) {
            const uint32_t keyValue = s.ColourToPixel(key);
            for (int32_t row = 0; row < h; ++row) {
                for (int32_t i = 0; i < w; ++i) {
                    uint32_t sv = Load<Depth>(s, x + i, y + row);
                    if (sv == keyValue) continue;
                    if (alpha >= kMaxAlpha) {
                        Store<Depth>(t, toX + i, toY + row, sv);
                    } else {
                        uint32_t dv = Load<Depth>(t, toX + i, toY + row);
                        Store<Depth>(t, toX + i, toY + row, Blend255<Depth>(dv, sv, alpha));
                    }
                }
            }
        } else {
            alpha = std::min(alpha, kMaxAlpha32);
            const uint32_t keyValue = Depth == 24 ? key & 0xFFFFFF : key;
            for (int32_t row = 0; row < h; ++row) {
                for (int32_t i = 0; i < w; ++i) {
                    uint32_t sv = Load<Depth>(s, x + i, y + row);
                    if (sv == keyValue) continue;
                    uint32_t dv = Load<Depth>(t, toX + i, toY + row);
                    Store<Depth>(t, toX + i, toY + row, Blend32<Depth>(dv, sv, alpha));
                }
            }
        }
    }

    template <int Depth>
    static void AlphaMapBlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                  uint32_t alpha, const D& map, D& t) {
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t i = 0; i < w; ++i) {
                int32_t sx = x + i, sy = y + row;
                if (!map.InsideBuffer(sx, sy)) continue;
                uint32_t f = alpha * Load<8>(map, sx, sy) / kMaxAlpha;
                if (f == 0) continue;
                uint32_t sv = Load<Depth>(s, sx, sy);
                if (f >= kMaxAlpha) {
                    Store<Depth>(t, toX + i, toY + row, sv);
                    continue;
                }
                uint32_t dv = Load<Depth>(t, toX + i, toY + row);
                uint32_t out;
                if constexpr (Depth == 8) {
                    out = Mix255(dv, sv, f);
                } else if constexpr (Depth == 15 || Depth == 16) {
                    // Blended at 8 bits per channel, then repacked by truncation.
                    uint32_t dc = Depth == 15 ? Rgb15ToRgb(dv) : Rgb16ToRgb(dv);
                    uint32_t sc = Depth == 15 ? Rgb15ToRgb(sv) : Rgb16ToRgb(sv);
                    uint32_t mixed = MixBytes(dc, sc, [f](uint32_t a, uint32_t b) { return Mix255(a, b, f); });
                    out = Depth == 15 ? PackRgb15(mixed) : PackRgb16(mixed);
                } else {
                    out = MixBytes(dv, sv, [f](uint32_t a, uint32_t b) { return Mix255(a, b, f); });
                }
                Store<Depth>(t, toX + i, toY + row, out);
            }
        }
    }

    template <int Depth>
    static void ScaledAlphaMapBlend(const D& s, int32_t sourceW, int32_t sourceH, int32_t toX, int32_t toY, int32_t toW,
                                    int32_t toH, uint32_t alpha, const D& map, D& t) {
        alpha = std::min(alpha, kMaxAlpha32);
        // 16.16 fixed-point source steps.
        const int64_t stepX = int64_t(65536) * sourceW / toW;
        const int64_t stepY = int64_t(65536) * sourceH / toH;
        const int32_t left = std::max(toX, t.clipLeft), top = std::max(toY, t.clipTop);
        const int32_t right = int32_t(std::min<int64_t>(int64_t(toX) + toW - 1, t.clipRight));
        const int32_t bottom = int32_t(std::min<int64_t>(int64_t(toY) + toH - 1, t.clipBottom));
        for (int32_t ty = top; ty <= bottom; ++ty) {
            int64_t sy = (stepY * (ty - toY)) >> 16;
            if (sy < 0 || sy >= s.height) continue;
            for (int32_t tx = left; tx <= right; ++tx) {
                int64_t sx = (stepX * (tx - toX)) >> 16;
                if (sx < 0 || sx >= s.width || !s.InsideBuffer(int32_t(sx), int32_t(sy))) continue;
                uint32_t a = alpha * Load<8>(map, int32_t(sx), int32_t(sy)) / kMaxAlpha;
                uint32_t sv = Load<Depth>(s, int32_t(sx), int32_t(sy));
                uint32_t dv = Load<Depth>(t, tx, ty);
                Store<Depth>(t, tx, ty, Blend32<Depth>(dv, sv, a));
            }
        }
    }

    template <int Depth>
    static void BlendFillRect(D& d, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value, uint32_t alpha) {
        for (int32_t row = y; row < y + h; ++row)
            for (int32_t col = x; col < x + w; ++col) d.routines.blendPixel(d, col, row, value, alpha);
    }

    // The routine table of a depth; an empty slot does nothing.
    template <int Depth>
    static D::Routines Table() {
        D::Routines r{};
        r.putPixelRaw = PutPixelRaw<Depth>;
        r.hLineRaw = HLineRaw<Depth>;
        r.getPixelRgb = GetPixelRgb<Depth>;
        r.copySpan = CopySpan<Depth>;
        r.blendArea = GenericBlendArea;
        if constexpr (Depth != 1) r.keyedCopySpan = KeyedCopySpan<Depth>;
        if constexpr (Depth >= 8) {
            r.copyPixel = CopyPixel<Depth>;
            r.copyPixelMasked = CopyPixelMasked<Depth>;
            r.alphaMapBlendArea = AlphaMapBlendArea<Depth>;
        }
        if constexpr (Depth >= 15) {
            r.blendPixel = BlendPixel<Depth>;
            r.blendArea = BlendArea<Depth>;
            r.keyedBlendArea = KeyedBlendArea<Depth>;
        }
        if constexpr (Depth == 15 || Depth == 24 || Depth == 32) r.scaledAlphaMapBlend = ScaledAlphaMapBlend<Depth>;
        if constexpr (Depth == 15 || Depth == 16) r.blendFillRect = BlendFillRect<Depth>;
        return r;
    }

    static D::Routines ForDepth(int32_t depth) {
        switch (depth) {
        case 1: return Table<1>();
        case 4: return Table<4>();
        case 8: return Table<8>();
        case 15: return Table<15>();
        case 16: return Table<16>();
        case 24: return Table<24>();
        case 32: return Table<32>();
        default: {
            D::Routines r{};
            r.blendArea = GenericBlendArea;
            return r;
        }
        }
    }
};

CContextDescriptor::CContextDescriptor() { SelectRoutines(); }

void CContextDescriptor::SelectRoutines() {
    routines = ContextRoutines::ForDepth(depth);
    minPitch = MinPitchForDepth(depth, width);
    // A wider pitch (a page's padded rows, an explicit pitch) is kept: the rows lie that far apart.
    pitch = std::max(pitch, minPitch);
}

void CContextDescriptor::ResetClip() {
    clipLeft = 0;
    clipTop = 0;
    clipRight = width - 1;
    clipBottom = height - 1;
}

bool CContextDescriptor::CreateData(int32_t newWidth, int32_t newHeight, int32_t newFormat, int32_t newPitch) {
    bool ok = CImageData::CreateData(newWidth, newHeight, newFormat, newPitch);
    depth = BitsPerPixel();
    viewLeft = viewTop = 0;
    ResetClip();
    clipEmpty = false;
    SelectRoutines();
    return ok;
}

void CContextDescriptor::SetData(int32_t newWidth, int32_t newHeight, int32_t newPitch, int32_t newFormat,
                                 void* newData) {
    CImageData::SetData(newWidth, newHeight, newPitch, newFormat, newData);
    depth = BitsPerPixel();
    viewLeft = viewTop = 0;
    ResetClip();
    clipEmpty = false;
    SelectRoutines();
    if (newPitch != 0) pitch = newPitch;
}

bool CContextDescriptor::ConvertSelfTo(int32_t newFormat, int32_t newPitch, bool useKey, uint32_t key, int32_t x,
                                       int32_t y, int32_t newWidth, int32_t newHeight) {
    if (viewLeft > 0 || viewTop > 0) {
        // A view from a negative page origin has rows and columns without memory behind them.
        LogInfo("CContextDescriptor::ConvertSelfTo view starts outside its page (%d,%d)", viewLeft, viewTop);
        return false;
    }
    bool ok = CImageData::ConvertSelfTo(newFormat, newPitch, useKey, key, x, y, newWidth, newHeight);
    depth = BitsPerPixel();
    clipEmpty = false;
    SelectRoutines();
    // The converted block may be smaller than the old view; the clip rectangle must stay inside it.
    clipRight = std::min(clipRight, width - 1);
    clipBottom = std::min(clipBottom, height - 1);
    return ok;
}

void CContextDescriptor::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    clipLeft = std::max(left, viewLeft);
    clipTop = std::max(top, viewTop);
    clipRight = std::min(right, width - 1);
    clipBottom = std::min(bottom, height - 1);
}

uint32_t CContextDescriptor::ColourToPixel(uint32_t colour) const {
    switch (depth) {
    case 1:
    case 4:
    case 8: return palette ? palette->FindColor(colour) : 0;
    case 15: return PackRgb15(colour);
    case 16: return PackRgb16(colour);
    case 24: return colour & 0xFFFFFF;
    default: return colour;
    }
}

void CContextDescriptor::PutPixel(int32_t x, int32_t y, uint32_t colour) {
    if (!data || clipEmpty || !routines.putPixelRaw) return;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom) return;
    routines.putPixelRaw(*this, x, y, ColourToPixel(colour));
}

uint32_t CContextDescriptor::GetPixel(int32_t x, int32_t y) const {
    if (!data || clipEmpty || !routines.getPixelRgb) return 0;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom) return 0;
    return routines.getPixelRgb(*this, x, y);
}

void CContextDescriptor::PutDirectPixel(int32_t x, int32_t y, uint32_t value) {
    switch (depth) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32: break;
    default: LogInfo("CContextDescriptor::PutDirectPixel unsupported depth %d\n", depth); return;
    }
    if (!data || !InsideBuffer(x, y)) return;
    routines.putPixelRaw(*this, x, y, value);
}

uint32_t CContextDescriptor::GetDirectPixel(int32_t x, int32_t y) const {
    switch (depth) {
    case 1: return data && InsideBuffer(x, y) ? ContextRoutines::Load<1>(*this, x, y) : 0;
    case 4: return data && InsideBuffer(x, y) ? ContextRoutines::Load<4>(*this, x, y) : 0;
    case 8: return data && InsideBuffer(x, y) ? ContextRoutines::Load<8>(*this, x, y) : 0;
    case 15:
    case 16: return data && InsideBuffer(x, y) ? ContextRoutines::Load<16>(*this, x, y) : 0;
    case 24: return data && InsideBuffer(x, y) ? ContextRoutines::Load<24>(*this, x, y) : 0;
    case 32: return data && InsideBuffer(x, y) ? ContextRoutines::Load<32>(*this, x, y) : 0;
    default: LogInfo("CContextDescriptor::GetDirectPixel unsupported depth %d\n", depth); return 0;
    }
}

void CContextDescriptor::HLineRaw(int32_t x1, int32_t x2, int32_t y, uint32_t colour) {
    if (!data || clipEmpty || !routines.hLineRaw) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y < clipTop || y > clipBottom || x2 < clipLeft || x1 > clipRight) return;
    routines.hLineRaw(*this, std::max(x1, clipLeft), std::min(x2, clipRight), y, ColourToPixel(colour));
}

namespace {
// Cuts a span to the columns [low, high) of its source and [toLow, toHigh) of its destination;
// false when nothing remains.
bool CutSpan(int32_t& x, int32_t& w, int32_t& toX, int32_t low, int32_t high, int32_t toLow, int32_t toHigh) {
    int64_t cut = std::max<int64_t>({0, int64_t(low) - x, int64_t(toLow) - toX});
    int64_t end = std::min<int64_t>({w, int64_t(high) - x, int64_t(toHigh) - toX});
    if (cut >= end) return false;
    x += int32_t(cut);
    toX += int32_t(cut);
    w = int32_t(end - cut);
    return true;
}
}  // namespace

bool CContextDescriptor::SpanFits(int32_t& x, int32_t y, int32_t& w, int32_t& toX, int32_t toY,
                                  const CContextDescriptor& target) const {
    if (!data || !target.data || depth != target.depth) return false;
    if (y < viewTop || y >= height || toY < target.viewTop || toY >= target.height) return false;
    return CutSpan(x, w, toX, viewLeft, width, target.viewLeft, target.width);
}

void CContextDescriptor::CopySpan(int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY,
                                  CContextDescriptor& target) const {
    if (routines.copySpan && SpanFits(x, y, w, toX, toY, target)) routines.copySpan(*this, x, y, w, toX, toY, target);
}

void CContextDescriptor::KeyedCopySpan(int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY,
                                       CContextDescriptor& target, uint32_t key) const {
    if (routines.keyedCopySpan && SpanFits(x, y, w, toX, toY, target))
        routines.keyedCopySpan(*this, x, y, w, toX, toY, target, key);
}

void CContextDescriptor::CopyPixel(int32_t x, int32_t y, int32_t toX, int32_t toY, CContextDescriptor& target) const {
    if (!data || !target.data || depth != target.depth || !routines.copyPixel) return;
    if (!InsideBuffer(x, y) || !target.InsideBuffer(toX, toY)) return;
    routines.copyPixel(*this, x, y, toX, toY, target);
}

void CContextDescriptor::CopyPixelMasked(int32_t x, int32_t y, int32_t toX, int32_t toY, CContextDescriptor& target,
                                         uint8_t mask) const {
    if (!data || !target.data || depth != target.depth || !routines.copyPixelMasked) return;
    if (!InsideBuffer(x, y) || !target.InsideBuffer(toX, toY)) return;
    routines.copyPixelMasked(*this, x, y, toX, toY, target, mask);
}

void CContextDescriptor::BlendPixel(int32_t x, int32_t y, uint32_t value, uint32_t alpha) {
    if (!data || !routines.blendPixel || !InsideBuffer(x, y)) return;
    routines.blendPixel(*this, x, y, value, std::min(alpha, kMaxAlpha));
}

bool CContextDescriptor::MatchFormat(const CContextDescriptor& target, bool logCopy) {
    if (format == target.format) return true;
    if (logCopy) LogInfo("CContextDescriptor::CopyArea  Format not matching  (%d != %d)", format, target.format);
    if (!ConvertSelfTo(target.format)) {
        if (logCopy) LogInfo("CopyArea: ConvertSelfTo failed");
        return false;
    }
    if (logCopy)
        LogInfo("CopyArea - %x (%d,%d) Converted To %d!", unsigned(reinterpret_cast<uintptr_t>(this)), width, height,
                depth);
    return true;
}

bool CContextDescriptor::ClipArea(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& toX, int32_t& toY,
                                  const CContextDescriptor& target) const {
    if (!data || !target.data || clipEmpty || target.clipEmpty) return false;
    // 64-bit edges, so huge sizes cannot wrap around.
    int64_t sx = x, sy = y, dx = toX, dy = toY, sw = w, sh = h;
    auto cutLow = [](int64_t& pos, int64_t& other, int64_t& size, int64_t low) {
        if (pos < low) {
            other += low - pos;
            size -= low - pos;
            pos = low;
        }
    };
    auto cutHigh = [](int64_t pos, int64_t& size, int64_t high) {
        if (pos + size - 1 > high) size = high - pos + 1;
    };
    cutLow(sx, dx, sw, clipLeft);
    cutLow(sy, dy, sh, clipTop);
    cutHigh(sx, sw, clipRight);
    cutHigh(sy, sh, clipBottom);
    if (sw <= 0 || sh <= 0) return false;
    cutLow(dx, sx, sw, target.clipLeft);
    cutLow(dy, sy, sh, target.clipTop);
    cutHigh(dx, sw, target.clipRight);
    cutHigh(dy, sh, target.clipBottom);
    if (sw <= 0 || sh <= 0) return false;
    x = int32_t(sx), y = int32_t(sy), toX = int32_t(dx), toY = int32_t(dy), w = int32_t(sw), h = int32_t(sh);
    return true;
}

void CContextDescriptor::CopyArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                  CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    if (!MatchFormat(t, true) || clipEmpty) return;
    if (!ClipArea(x, y, w, h, toX, toY, t) || !routines.copySpan) return;
    // Within one buffer a copy downwards runs bottom-up, so no row is overwritten before it is read.
    if (&t == this && toY > y) {
        for (int32_t row = h - 1; row >= 0; --row) routines.copySpan(*this, x, y + row, w, toX, toY + row, t);
    } else {
        for (int32_t row = 0; row < h; ++row) routines.copySpan(*this, x, y + row, w, toX, toY + row, t);
    }
}

void CContextDescriptor::BlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY, uint32_t alpha,
                                   CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    if (alpha == 0) return;
    if (alpha >= kMaxAlpha) {
        CopyArea(x, y, w, h, toX, toY, &t);
        return;
    }
    if (!MatchFormat(t, false) || !ClipArea(x, y, w, h, toX, toY, t)) return;
    routines.blendArea(*this, x, y, w, h, toX, toY, alpha, t);
}

void CContextDescriptor::KeyedBlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                        uint32_t alpha, uint32_t key, CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    if (!MatchFormat(t, false) || !routines.keyedBlendArea || !ClipArea(x, y, w, h, toX, toY, t)) return;
    routines.keyedBlendArea(*this, x, y, w, h, toX, toY, alpha, key, t);
}

void CContextDescriptor::AlphaMapBlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                           uint32_t alpha, const CContextDescriptor& alphaMap,
                                           CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    if (alphaMap.depth != 8 || !alphaMap.data) return;
    if (!MatchFormat(t, false) || !routines.alphaMapBlendArea || !ClipArea(x, y, w, h, toX, toY, t)) return;
    routines.alphaMapBlendArea(*this, x, y, w, h, toX, toY, std::min(alpha, kMaxAlpha), alphaMap, t);
}

void CContextDescriptor::ScaledAlphaMapBlend(int32_t sourceW, int32_t sourceH, int32_t toX, int32_t toY, int32_t toW,
                                             int32_t toH, uint32_t alpha, const CContextDescriptor& alphaMap,
                                             CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    if (alphaMap.depth != 8 || !alphaMap.data || alphaMap.width != width || alphaMap.height != height) return;
    if (alphaMap.viewLeft > viewLeft || alphaMap.viewTop > viewTop) return;
    if (toW <= 0 || toH <= 0 || sourceW < 0 || sourceH < 0) return;
    if (!MatchFormat(t, false) || !routines.scaledAlphaMapBlend) return;
    if (!data || !t.data || clipEmpty || t.clipEmpty) return;
    routines.scaledAlphaMapBlend(*this, sourceW, sourceH, toX, toY, toW, toH, alpha, alphaMap, t);
}

void CContextDescriptor::BlendFillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint32_t alpha) {
    if (!data || clipEmpty || !routines.blendFillRect || !routines.blendPixel) return;
    // Not clipped to the clip rectangle, but never past the buffer.
    int64_t left = std::max<int64_t>(x, viewLeft), top = std::max<int64_t>(y, viewTop);
    int64_t right = std::min<int64_t>(int64_t(x) + w, width), bottom = std::min<int64_t>(int64_t(y) + h, height);
    if (left >= right || top >= bottom) return;
    routines.blendFillRect(*this, int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top),
                           ColourToPixel(colour), std::min(alpha, kMaxAlpha));
}

bool CContextDescriptor::AttachImage(CImage* image, const CPalette* newPalette) {
    if (!image || !image->GetData()) return false;
    const int32_t imageDepth = image->GetDepth();
    const int32_t imageFormat = FormatFromDepth(imageDepth);
    // Image rows are packed: the pitch is the image's line length.
    SetData(image->GetWidth(), image->GetHeight(), int32_t(image->LineBytes()), imageFormat, image->GetData());
    ReplacePalette(imageDepth <= 8 && newPalette ? new CPalette(*newPalette) : nullptr);
    if (image->GetCompressList()) {
        uint32_t key = image->GetColourKey();
        if (imageDepth <= 8) {
            colourKey = palette && key < palette->GetSize() ? palette->GetRgb(key) : 0;
        } else if (imageDepth == 15) {
            colourKey = Rgb15ToRgb(key);
        } else if (imageDepth == 16) {
            colourKey = Rgb16ToRgb(key);
        } else {
            colourKey = key & 0xFFFFFF;
        }
    }
    return true;
}

bool CContextDescriptor::AttachPage(CGfxPage* page, const CPalette* newPalette) {
    if (!page || !page->GetBits()) return false;
    const int32_t pageWidth = page->GetWidth(), pageHeight = page->GetHeight();
    SetData(pageWidth, pageHeight, page->GetPitch(), FormatFromDepth(page->GetDepth()), page->GetBits());
    ReplacePalette(page->GetDepth() <= 8 && newPalette ? new CPalette(*newPalette) : nullptr);
    clipLeft = page->GetClipLeft();
    clipTop = page->GetClipTop();
    clipRight = page->GetClipRight();
    clipBottom = page->GetClipBottom();

    const int32_t originX = page->GetOriginX(), originY = page->GetOriginY();
    if (originX == 0 && originY == 0) return true;
    if (int64_t(originY) + height < clipTop || int64_t(originX) + width < clipLeft) {
        clipEmpty = true;
        return true;
    }
    // The view from the origin: descriptor (0, 0) is page (originX, originY).
    // A 15-bit pixel takes two bytes like a 16-bit one; only the packed depths count in bits.
    const int bits = int(BitsPerPixel()), bytes = WholePixelBytes(bits);
    data += int64_t(originY) * pitch + (bytes ? int64_t(originX) * bytes : int64_t(originX) * bits / 8);
    clipLeft = std::max(clipLeft - originX, 0);
    clipTop = std::max(clipTop - originY, 0);
    clipRight -= originX;
    clipBottom -= originY;
    if (int64_t(originY) + height >= pageHeight) {
        height = pageHeight - originY;
        if (clipBottom >= height) clipBottom = clipTop + height - 1;
    }
    if (int64_t(originX) + width >= pageWidth) {
        width = pageWidth - originX;
        if (clipRight >= width) clipRight = clipLeft + width - 1;
    }
    // A negative origin puts the page's first rows and columns at (-originX, -originY): the view
    // then reaches up to the page's far edges, and what lies before the page has no memory.
    if (originX < 0) width = pageWidth - originX;
    if (originY < 0) height = pageHeight - originY;
    viewLeft = std::max(-originX, 0);
    viewTop = std::max(-originY, 0);
    clipLeft = std::max(clipLeft, viewLeft);
    clipTop = std::max(clipTop, viewTop);
    clipRight = std::min(clipRight, width - 1);
    clipBottom = std::min(clipBottom, height - 1);
    if (width <= 0 || height <= 0 || clipLeft > clipRight || clipTop > clipBottom) clipEmpty = true;
    minPitch = MinPitchForDepth(depth, std::max(width, 0));
    return true;
}
