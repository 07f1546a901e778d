// The per-depth routines behind CContextDescriptor: one table of pixel, span and area
// operations for each depth, chosen when the descriptor's depth changes. Only the descriptor's
// own sources include this.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/CContextDescriptor.h"
#include "graphics/ChannelRules.h"
#include "graphics/PixelAccess.h"
#include "graphics/PixelMix.h"

// Smallest number of bytes that holds one row, without padding. Partial bytes are rounded up: 9
// pixels take 2 bytes at 1 bit, 5 pixels take 3 bytes at 4 bits. An unknown depth gives 0.
inline int32_t MinPitchForDepth(int32_t depth, int32_t width) {
    switch (depth) {
    case 1: return (width + 7) / 8;
    case 4: return (width + 1) / 2;
    default: return width * WholePixelBytes(depth);
    }
}

// The routines of every depth. They trust their coordinates: the public operations check them.
struct ContextRoutines {
    using D = CContextDescriptor;

    // For whole-byte pixels only; depths 1 and 4 go through Row and the packed accessors. The
    // products are formed in 64 bits, so a large y times pitch does not overflow.
    static uint8_t* At(const D& d, int32_t x, int32_t y, int32_t bytes) {
        return d.data + int64_t(y) * d.pitch + int64_t(x) * bytes;
    }
    static uint8_t* Row(const D& d, int32_t y) { return d.data + int64_t(y) * d.pitch; }

    // Sub-byte pixels: bit 7 of a byte is its leftmost pixel; at 4 bits the even column is the
    // high nibble.
    template <int Bits>
    static uint32_t LoadSmall(const D& d, int32_t x, int32_t y) {
        return pixel::LoadPacked(Row(d, y), x, Bits);
    }
    template <int Bits>
    static void StoreSmall(D& d, int32_t x, int32_t y, uint32_t value) {
        pixel::StorePacked(Row(d, y), x, Bits, value);
    }

    template <int Depth>
    static uint32_t Load(const D& d, int32_t x, int32_t y) {
        if constexpr (Depth == 1 || Depth == 4)
            return LoadSmall<Depth>(d, x, y);
        else if constexpr (Depth == 8)
            return *At(d, x, y, 1);
        else if constexpr (Depth == 15 || Depth == 16)
            return pixel::Load16(At(d, x, y, 2));
        else if constexpr (Depth == 24)
            return pixel::Load24(At(d, x, y, 3));
        else
            return pixel::Load32(At(d, x, y, 4));
    }
    // Counterpart of Load: v must already be in the depth's own layout, and 8-bit pixels keep only
    // its low byte.
    template <int Depth>
    static void Store(D& d, int32_t x, int32_t y, uint32_t v) {
        if constexpr (Depth == 1 || Depth == 4)
            StoreSmall<Depth>(d, x, y, v);
        else if constexpr (Depth == 8)
            *At(d, x, y, 1) = uint8_t(v);
        else if constexpr (Depth == 15 || Depth == 16)
            pixel::Store16(At(d, x, y, 2), v);
        else if constexpr (Depth == 24)
            pixel::Store24(At(d, x, y, 3), v);
        else
            pixel::Store32(At(d, x, y, 4), v);
    }

    template <int Depth>
    static void PutPixelRaw(D& d, int32_t x, int32_t y, uint32_t value) {
        Store<Depth>(d, x, y, value);
    }

    // Turns the stored value into 0x00RRGGBB. An index beyond the palette reads as black; with no
    // palette, index 32 reads as 0x202020. At 32 bits the spare byte is dropped, so pixels that
    // differ only there read as equal.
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

