// Loading and storing one pixel of a surface row. Surfaces keep their words little-endian
// (the file format's and the display's order), at any byte address: 15/16-bit words in two
// bytes, 24-bit pixels as blue, green, red, 32-bit ones with the spare byte on top.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pixel {

inline uint32_t Load16(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    }
}
inline void Store16(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
    } else {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
}
inline uint32_t Load24(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }
inline void Store24(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}
inline uint32_t Load32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return Load24(p) | uint32_t(p[3]) << 24;
    }
}
inline void Store32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        Store24(p, v);
        p[3] = uint8_t(v >> 24);
    }
}

// Sub-byte pixels (1, 2 or 4 bits): the leftmost pixel of a byte sits in its most significant bits.
inline uint32_t LoadPacked(const uint8_t* row, int32_t x, int32_t bits) {
    int32_t bit = x * bits;
    int32_t shift = 8 - bits - bit % 8;
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}
inline void StorePacked(uint8_t* row, int32_t x, int32_t bits, uint32_t value) {
    int32_t bit = x * bits;
    int32_t shift = 8 - bits - bit % 8;
    uint8_t mask = uint8_t(((1u << bits) - 1) << shift);
    row[bit / 8] = uint8_t((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

}  // namespace pixel
