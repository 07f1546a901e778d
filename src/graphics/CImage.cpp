/*
 * Holds an image as one block of unpadded rows, with a colour key and an optional compress list,
 * and copies, cuts, converts, saves and loads it. Create and the destructor go through Reset,
 * which frees both blocks; each image owns its own. Allocation does not throw, so code here tests
 * pixels before touching it. Convert and Load build the new data beside the old and take it over
 * only at the end, which leaves the pixels as they were on failure. Save and Load share one byte
 * order, in which SaveAt writes the part from the width on.
 */
#include "graphics/CImage.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "core/Log.h"
#include "graphics/CGfxPage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "platform/File.h"
#include "text/Stream.h"

namespace {

// Written into each header; Load reads past it without comparing.
constexpr uint32_t kIgfVersion = 1;
// Kind 1, depth 1, version 4, width 2, height 2 and colour key 4 bytes. It must change together
// with the writes in Save and SaveAt and the reads in Load.
constexpr size_t kIgfHeaderBytes = 14;
// Width and height are 16-bit fields.
constexpr int kMaxImageSide = 0xFFFF;
constexpr int kPaletteEntries = 256;

uint8_t* AllocateZeroed(size_t size) {
    // An empty image still gets one byte, so a null result means that the allocation failed and
    // nothing else.
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block) std::memset(block, 0, size ? size : 1);
    return block;
}

// Puts the value together from single bytes, low byte first, so it needs no alignment and gives
// the same result on any host. WriteValue is its exact counterpart.
uint32_t ReadValue(const uint8_t* p, uint32_t depth) {
    switch (depth) {
    case 8: return p[0];
    case 15:
    case 16: return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 24: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    case 32: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    default: return 0;
    }
}

void WriteValue(uint8_t* p, uint32_t depth, uint32_t value) {
    switch (depth) {
    case 8: p[0] = uint8_t(value); break;
    case 15:
    case 16:
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        break;
    case 24:
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
        break;
    case 32:
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
        p[3] = uint8_t(value >> 24);
        break;
    default: break;
    }
}

// One conversion rule: a pixel (or key) value of the source depth to the target depth.
using ConvertRule = uint32_t (*)(uint32_t value, const CPalette* palette);

uint32_t LookUp(uint32_t index, const CPalette* palette) {
    // Indices beyond a short palette become black instead of reading outside it. The palette must
    // not be null; Convert refuses an 8-bit source without one before any rule runs.
    index &= 0xFF;
    return index < palette->GetSize() ? palette->GetRgb(index) : 0;
}

uint32_t Rule8To15(uint32_t v, const CPalette* p) { return PackRgb15(LookUp(v, p)); }
uint32_t Rule8To16(uint32_t v, const CPalette* p) { return PackRgb16(LookUp(v, p)); }
uint32_t Rule8ToRgb(uint32_t v, const CPalette* p) { return LookUp(v, p); }
uint32_t Rule15To16(uint32_t v, const CPalette*) { return Convert15To16(v); }
uint32_t Rule15ToRgb(uint32_t v, const CPalette*) { return Rgb15ToRgb(v); }
uint32_t Rule16To15(uint32_t v, const CPalette*) { return Convert16To15(v); }
// Shifts without scaling: white 0xFFFF becomes 0xF8FCF8.
uint32_t Rule16To24(uint32_t v, const CPalette*) {
    return (v >> 11 & 0x1F) << 3 << 16 | (v >> 5 & 0x3F) << 2 << 8 | (v & 0x1F) << 3;
}
uint32_t RuleRgbTo15(uint32_t v, const CPalette*) { return PackRgb15(v); }
uint32_t RuleRgbTo16(uint32_t v, const CPalette*) { return PackRgb16(v); }
// Drops the top byte of a 32-bit value: 0xFF112233 becomes 0x112233.
uint32_t RuleRgbToRgb(uint32_t v, const CPalette*) { return v & 0xFFFFFF; }