    // Fills columns x1 to x2, both included, with a raw value. x1 must not exceed x2: lengths are
    // cast to size_t, where a negative one becomes huge.
    template <int Depth>
    static void HLineRaw(D& d, int32_t x1, int32_t x2, int32_t y, uint32_t value) {
        uint8_t* row = Row(d, y);
        if constexpr (Depth == 1) {
            // Single pixels up to the byte boundaries, whole bytes between.
            if (x1 / 8 == x2 / 8) {
                // Handled apart because first can lie beyond last here: columns 2 to 5 would give
                // first 1 and last 0, a memset of -1 bytes.
                for (int32_t x = x1; x <= x2; ++x) StoreSmall<1>(d, x, y, value);
                return;
            }
            // Columns 3 to 20 give first 1 and last 2: pixels 3 to 7 singly, byte 1 for 8 to 15,
            // then pixels 16 to 20 singly.
            int32_t first = (x1 + 7) / 8, last = (x2 + 1) / 8;  // whole bytes [first, last)
            for (int32_t x = x1; x < first * 8; ++x) StoreSmall<1>(d, x, y, value);
            std::memset(row + first, (value & 1) ? 0xFF : 0x00, size_t(last - first));
            for (int32_t x = last * 8; x <= x2; ++x) StoreSmall<1>(d, x, y, value);
        } else if constexpr (Depth == 4) {
            // An odd left end and an even right end share their byte with a neighbour and are set
            // alone. Columns 3 to 8: pixels 3 and 8 singly, leaving 4 to 7 as bytes 2 and 3.
            if (x1 & 1) StoreSmall<4>(d, x1++, y, value);
            if (x1 <= x2 && !(x2 & 1)) StoreSmall<4>(d, x2--, y, value);
            // Times 17 doubles the nibble: 0xA becomes 0xAA.
            if (x1 < x2) std::memset(row + x1 / 2, int((value & 0xF) * 17), size_t((x2 - x1 + 1) / 2));
        } else if constexpr (Depth == 8) {
            std::memset(row + x1, int(value & 0xFF), size_t(x2 - x1 + 1));
        } else if constexpr (Depth == 15 || Depth == 16) {
            for (int32_t x = x1; x <= x2; ++x) pixel::Store16(row + x * 2, value);
        } else if constexpr (Depth == 24) {
            for (int32_t x = x1; x <= x2; ++x) pixel::Store24(row + x * 3, value);
        } else {
            for (int32_t x = x1; x <= x2; ++x) pixel::Store32(row + x * 4, value);
        }
    }

