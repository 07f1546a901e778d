// The fuzz input read a byte at a time: zeros once the data is used up, so a short input
// still drives every step and a longer one only adds to it.
#pragma once

#include <cstddef>
#include <cstdint>

class FuzzBytes {
public:
    FuzzBytes(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool More() const { return at < size; }
    uint8_t Next() { return at < size ? data[at++] : 0; }
    // 0 ... n-1, for n from 1 to 256.
    int Pick(int n) { return Next() % n; }
    // Four bytes, lowest first.
    uint32_t Word() {
        return uint32_t(Next()) | uint32_t(Next()) << 8 | uint32_t(Next()) << 16 | uint32_t(Next()) << 24;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};