// Depths in bits and the rule that leads from one to the other; Convert searches the table for an
// exact match.
struct ConvertPair {
    uint8_t from, to;
    ConvertRule rule;
};
// The conversions that exist; every other pair of supported depths is not built.
constexpr ConvertPair kConversions[] = {
    {8, 15, Rule8To15},    {8, 16, Rule8To16},     {8, 24, Rule8ToRgb},   {8, 32, Rule8ToRgb},   {15, 16, Rule15To16},
    {15, 24, Rule15ToRgb}, {15, 32, Rule15ToRgb},  {16, 15, Rule16To15},  {16, 24, Rule16To24},  {24, 15, RuleRgbTo15},
    {24, 16, RuleRgbTo16}, {24, 32, RuleRgbToRgb}, {32, 15, RuleRgbTo15}, {32, 16, RuleRgbTo16}, {32, 24, RuleRgbToRgb},
};

bool IsConvertibleDepth(int depth) { return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32; }

}  // namespace

uint32_t CImage::LineBytesOf(uint32_t width, uint32_t depth) {
    // 15-bit pixels occupy two bytes; the general formula would give 18 bytes for 10 pixels
    // instead of 20.
    if (depth == 15) return 2 * width;
    // Packed rows end on a whole byte: 10 pixels of 1 bit take 2 bytes. Unlike a page's pitch, the
    // row is not rounded up to 4.
    if (depth < 8) return (depth * width + 7) / 8;
    return depth * width / 8;
}

// The leading :: selects the free function; without it the method would call itself.
uint32_t CImage::GetFaktor(uint32_t depth) { return ::GetFaktor(depth); }

CImage::CImage(int newWidth, int newHeight, int newDepth, uint32_t newUserValue, uint32_t newKey) {
    Create(newWidth, newHeight, newDepth, newUserValue, newKey);
}

CImage::CImage(const CImage& image) { CopyFrom(image); }

CImage::CImage(const CImage* pCopyImage) {
    assert(pCopyImage != nullptr && "pCopyImage");
    // With NDEBUG the assert vanishes, and this test alone keeps a null pointer from being
    // dereferenced.
    if (pCopyImage) CopyFrom(*pCopyImage);
}

CImage& CImage::operator=(const CImage& image) {
    // CopyFrom starts by freeing this image's blocks, so assigning an image to itself would
    // destroy the source before it is copied.
    if (this != &image) CopyFrom(image);
    return *this;
}

CImage::~CImage() { Reset(); }

void CImage::CopyFrom(const CImage& image) {
    // Create gives this image the same size and depth as the source, which makes DataSize right
    // for both blocks in the copy below. It also drops the old compress list.
    Create(image.width, image.height, image.depth, image.userValue, image.colourKey);
    if (!image.pixels) {
        LogInfo("Fehler: CImage::CImage( const CImage& image ): image.GetData()==NULL!");
    } else if (pixels) {
        std::memcpy(pixels, image.pixels, DataSize());
    }
    if (image.compressList && image.compressListSize) SetCompressList(image.compressList, image.compressListSize);
}

int CImage::Create(int newWidth, int newHeight, int newDepth, uint32_t newUserValue, uint32_t newKey) {
    Reset();
    width = uint16_t(newWidth);
    height = uint16_t(newHeight);
    depth = uint8_t(newDepth);
    userValue = newUserValue;
    colourKey = newKey;
    // The return value is 1 even if this yields null; pixels is what tells whether the image has
    // memory.
    pixels = AllocateZeroed(DataSize());
    return 1;
}

// Leaves the image empty and reusable. The colour key is not cleared; Create and Load assign it
// themselves.
void CImage::Reset() {
    delete[] pixels;
    pixels = nullptr;
    delete[] compressList;
    compressList = nullptr;
    depth = 0;
    width = 0;
    height = 0;
    compressListSize = 0;
    userValue = 0;
}

void CImage::SetCompressList(const uint8_t* list, uint32_t size) {
    // The old list is freed before the new one is read, so the argument must not point into this
    // image's own list.
    delete[] compressList;
    compressList = nullptr;
    compressListSize = 0;
    if (!list || size == 0) return;
    compressList = AllocateZeroed(size);
    if (!compressList) return;
    std::memcpy(compressList, list, size);
    // Set only after the copy, so a size other than 0 means that a list is there. A failed
    // allocation leaves the image without one.
    compressListSize = size;
}