    // Copies w raw pixels of one row. Both contexts must have this depth, since nothing is
    // converted, and w must be at least 1. The branches all cope with spans that overlap in one
    // row.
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
                // From column 3 to column 5 with w = 4: pixel 3 is the odd first nibble and inner
                // is 3; byte 2, pixels 4 and 5, moves to byte 3; pixel 6 goes to column 8 as the
                // last nibble.
                const int32_t inner = w - (oddStart ? 1 : 0);
                const int32_t innerX = x + (oddStart ? 1 : 0), innerToX = toX + (oddStart ? 1 : 0);
                const uint32_t last = (inner & 1) ? LoadSmall<4>(s, innerX + inner - 1, y) : 0;
                const int32_t wholeBytes = inner / 2;
                if (wholeBytes > 0)
                    std::memmove(Row(t, toY) + innerToX / 2, Row(s, y) + innerX / 2, size_t(wholeBytes));
                if (oddStart) StoreSmall<4>(t, toX, toY, first);
                if (inner & 1) StoreSmall<4>(t, innerToX + inner - 1, toY, last);
            } else {
                // With different phases each pixel moves to the other half of a byte, so no byte
                // can be copied whole.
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

    // Copies a row except the pixels equal to key, which here is a raw value of this depth, not a
    // colour. Pixels are read and written one by one from the left, without the buffering of
    // CopySpan: a target overlapping the source further right in the same row would have later
    // reads meet pixels already written.
    template <int Depth>
    static void KeyedCopySpan(const D& s, int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY, D& t,
                              uint32_t key) {
        const uint32_t mask = Depth == 4    ? 0xF
                              : Depth == 8  ? 0xFF
                              : Depth <= 16 ? 0xFFFF
                              : Depth == 24 ? 0xFFFFFF
                                            : 0xFFFFFFFF;
        // Bits above the depth would keep the key from matching: 0x1F becomes 0xF at 4 bits. At 32
        // bits the spare byte takes part in the comparison.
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
    // The mask is a switch, not a weight: 1 copies the pixel as fully as 255.
    template <int Depth>
    static void CopyPixelMasked(const D& s, int32_t x, int32_t y, int32_t toX, int32_t toY, D& t, uint8_t mask) {
        if (mask) Store<Depth>(t, toX, toY, Load<Depth>(s, x, y));
    }

    // Blend of two raw values channel by channel, in the depth's layout.
    template <int Depth, typename Mix>
    static uint32_t BlendRaw(uint32_t d, uint32_t s, Mix mix) {
        if constexpr (Depth == 15)
            return pixel::MixWord(d, s, pixel::k555, mix);
        else if constexpr (Depth == 16)
            return pixel::MixWord(d, s, pixel::k565, mix);
        else
            return pixel::MixBytes(d, s, mix);
    }
    // With alpha 0..255 (the own formula of depths 15 to 32).
    template <int Depth>
    static uint32_t Blend255(uint32_t d, uint32_t s, uint32_t a) {
        return BlendRaw<Depth>(d, s, [a](uint32_t dc, uint32_t sc) { return pixel::Mix255(dc, sc, a); });
    }
    // With alpha on the 32-step scale of the keyed and scaled blends.
    template <int Depth>
    static uint32_t Blend32(uint32_t d, uint32_t s, uint32_t a) {
        return BlendRaw<Depth>(d, s, [a](uint32_t dc, uint32_t sc) { return pixel::Mix32(dc, sc, a); });
    }

    template <int Depth>
    static void BlendPixel(D& d, int32_t x, int32_t y, uint32_t value, uint32_t alpha) {
        Store<Depth>(d, x, y, Blend255<Depth>(Load<Depth>(d, x, y), value, alpha));
    }

    // Row starts are computed from each context's own pitch, so source and target may differ in
    // pitch but not in depth. The table uses this from depth 15 on, which is why the branches
    // begin at 2 bytes.
    template <int Depth>
    static void BlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                          uint32_t alpha, D& t) {
        constexpr int32_t bytes = WholePixelBytes(Depth);
        for (int32_t row = 0; row < h; ++row) {
            const uint8_t* src = At(s, x, y + row, bytes);
            uint8_t* dst = At(t, toX, toY + row, bytes);
            for (int32_t i = 0; i < w; ++i, src += bytes, dst += bytes) {
                if constexpr (bytes == 2) {
                    pixel::Store16(dst, Blend255<Depth>(pixel::Load16(dst), pixel::Load16(src), alpha));
                } else if constexpr (bytes == 3) {
                    pixel::Store24(dst, Blend255<Depth>(pixel::Load24(dst), pixel::Load24(src), alpha));
                } else {
                    pixel::Store32(dst, Blend255<Depth>(pixel::Load32(dst), pixel::Load32(src), alpha));
                }
            }
        }
    }

    // Any depth, through the colour values: all four bytes of 0x00RRGGBB blended.
    static void GenericBlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                 uint32_t alpha, D& t) {
        // Going through GetPixel and PutPixel, this needs no knowledge of the layout; the table
        // keeps it for depths 1, 4 and 8.
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t i = 0; i < w; ++i) {
                uint32_t sv = s.GetPixel(x + i, y + row);
                uint32_t dv = t.GetPixel(toX + i, toY + row);
                if (sv == dv) continue;
                uint32_t blended = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    blended |= pixel::Mix255(dv >> shift & 0xFF, sv >> shift & 0xFF, alpha) << shift;
                t.PutPixel(toX + i, toY + row, blended);
            }
        }
    }

    // Blends the source pixels that do not match the key. The scale of alpha depends on the depth:
    // 15 and 16 bits take it up to pixel::kMaxAlpha, 24 and 32 bits only up to pixel::kMaxAlpha32,
    // where larger values are clamped.
    template <int Depth>
    static void KeyedBlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                               uint32_t alpha, uint32_t key, D& t) {
        if constexpr (Depth == 15 || Depth == 16) {
            // The key comes in as a colour and is converted once, so that the loops compare raw
            // words.
            const uint32_t keyValue = s.ColourToPixel(key);
            for (int32_t row = 0; row < h; ++row) {
                for (int32_t i = 0; i < w; ++i) {
                    uint32_t sv = Load<Depth>(s, x + i, y + row);
                    if (sv == keyValue) continue;
                    if (alpha >= pixel::kMaxAlpha) {
                        Store<Depth>(t, toX + i, toY + row, sv);
                    } else {
                        uint32_t dv = Load<Depth>(t, toX + i, toY + row);
                        Store<Depth>(t, toX + i, toY + row, Blend255<Depth>(dv, sv, alpha));
                    }
                }
            }
        } else {
            alpha = std::min(alpha, pixel::kMaxAlpha32);
            // A 24-bit pixel has no fourth byte, so the key's is cut off; at 32 bits all four
            // bytes must match.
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

    // Gives each pixel its own weight, alpha scaled by the map's value. The map is addressed with
    // source coordinates, not target ones, and must be 8 bits deep, because Load<8> reads it
    // without looking at its depth.
    template <int Depth>
    static void AlphaMapBlendArea(const D& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                  uint32_t alpha, const D& map, D& t) {
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t i = 0; i < w; ++i) {
                int32_t sx = x + i, sy = y + row;
                // Where the map is smaller than the source, the target stays untouched.
                if (!map.InsideBuffer(sx, sy)) continue;
                // On the 0 to 255 scale, alpha 128 and map value 128 give 16384 / 255 = 64, about
                // a quarter.
                uint32_t f = alpha * Load<8>(map, sx, sy) / pixel::kMaxAlpha;
                if (f == 0) continue;
                uint32_t sv = Load<Depth>(s, sx, sy);
                if (f >= pixel::kMaxAlpha) {
                    Store<Depth>(t, toX + i, toY + row, sv);
                    continue;
                }
                uint32_t dv = Load<Depth>(t, toX + i, toY + row);
                uint32_t out;
                if constexpr (Depth == 8) {
                    // At 8 bits the index numbers themselves are mixed, without a palette lookup.
                    out = pixel::Mix255(dv, sv, f);
                } else if constexpr (Depth == 15 || Depth == 16) {
                    // Blended at 8 bits per channel, then repacked by truncation.
                    uint32_t dc = Depth == 15 ? Rgb15ToRgb(dv) : Rgb16ToRgb(dv);
                    // Widening and repacking alone lose nothing: a 5-bit 5 becomes 41, and 41 >> 3
                    // is 5 again.
                    uint32_t sc = Depth == 15 ? Rgb15ToRgb(sv) : Rgb16ToRgb(sv);
                    uint32_t mixed =
                        pixel::MixBytes(dc, sc, [f](uint32_t a, uint32_t b) { return pixel::Mix255(a, b, f); });
                    out = Depth == 15 ? PackRgb15(mixed) : PackRgb16(mixed);
                } else {
                    out = pixel::MixBytes(dv, sv, [f](uint32_t a, uint32_t b) { return pixel::Mix255(a, b, f); });
                }
                Store<Depth>(t, toX + i, toY + row, out);
            }
        }
    }

    // Stretches the source to toW × toH, taking one source pixel for each target pixel and
    // weighting it by the map at the same source position. toW and toH must not be 0, since the
    // steps divide by them. Drawing is cut to the target's clip rectangle, whose right and bottom
    // edges are included.
    template <int Depth>
    static void ScaledAlphaMapBlend(const D& s, int32_t sourceW, int32_t sourceH, int32_t toX, int32_t toY, int32_t toW,
                                    int32_t toH, uint32_t alpha, const D& map, D& t) {
        alpha = std::min(alpha, pixel::kMaxAlpha32);
        // 16.16 fixed-point source steps.
        const int64_t stepX = int64_t(65536) * sourceW / toW;
        // 10 source pixels on 20 target pixels give a step of 32768; target offset 3 makes 98304,
        // and >> 16 picks source pixel 1. From a size of 32768 on, the product no longer fits a
        // signed 32-bit integer.
        const int64_t stepY = int64_t(65536) * sourceH / toH;
        const int32_t left = std::max(toX, t.clipLeft), top = std::max(toY, t.clipTop);
        const int32_t right = int32_t(std::min<int64_t>(int64_t(toX) + toW - 1, t.clipRight));
        const int32_t bottom = int32_t(std::min<int64_t>(int64_t(toY) + toH - 1, t.clipBottom));
        for (int32_t ty = top; ty <= bottom; ++ty) {
            // Measured from the unclipped toY, so clipping cuts the picture instead of shifting
            // it.
            int64_t sy = (stepY * (ty - toY)) >> 16;
            if (sy < 0 || sy >= s.height) continue;
            for (int32_t tx = left; tx <= right; ++tx) {
                int64_t sx = (stepX * (tx - toX)) >> 16;
                if (sx < 0 || sx >= s.width || !s.InsideBuffer(int32_t(sx), int32_t(sy))) continue;
                // Only the source's bounds have been tested, so the map must cover the part of the
                // source in use. Alpha 16 and map value 128 give 2048 / 255 = 8.
                uint32_t a = alpha * Load<8>(map, int32_t(sx), int32_t(sy)) / pixel::kMaxAlpha;
                uint32_t sv = Load<Depth>(s, int32_t(sx), int32_t(sy));
                uint32_t dv = Load<Depth>(t, tx, ty);
                Store<Depth>(t, tx, ty, Blend32<Depth>(dv, sv, a));
            }
        }
    }

    template <int Depth>
    static void BlendFillRect(D& d, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value, uint32_t alpha) {
        // Goes through the descriptor's own table, so d.routines must already have its blendPixel
        // slot filled.
        for (int32_t row = y; row < y + h; ++row)
            for (int32_t col = x; col < x + w; ++col) d.routines.blendPixel(d, col, row, value, alpha);
    }

    // The routine table of a depth; an empty slot does nothing.
    template <int Depth>
    static D::Routines Table() {
        // The slots start empty and are filled by what the depth supports: keyed copies from 4
        // bits, single-pixel copies and alpha maps from 8, raw blends from 15.
        D::Routines r{};
        r.putPixelRaw = PutPixelRaw<Depth>;
        r.hLineRaw = HLineRaw<Depth>;
        r.getPixelRgb = GetPixelRgb<Depth>;
        r.copySpan = CopySpan<Depth>;
        // Has to come before the assignment further down, which replaces it with the raw-value
        // blend from 15 bits on.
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

    // Turns the run-time depth into a template instance, so that the depth is decided once per
    // table and not once per pixel.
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
            // With no known layout only the blend through colour values is entered; the other
            // slots stay empty.
            D::Routines r{};
            r.blendArea = GenericBlendArea;
            return r;
        }
        }
    }
};
