// The framework's image: a rectangle of pixels in one depth (1, 4, 8, 15, 16, 24, 32) with a
// colour key and an optional CompressList that marks the transparent runs of each row. Cut,
// grabbed from a page, converted between depths, drawn onto pages (PutImage) and kept in
// ".igf" files.
//
// CompressList: one entry per row, no header: a 16-bit little-endian count n, then n run
// bytes; bits 0-6 are the run length (0 = the image's full width), bit 7 set marks a
// transparent run.
#pragma once

#include <cstddef>
#include <cstdint>

class CGfxPage;
class CPalette;
class Stream;

// Flags of PutImage.
enum PutImageFlags : uint32_t {
    PUT_TRANSPARENT = 0x1,   // skip pixels equal to the colour key
    PUT_MIRROR_X = 0x2,      // with PUT_TRANSPARENT: mirror left to right
    PUT_MIRROR_Y = 0x4,      // with PUT_TRANSPARENT: mirror top to bottom
    PUT_SHADOW_MASK = 0x40,  // with PUT_TRANSPARENT: half brightness where the mask is not transparent
    PUT_ALPHA_MASK = 0x100,  // blend with per-pixel alpha from the mask image, through its CompressList
    PUT_HALF_BLEND = 0x200,  // with PUT_TRANSPARENT: average image and page
    PUT_COMPRESSED = 0x400,  // draw through the image's CompressList
    PUT_ALPHA = 0x800,       // the image is an 8-bit alpha map for the mask image's key colour
    PUT_AUTO = 0x1000,       // exactly this: PUT_COMPRESSED with a CompressList, otherwise opaque
};

// Kinds of ".igf" files.
enum IgfKind : uint8_t {
    IGF_PLAIN = 1,
    IGF_COMPRESS_LIST = 5,
    IGF_PALETTE = 6,
    IGF_COMPRESS_LIST_PALETTE = 7,
};

class CImage {
public:
    CImage() = default;
    CImage(int width, int height, int depth, uint32_t userValue = 0, uint32_t colourKey = 0);
    CImage(const CImage& image);
    // pCopyImage must not be null.
    explicit CImage(const CImage* pCopyImage);
    CImage& operator=(const CImage& image);
    ~CImage();

    // Replaces the image by a zero-filled one; 1.
    int Create(int width, int height, int depth, uint32_t userValue = 0, uint32_t colourKey = 0);
    // Frees pixels and list; the colour key stays.
    void Reset();

    uint8_t* GetData() { return pixels; }
    const uint8_t* GetData() const { return pixels; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetDepth() const { return depth; }
    uint32_t GetUserValue() const { return userValue; }
    uint32_t GetColourKey() const { return colourKey; }
    void SetColourKey(uint32_t key) { colourKey = key; }
    const uint8_t* GetCompressList() const { return compressList; }
    uint32_t GetCompressListSize() const { return compressListSize; }
    // Replaces the list by a copy of size bytes (null or 0 removes it). Lists normally come
    // from image files; this serves tools and tests.
    void SetCompressList(const uint8_t* list, uint32_t size);

    // Bytes of one pixel row and of all rows.
    uint32_t LineBytes() const { return LineBytesOf(width, depth); }
    size_t DataSize() const { return size_t(LineBytes()) * height; }
    static uint32_t LineBytesOf(uint32_t width, uint32_t depth);

    // Pixel value in the image's depth: the packed word for 15 and 16, 0x00RRGGBB for 24 and
    // 32, the index for 8; 0 outside.
    uint32_t GetPixel(uint32_t x, uint32_t y) const;
    void SetPixel(uint32_t x, uint32_t y, uint32_t value);
    static uint32_t GetFaktor(uint32_t depth);

    // A new image of w × h (owned by the caller) with the part at (x, y); null when the
    // image has no pixels, (x, y) lies outside or w or h exceeds 65535 (logged). Uncovered
    // pixels stay 0; the key is 0.
    CImage* GetSubImage(int x, int y, int w, int h) const;
    // Fills this image from the page rectangle at (x, y) of the image's size; 1 or 0.
    int GetImage(CGfxPage* page, int x, int y);
    // Converts the pixels (and key) in place to depth; 1 when converted, 0 otherwise
    // (the image is then unchanged). palette serves 8-bit sources.
    int Convert(int depth, const CPalette* palette);

    // ".igf" files. Save writes a new file; the stream form serves screenshots and tests.
    int Save(const char* fileName, bool withCompressList, const CPalette* palette) const;
    // The same with the plat::FileMode the file is opened in (kFileWrite above; screenshots
    // take kFileReplace, which never writes through a link).
    int Save(const char* fileName, bool withCompressList, const CPalette* palette, int fileMode) const;
    int Save(Stream& stream, bool withCompressList, const CPalette* palette) const;
    // Writes width, height, key and pixels to an open stream.
    int SaveAt(Stream* file) const;
    // Replaces the image by the one in the stream; false (image untouched) when the stream
    // is not good or the header promises more than the stream holds.
    bool Load(Stream* stream);
    bool Load(Stream& stream) { return Load(&stream); }

    // Draws onto the page at (x, y) relative to its origin; see PutImageFlags. 1, or 0 when
    // the image has no pixels or cannot be converted to the page's depth.
    int PutImage(CGfxPage* page, int x, int y, uint32_t flags = 0, CImage* maskImage = nullptr);

private:
    struct Clip;
    void CopyFrom(const CImage& image);
    void PutPlain(uint8_t* dest, const uint8_t* source, int visibleWidth, int visibleHeight, int pitch,
                  uint32_t bytesPerPixel) const;
    void PutCompressed(uint8_t* dest, const uint8_t* source, const Clip& clip, int pitch, uint32_t bytesPerPixel) const;
    void PutCompressedAlpha(CGfxPage* page, uint8_t* dest, const Clip& clip, const CImage* maskImage) const;
    void PutCompressedAlphaMask(uint8_t* dest, const uint8_t* source, const Clip& clip, int pitch,
                                const CImage* maskImage, int pageDepth) const;
    void PutKeyed(uint8_t* dest, const Clip& clip, int pitch, uint32_t flags, CImage* maskImage, int pageDepth);
    void PutKeyedBlend(uint8_t* dest, const Clip& clip, int pitch, uint32_t flags, CImage* maskImage, int pageDepth);

public:
    // Per-run blenders. PutAlphaSector: alpha bytes above 7 blend colour (a page pixel
    // value) into the destination in 32 steps. PutAlphaMaskSector: every pixel blends source
    // over destination with alpha / 8.
    static void PutAlphaSector(uint8_t* dest, const uint8_t* alpha, int count, uint32_t colour, int depth);
    static void PutAlphaMaskSector(uint8_t* dest, const uint8_t* source, const uint8_t* alpha, int count, int depth);

private:
    uint8_t depth = 0;
    uint8_t* compressList = nullptr;  // owned, compressListSize bytes
    uint8_t* pixels = nullptr;        // owned, DataSize() bytes
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t compressListSize = 0;
    uint32_t userValue = 0;
    uint32_t colourKey = 0;
};