uint32_t CImage::GetPixel(uint32_t x, uint32_t y) const {
    // Coordinates are unsigned, so a negative argument arrives as a huge number and is refused by
    // the same comparison.
    if (!pixels || x >= width || y >= height) return 0;
    uint32_t bpp = uint32_t(WholePixelBytes(int(depth)));
    if (bpp == 0) {
        LogInfo("Fehler: Image.GetPixel Unsupported Format %lu.", static_cast<unsigned long>(depth));
        return 0;
    }
    // Widened to size_t before multiplying, so that the offset into a large image is not cut to 32
    // bits.
    return ReadValue(pixels + size_t(y) * LineBytes() + size_t(x) * bpp, depth);
}

void CImage::SetPixel(uint32_t x, uint32_t y, uint32_t value) {
    if (!pixels || x >= width || y >= height) return;
    uint32_t bpp = uint32_t(WholePixelBytes(int(depth)));
    if (bpp == 0) {
        LogInfo("Fehler: Image.GetPixel Unsupported Format %lu.", static_cast<unsigned long>(depth));
        return;
    }
    WriteValue(pixels + size_t(y) * LineBytes() + size_t(x) * bpp, depth, value);
}

CImage* CImage::GetSubImage(int x, int y, int w, int h) const {
    // A coordinate of -1 becomes 65535, which no 16-bit width or height exceeds, so the test below
    // refuses it.
    uint32_t ux = uint16_t(x), uy = uint16_t(y);
    if (!pixels || ux >= width || uy >= height) return nullptr;
    if (w <= 0 || h <= 0) return nullptr;
    // Create narrows the sides to 16 bits: a width of 65536 would silently become 0.
    if (w > kMaxImageSide || h > kMaxImageSide) {
        LogInfo("Fehler: Image.GetSubImage %d x %d is larger than an image can be (%d x %d); cut smaller parts.", w, h,
                kMaxImageSide, kMaxImageSide);
        return nullptr;
    }
    // The caller owns the result. Its user value and colour key are 0, not those of this image.
    CImage* part = new CImage(w, h, depth, 0, 0);
    uint32_t copiedWidth = uint32_t(w);
    // The part keeps the requested size, only the copy is shortened: from x = 90 in an image 100
    // wide, a request for 20 columns copies 10, and the other 10 stay zero.
    if (ux + copiedWidth - 1 >= width) copiedWidth = width - ux;
    uint32_t lastRow = uy + uint32_t(h) - 1;
    if (lastRow >= height) lastRow = height - 1u;
    uint32_t faktor = GetFaktor(depth);
    size_t rowBytes = size_t(faktor) * copiedWidth;
    if (rowBytes == 0 || !part->pixels) return part;
    // Each side uses its own row length, since the part is usually narrower than the image.
    for (uint32_t row = uy; row <= lastRow; ++row)
        std::memcpy(part->pixels + size_t(row - uy) * part->LineBytes(),
                    pixels + size_t(row) * LineBytes() + size_t(ux) * faktor, rowBytes);
    return part;
}

int CImage::GetImage(CGfxPage* page, int x, int y) {
    if (!page) return 0;
    int pageDepth = page->GetDepth();
    // Both depths use two bytes per pixel, so the block already has the right size and only the
    // label changes; no pixel is converted.
    if ((depth == 15 && pageDepth == 16) || (depth == 16 && pageDepth == 15)) depth = uint8_t(pageDepth);
    if (depth != pageDepth) {
        LogInfo("CImage::GetImage Depth %u is not equal to actual screen.", unsigned(depth));
        return 0;
    }
    if (!pixels) return 0;
    // Refuses positions where image and page do not overlap. An image 20 wide at x = -20 ends just
    // before column 0 and is refused, at x = -19 one column remains.
    if (x >= page->GetWidth() || y >= page->GetHeight() || x + int(width) <= 0 || y + int(height) <= 0) return 0;
    bool locked = page->NeedsLock();
    if (locked) page->LockForDraw();
    // Must be read after the lock: on a full-screen page the address is null until then, and the
    // lock may also change the pitch.
    const uint8_t* bits = page->GetBits();
    if (bits) {
        // Parts of the image beyond the page are left alone. With x = -5, a width of 20 and a page
        // of 100, colSkip is 5 and visibleWidth min(20, 105) - 5 = 15, so columns 5 to 19 are
        // filled from page columns 0 to 14.
        int colSkip = std::max(0, -x), rowSkip = std::max(0, -y);
        int visibleWidth = std::min(int(width), page->GetWidth() - x) - colSkip;
        int visibleHeight = std::min(int(height), page->GetHeight() - y) - rowSkip;
        uint32_t faktor = GetFaktor(depth);
        size_t rowBytes = size_t(faktor) * size_t(std::max(visibleWidth, 0));
        for (int row = 0; row < visibleHeight && rowBytes; ++row)
            std::memcpy(pixels + size_t(rowSkip + row) * LineBytes() + size_t(colSkip) * faktor,
                        bits + ptrdiff_t(y + rowSkip + row) * page->GetPitch() + ptrdiff_t(x + colSkip) * faktor,
                        rowBytes);
    }
    // Reached with or without bits, so that each LockForDraw gets its ReleaseAfterDraw.
    if (locked) page->ReleaseAfterDraw();
    return bits ? 1 : 0;
}

