// Raw pixel buffer in one of thirteen format ids (finer than image depths: alpha layouts are told
// apart), with an optional palette. Converts regions of itself into other buffers.
#pragma once

#include <cstdint>

class CPalette;

// Format ids. 10 is unassigned; 9, 10 and 13 are never a conversion source.
enum ImageFormat : int32_t {
    FMT_NONE = 0,
    FMT_PAL8 = 1,
    FMT_A1R5G5B5 = 2,
    FMT_R5G5B5 = 3,
    FMT_R5G6B5 = 4,
    FMT_R8G8B8 = 5,
    FMT_X8R8G8B8 = 6,
    FMT_A8R8G8B8 = 7,
    FMT_A8 = 8,
    FMT_A4R4G4B4 = 9,
    FMT_UNASSIGNED = 10,
    FMT_PAL4 = 11,
    FMT_PAL1 = 12,
    FMT_PAL2 = 13,
};

class CImageData {
public:
    CImageData() = default;
    virtual ~CImageData();
    CImageData(const CImageData&) = delete;
    CImageData& operator=(const CImageData&) = delete;

    // Replaces this buffer by the conversion of the region (x, y, width, height) into `format`.
    // A pitch, width or height of 0 takes the default (minimal pitch, the buffer's own size).
    // On failure the buffer is left as it was.
    virtual bool ConvertSelfTo(int32_t format, int32_t pitch = 0, bool useKey = false, uint32_t key = 0, int32_t x = 0,
                               int32_t y = 0, int32_t width = 0, int32_t height = 0);
    // Attaches foreign pixels without taking ownership; a pitch of 0 means the minimal pitch.
    virtual void SetData(int32_t width, int32_t height, int32_t pitch, int32_t format, void* data);
    // Allocates zeroed pixels owned by this object (pitch 0: the minimal pitch) and the palette the
    // format calls for (all black).
    virtual bool CreateData(int32_t width, int32_t height, int32_t format, int32_t pitch = 0);

    // Converts the region of this buffer into the top-left of `target`, which must already have
    // its format and size. `key` is 0x00RRGGBB and is used only where the conversion asks.
    bool ConvertInto(CImageData* target, bool useKey, uint32_t key, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                     int32_t height = 0) const;

    // Depth (bits per pixel) to format id; 8 bits always means the palette format.
    static int32_t FormatFromDepth(int32_t depth);
    static int32_t BitsPerPixelOf(int32_t format);
    static int32_t BytesPerPixelOf(int32_t format);  // 0 for formats below 8 bits
    static int32_t MinPitchOf(int32_t format, int32_t width);
    // Entries of the palette that CreateData makes for the format (0: none).
    static int32_t PaletteSizeOf(int32_t format);

    int32_t MinPitch() const { return MinPitchOf(format, width); }
    int32_t BitsPerPixel() const { return BitsPerPixelOf(format); }
    int32_t BytesPerPixel() const { return BytesPerPixelOf(format); }

    // Row or pixel start; a position outside the buffer gives the start of the buffer.
    uint8_t* RowAddress(int32_t y) const;
    uint8_t* PixelAddress(int32_t x, int32_t y) const;

    uint8_t* GetData() const { return data; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetPitch() const { return pitch; }
    int32_t GetMinPitch() const { return minPitch; }
    uint32_t GetColourKey() const { return colourKey; }
    int32_t GetFormat() const { return format; }
    CPalette* GetPalette() const { return palette; }
    bool OwnsData() const { return ownsData; }

protected:
    void FreeData();
    void ReplacePalette(CPalette* newPalette);

    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t minPitch = 0;
    uint32_t colourKey = 0;  // 0x00RRGGBB, the key last used by ConvertSelfTo
    int32_t format = FMT_NONE;
    CPalette* palette = nullptr;  // always owned
    bool ownsData = false;
};
