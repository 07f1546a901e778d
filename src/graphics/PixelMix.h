// Blending one pixel's channels: the integer arithmetic every blend of the surfaces shares.
#pragma once

#include <cstdint>

namespace pixel {

constexpr uint32_t kMaxAlpha = 255;
constexpr uint32_t kMaxAlpha32 = 32;  // the 32-step scale of the keyed and scaled blends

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

}  // namespace pixel