int CImage::Convert(int target, const CPalette* palette) {
    if (target == depth) return 0;
    // The list belongs to the image whatever happens to the pixels.
    uint8_t* keptList = compressList;
    // The members stay empty until restoreList runs, so each return from here on has to call it
    // first, or the list would leak.
    uint32_t keptListSize = compressListSize;
    compressList = nullptr;
    compressListSize = 0;
    auto restoreList = [&] {
        compressList = keptList;
        compressListSize = keptListSize;
    };
    int source = depth;
    // Colours of 8-bit pixels exist only in the palette, and the rules read it without a test of
    // their own.
    if (source == 8 && !palette) {
        LogInfo("Fehler: Image.Convert No Palette (%d to %d).", source, target);
        restoreList();
        return 0;
    }
    // An unknown target is refused here only for a 15-bit source; for the other sources it finds
    // no rule and is refused further down.
    if (!IsConvertibleDepth(source) || (source == 15 && !IsConvertibleDepth(target))) {
        LogInfo("Fehler: Image.Convert Unsupported Format %lu.", static_cast<unsigned long>(source));
        restoreList();
        return 0;
    }
    ConvertRule rule = nullptr;
    // A pair that is not in the table leaves rule null; 16 to 32 is one of these, although 16 to
    // 24 exists.
    for (const ConvertPair& pair : kConversions)
        if (pair.from == source && pair.to == target) rule = pair.rule;
    if (!rule) {
        LogInfo("Fehler: Image.Convert Baustelle (%d to %d).", source, target);
        restoreList();
        return 0;
    }
    if (!pixels) {
        restoreList();
        return 0;
    }
    // Rows have no padding at these depths, so the image can be walked as a single run of width
    // times height pixels.
    size_t count = size_t(width) * height;
    uint32_t fromBytes = uint32_t(WholePixelBytes(int(source))), toBytes = uint32_t(WholePixelBytes(int(target)));
    // A block of its own is needed because the pixel size may grow, as from 1 to 4 bytes for 8 to
    // 32 bits. The old pixels stay valid until it is filled.
    uint8_t* converted = AllocateZeroed(count * toBytes);
    if (!converted) {
        LogError("Image.Convert could not allocate %zu bytes for a %u x %u image.", count * toBytes, unsigned(width),
                 unsigned(height));
        restoreList();
        return 0;
    }
    const uint8_t* from = pixels;
    uint8_t* to = converted;
    for (size_t i = 0; i < count; ++i, from += fromBytes, to += toBytes)
        WriteValue(to, target, rule(ReadValue(from, source), palette));
    delete[] pixels;
    pixels = converted;
    // The key takes the same rule as the pixels, so those that matched it still do: from 16 to 24
    // bits, 0xF81F becomes 0xF800F8 in both.
    colourKey = rule(colourKey, palette);
    depth = uint8_t(target);
    restoreList();
    return 1;
}

// ---- ".igf" files -------------------------------------------------------------------------

namespace {
// The kind byte tells a reader which blocks follow the pixels; it must agree with what Save
// appends.
uint8_t KindOf(bool withCompressList, const CPalette* palette) {
    if (withCompressList) return palette ? IGF_COMPRESS_LIST_PALETTE : IGF_COMPRESS_LIST;
    return palette ? IGF_PALETTE : IGF_PLAIN;
}
}  // namespace

