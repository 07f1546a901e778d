// A table of red, green, blue entries (bytes), exchanged between images, pages, image files
// and the display.
#pragma once

#include <cstdint>

class CPalette {
public:
    // 256 black entries.
    CPalette();
    CPalette(const CPalette& palette);
    CPalette& operator=(const CPalette& palette);
    ~CPalette();

    // Frees the entries and allocates count black ones; 1.
    int SetSize(uint32_t count);
    uint32_t GetSize() const { return count; }
    // count × 3 bytes red, green, blue, for bulk copies; null for an empty palette.
    uint8_t* GetEntries() { return entries; }
    const uint8_t* GetEntries() const { return entries; }

    bool SetColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
    // The index must be below GetSize(); it is not checked.
    uint8_t GetRed(uint32_t index) const;
    uint8_t GetGreen(uint32_t index) const;
    uint8_t GetBlue(uint32_t index) const;
    // Entry as 0x00RRGGBB; the index is not checked.
    uint32_t GetRgb(uint32_t index) const {
        const uint8_t* e = entries + index * 3;
        return uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
    }

    // Index of the first exact match of 0x00RRGGBB, else of the first closest entry within
    // the distance limit, else 0.
    uint32_t FindColor(uint32_t rgb) const;

    // The process-wide grey ramp, resized to count (at least 2) entries from black to white.
    // Callers copy it before changing it.
    static CPalette& GreyPalette(uint32_t count);

private:
    uint8_t* entries = nullptr;  // owned, count × 3 bytes
    uint32_t count = 0;
};