int CImage::Save(const char* fileName, bool withCompressList, const CPalette* palette) const {
    return Save(fileName, withCompressList, palette, plat::kFileWrite);
}

int CImage::Save(const char* fileName, bool withCompressList, const CPalette* palette, int fileMode) const {
    // A null name is treated like a file that cannot be opened.
    plat::FileHandle file = fileName ? plat::OpenFile(fileName, fileMode) : plat::kInvalidFile;
    if (file == plat::kInvalidFile) {
        LogInfo("Fehler: Image.Save Could'nt save %s.", fileName ? fileName : "(null)");
        return 0;
    }
    // Put together in memory, then written in one go, so that a short write shows as such; the
    // close is checked too (some file systems report a failed write only there). Not synced:
    // that would stall the game's only thread on a slow disk, and some file systems cannot.
    MemoryStream bytes;
    bytes.OpenMemory(nullptr, 0, kStreamWrite);
    int result = Save(bytes, withCompressList, palette);
    const std::vector<uint8_t>& data = bytes.Written();
    // If the image could not be put together nothing is written, but the file is still closed
    // below.
    long written = result && !data.empty() ? plat::WriteFile(file, data.data(), data.size()) : 0;
    bool closed = plat::CloseFile(file);
    if (result && (written < 0 || size_t(written) != data.size() || !closed)) {
        LogInfo("Fehler: Image.Save Could'nt write %s to the end; check the free space of its drive.", fileName);
        result = 0;
    }
    return result;
}

int CImage::Save(Stream& stream, bool withCompressList, const CPalette* palette) const {
    // The streams answer their writes differently, but both move their position by what they
    // took: a full disk or a stream that stopped taking bytes shows in the distance covered.
    const int64_t start = stream.Tell();
    // Grows with each block below and is compared with the distance covered at the end. A 10 x 10
    // image of 8 bits without extras comes to 14 + 100 = 114 bytes.
    uint64_t expected = kIgfHeaderBytes + (pixels ? DataSize() : 0);
    stream.WriteU8(KindOf(withCompressList, palette));
    stream.WriteU8(depth);
    stream.WriteU32(kIgfVersion);
    if (!SaveAt(&stream)) return 0;
    if (withCompressList) {
        // A requested but absent list is written as a size of 0, so the field is there whenever
        // the kind byte announces it.
        uint32_t size = compressList ? compressListSize : 0;
        stream.WriteU32(size);
        if (size) stream.Write(compressList, size);
        expected += 4 + size;
    }
    if (palette) {
        // 769 bytes: a leading 0, then red, green and blue for each entry, with entry 2 at offsets
        // 7 to 9. The table has this length for any palette; missing entries are written as black.
        uint8_t table[1 + 3 * kPaletteEntries] = {};
        for (int i = 0; i < kPaletteEntries; ++i) {
            bool present = uint32_t(i) < palette->GetSize();
            table[1 + 3 * i] = present ? palette->GetRed(i) : 0;
            table[2 + 3 * i] = present ? palette->GetGreen(i) : 0;
            table[3 + 3 * i] = present ? palette->GetBlue(i) : 0;
        }
        stream.Write(table, sizeof table);
        expected += sizeof table;
    }
    const int64_t written = stream.Tell() - start;
    // A negative start means that the stream could not tell its position, so the distance would
    // prove nothing.
    if (start < 0 || written != int64_t(expected)) {
        LogInfo(
            "Fehler: Image.Save Could'nt write the image: %lld of %llu bytes written; check the free space "
            "of the drive.",
            static_cast<long long>(start < 0 ? 0 : written), static_cast<unsigned long long>(expected));
        return 0;
    }
    return 1;
}

// Writes the last 8 header bytes and the pixels; kind, depth and version come from Save
// beforehand. The 1 says only that the stream was open, while Save finds short writes by the
// position.
int CImage::SaveAt(Stream* file) const {
    if (!file || !file->IsOpen()) {
        LogInfo("Fehler: Image.SaveAt Could'nt save Image.");
        return 0;
    }
    file->WriteU16(width);
    file->WriteU16(height);
    file->WriteU32(colourKey);
    if (pixels && DataSize()) file->Write(pixels, DataSize());
    return 1;
}

bool CImage::Load(Stream* stream) {
    // The one failure that leaves the stream open; the later ones close it, as success does.
    if (!stream || !stream->IsOpen() || stream->Eof()) return false;
    // What the stream still holds bounds every block the header asks for, so a damaged or
    // hostile file cannot make us allocate more than its own size.
    auto remaining = [stream]() -> uint64_t {
        int64_t position = stream->Tell();
        uint64_t size = stream->Size();
        return position < 0 || uint64_t(position) > size ? 0 : size - uint64_t(position);
    };
    // Once this holds, the fixed-size reads below cannot run past the end.
    if (remaining() < kIgfHeaderBytes) {
        LogInfo(
            "Fehler: Image.Load The stream holds %llu bytes, fewer than the %zu of an image header; "
            "the file is damaged or not an image.",
            static_cast<unsigned long long>(remaining()), kIgfHeaderBytes);
        stream->Close();
        return false;
    }
    uint8_t kind = stream->ReadU8();
    uint8_t newDepth = stream->ReadU8();
    stream->ReadU32();  // version, not used
    uint16_t newWidth = stream->ReadU16();
    uint16_t newHeight = stream->ReadU16();
    uint32_t newKey = stream->ReadU32();
    // Checked before the depth is used to work out the data size.
    if (!IsKnownDepth(newDepth)) {
        LogInfo(
            "Fehler: Image.Load Unsupported Format %u (kind %u); the file is damaged or not an image, load a "
            "good copy.",
            unsigned(newDepth), unsigned(kind));
        stream->Close();
        return false;
    }
    size_t dataSize = size_t(LineBytesOf(newWidth, newDepth)) * newHeight;
    // Compared before anything is allocated. An exact fit passes, as a file without further blocks
    // ends with its pixels.
    if (dataSize > remaining()) {
        LogInfo(
            "Fehler: Image.Load The header declares %u x %u pixels of depth %u (%zu bytes) but only %llu "
            "follow; the file is damaged or cut short, load a good copy.",
            unsigned(newWidth), unsigned(newHeight), unsigned(newDepth), dataSize,
            static_cast<unsigned long long>(remaining()));
        stream->Close();
        return false;
    }
    // Filled as a local object: an early return frees it through its destructor and leaves this
    // image as it was.
    CImage loaded(newWidth, newHeight, newDepth, 0, newKey);
    if (!loaded.pixels) {
        LogError("Image.Load could not allocate %zu bytes for a %u x %u image.", dataSize, unsigned(newWidth),
                 unsigned(newHeight));
        stream->Close();
        return false;
    }
    stream->Read(loaded.pixels, dataSize);
    if (kind == IGF_COMPRESS_LIST) {
        uint32_t listSize = stream->ReadU32();
        // remaining() is evaluated afresh, so it now counts only what follows the pixels and the
        // size field.
        if (listSize > remaining()) {
            LogInfo(
                "Fehler: Image.Load The CompressList declares %u bytes but only %llu follow; the file is "
                "damaged or cut short, load a good copy.",
                listSize, static_cast<unsigned long long>(remaining()));
            stream->Close();
            return false;
        }
        if (listSize) {
            loaded.compressList = AllocateZeroed(listSize);
            // Without memory for the list the image still loads, just with no list.
            if (loaded.compressList) {
                loaded.compressListSize = listSize;
                stream->Read(loaded.compressList, listSize);
            }
        }
    }
    stream->Close();
    // Take over the loaded blocks.
    Reset();
    // After Reset this image holds null pointers, so the swap hands those to loaded and its
    // destructor frees nothing that is now in use here.
    std::swap(depth, loaded.depth);
    std::swap(pixels, loaded.pixels);
    std::swap(compressList, loaded.compressList);
    std::swap(width, loaded.width);
    std::swap(height, loaded.height);
    std::swap(compressListSize, loaded.compressListSize);
    userValue = 0;
    // Needed on its own, because neither Reset nor the swaps touch the key.
    colourKey = newKey;
    return true;
}
