// CImage::PutImage: the one blitter. Clips against the page's clip rectangle, converts the
// image to the page's depth once, and copies in the mode the flags choose.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/Log.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "graphics/PixelAccess.h"

// The clipped rectangle of one PutImage call.
struct CImage::Clip {
    // PutImage fills these so that visibleWidth plus colSkip plus the columns cut on the right
    // equals the image width, and the same holds for rows. The drawing methods rely on that and do
    // no bounds checks of their own against the page.
    int visibleWidth = 0, visibleHeight = 0;
    int colSkip = 0, rowSkip = 0;  // image columns and rows cut away on the left and top
};

namespace {

using pixel::Load16;
using pixel::Load24;
using pixel::Load32;
using pixel::Store16;
using pixel::Store24;
using pixel::Store32;

// Source rows lie Bytes apart with no gap, while page rows lie pitch apart. Bytes is a template
// argument so that each memcpy has a constant size, which a compiler can turn into a few plain
// moves instead of a library call.
template <size_t Bytes>
inline void CopyFixedRows(uint8_t* dest, ptrdiff_t pitch, const uint8_t* source, int rows) {
    if (rows == 12) {  // a glyph cell: straight-line code
        for (int group = 0; group < 3; ++group, dest += 4 * pitch, source += 4 * Bytes) {
            std::memcpy(dest, source, Bytes);
            std::memcpy(dest + pitch, source + Bytes, Bytes);
            std::memcpy(dest + 2 * pitch, source + 2 * Bytes, Bytes);
            std::memcpy(dest + 3 * pitch, source + 3 * Bytes, Bytes);
        }
        return;
    }
    // Four rows per pass, then the rest singly: 10 rows take two passes and leave 2 for the last
    // loop. With fewer than 4 rows, or none, the first loop is not entered.
    int row = 0;
    for (; row + 4 <= rows; row += 4, dest += 4 * pitch, source += 4 * Bytes) {
        std::memcpy(dest, source, Bytes);
        std::memcpy(dest + pitch, source + Bytes, Bytes);
        std::memcpy(dest + 2 * pitch, source + 2 * Bytes, Bytes);
        std::memcpy(dest + 3 * pitch, source + 3 * Bytes, Bytes);
    }
    for (; row < rows; ++row, dest += pitch, source += Bytes) std::memcpy(dest, source, Bytes);
}

// Copies rows of rowBytes; whole rows of the text screen's glyphs (8 pixels of 16 bits, the
// source rows back to back) take a fixed-size path, the rest a block move per row.
inline void CopyRows(uint8_t* dest, ptrdiff_t pitch, const uint8_t* source, size_t sourceStep, size_t rowBytes,
                     int rows) {
    // Equal sizes mean that the full image width is visible, so source rows have no gap between
    // them, as CopyFixedRows requires. A glyph cut at its left or right edge has rowBytes below
    // sourceStep and takes the general loop.
    if (rowBytes == sourceStep) {
        switch (rowBytes) {
        case 16: CopyFixedRows<16>(dest, pitch, source, rows); return;
        // 32 bytes is a row of 16 pixels at 16 bits or of 8 pixels at 32 bits.
        case 32: CopyFixedRows<32>(dest, pitch, source, rows); return;
        default: break;
        }
    }
    for (int row = 0; row < rows; ++row, dest += pitch, source += sourceStep) std::memcpy(dest, source, rowBytes);
}

// Walks the run bytes of a CompressList with bounds: a list shorter than its rows ends the
// walk instead of reading past the block.
class RunWalker {
public:
    // Borrows the list without copying it, so the block must outlive the walker. The end pointer
    // is one past the last byte.
    RunWalker(const uint8_t* list, uint32_t size) : cursor(list), end(list + size) {}
    // Steps to the next row's runs; false when the list holds no further whole row.
    bool NextRow(const uint8_t*& runs, uint32_t& count) {
        // Each row starts with a two-byte count. On failure the cursor stays where it is, so later
        // calls return false as well.
        if (end - cursor < 2) return false;
        // The low byte comes first: the bytes 0x2C 0x01 give 0x012C, which is 300 run bytes.
        count = uint32_t(cursor[0]) | uint32_t(cursor[1]) << 8;
        // Compares the count with the bytes that remain rather than adding it to the cursor, so no
        // pointer past the block is ever formed. A row cut off in the middle counts as missing.
        if (uint32_t(end - cursor - 2) < count) return false;
        runs = cursor + 2;
        // Rows differ in length, so the next one can be found only by stepping over this one. This
        // is why the callers walk through rows above the clip rectangle instead of computing an
        // offset.
        cursor += 2 + count;
        return true;
    }

private:
    const uint8_t* cursor;
    const uint8_t* end;
};

// The top bit of a run byte marks transparent pixels and the low seven bits hold the length: 0x85
// skips 5 pixels, 0x05 draws 5.
constexpr uint8_t kRunTransparent = 0x80;
constexpr uint8_t kRunLength = 0x7F;

// Calls span(offset, length) for every opaque span of one row inside the visible columns;
// offset counts pixels from the first visible column. A run length of 0 is fullWidth.
template <typename Span>
inline void ForEachOpaqueSpan(const uint8_t* runs, uint32_t count, int fullWidth, int colSkip, int visibleWidth,
                              Span&& span) {
    // Example with colSkip 5, visibleWidth 10 and runs of 3 transparent, 6 opaque, 4 transparent,
    // 8 opaque: the first run leaves 2 to skip, the second shrinks to 4 and gives span(0, 4), the
    // third moves offset to 8, and the last is cut to 2 and gives span(8, 2).
    int skip = colSkip, left = visibleWidth, offset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        int length = runs[i] & kRunLength;
        // Seven bits reach only 127, so 0 stands for the whole row: in an image 200 pixels wide, a
        // single byte 0x00 is an opaque row and 0x80 a transparent one.
        if (length == 0) length = fullWidth;
        if (skip > 0) {
            // A run that lies entirely left of the visible columns only uses up skip. Offset must
            // not move here, because it counts from the first visible column.
            if (length <= skip) {
                skip -= length;
                continue;
            }
            // The run straddles the left edge, so only its part inside the clip rectangle goes on.
            length -= skip;
            skip = 0;
        }
        // Runs past the visible columns would write outside the clip rectangle.
        if (left <= 0) break;
        if (length > left) length = left;
        // Transparent runs use up visible columns too, so left and offset advance for both kinds
        // and only the callback depends on the transparent bit.
        left -= length;
        if (!(runs[i] & kRunTransparent)) span(offset, length);
        offset += length;
    }
}

// Blends colour into page pixels where alpha > 7, in 32 steps.
template <int Depth>
inline uint32_t AlphaBlend(uint32_t page, uint32_t colour, uint32_t d) {
    // The weights d and e sum to 32, so the shift by 5 divides by their sum and no channel can
    // exceed its range. With d at 16, a page value of 100 and a colour value of 200 give (1600 +
    // 3200) >> 5 = 150.
    uint32_t e = 32 - d;
    if constexpr (Depth == 15) {
        // Each channel is moved down to bit 0 before it is multiplied, because a product formed in
        // place would carry into the neighbouring channel.
        uint32_t r = ((page >> 10 & 31) * e + (colour >> 10 & 31) * d) >> 5;
        uint32_t g = ((page >> 5 & 31) * e + (colour >> 5 & 31) * d) >> 5;
        uint32_t b = ((page & 31) * e + (colour & 31) * d) >> 5;
        return r << 10 | g << 5 | b;
    } else if constexpr (Depth == 16) {
        uint32_t r = ((page >> 11 & 31) * e + (colour >> 11 & 31) * d) >> 5;
        uint32_t g = ((page >> 5 & 63) * e + (colour >> 5 & 63) * d) >> 5;
        uint32_t b = ((page & 31) * e + (colour & 31) * d) >> 5;
        return r << 11 | g << 5 | b;
    } else {
        // The page's top byte is kept as it is; only the three low bytes are blended.
        uint32_t result = page & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            result |= (((page >> shift & 0xFF) * e + (colour >> shift & 0xFF) * d) >> 5) << shift;
        return result;
    }
}

// Says what KeyedRows does with a pixel that is not the key: write it as it is, halve it where the
// mask differs from the mask's own key, or average it with the page. Only the 15- and 16-bit
// branch looks at the mode.
enum class KeyedMode { Copy, Shadow, HalfBlend };

}  // namespace

// ---- Per-run blenders --------------------------------------------------------------------

void CImage::PutAlphaSector(uint8_t* dest, const uint8_t* alpha, int count, uint32_t colour, int depth) {
    // Alpha values up to 7 become 0 after the shift by 3, which would blend in nothing, so those
    // pixels are neither read nor written. The highest alpha, 255, becomes 31, so 1/32 of the page
    // pixel remains in the sum.
    constexpr uint8_t kAlphaThreshold = 7;
    switch (depth) {
    // The colour has to be in the page's own pixel format already, since AlphaBlend splits it at
    // the same bit positions as the page pixel.
    case 15:
        for (int i = 0; i < count; ++i, dest += 2)
            if (alpha[i] > kAlphaThreshold) Store16(dest, AlphaBlend<15>(Load16(dest), colour, alpha[i] >> 3));
        break;
    case 16:
        for (int i = 0; i < count; ++i, dest += 2)
            if (alpha[i] > kAlphaThreshold) Store16(dest, AlphaBlend<16>(Load16(dest), colour, alpha[i] >> 3));
        break;
    case 24:
        for (int i = 0; i < count; ++i, dest += 3)
            if (alpha[i] > kAlphaThreshold) Store24(dest, AlphaBlend<24>(Load24(dest), colour, alpha[i] >> 3));
        break;
    case 32:
        for (int i = 0; i < count; ++i, dest += 4)
            if (alpha[i] > kAlphaThreshold) Store32(dest, AlphaBlend<32>(Load32(dest), colour, alpha[i] >> 3));
        break;
    default: LogInfo("Fehler: Image.PutAlphaSector Unsupported Imageformat for Operation."); break;
    }
}

// Unlike PutAlphaSector, which blends one fixed colour, this takes a new colour from the source
// for each pixel. Source and page must both be in the given depth; alpha advances one byte per
// pixel.
void CImage::PutAlphaMaskSector(uint8_t* dest, const uint8_t* source, const uint8_t* alpha, int count, int depth) {
    switch (depth) {
    case 15:
        for (int i = 0; i < count; ++i, dest += 2, source += 2) {
            // Alpha 128 gives d = 16. Passing 32 - d as the page's weight leaves the source with
            // d, so both count half. Alpha below 8 gives the source no weight and the page's
            // channels keep their values.
            uint32_t d = alpha[i] / 8;
            // Same per-channel formula as AlphaBlend, with source and page in swapped roles.
            Store16(dest, AlphaBlend<15>(Load16(source), Load16(dest), 32 - d));
        }
        break;
    case 16:
        for (int i = 0; i < count; ++i, dest += 2, source += 2) {
            uint32_t d = alpha[i] / 8;
            // Each channel in its own bits, as at 15 bits.
            Store16(dest, AlphaBlend<16>(Load16(source), Load16(dest), 32 - d));
        }
        break;
    default: LogInfo("Fehler: Image.PutAlphaMaskSector Unsupported Imageformat for Operation."); break;
    }
}

// ---- Modes -------------------------------------------------------------------------------

void CImage::PutPlain(uint8_t* dest, const uint8_t* source, int visibleWidth, int visibleHeight, int pitch,
                      uint32_t bytesPerPixel) const {
    // The source step is the full image width even when fewer columns are visible, so that each
    // row starts at the same image column.
    CopyRows(dest, pitch, source, size_t(width) * bytesPerPixel, size_t(visibleWidth) * bytesPerPixel, visibleHeight);
}

// Copies only the opaque spans named by the list, so the colour key is not consulted. The source
// pointer already stands on the first visible pixel, whereas the list is always walked from its
// first row.
void CImage::PutCompressed(uint8_t* dest, const uint8_t* source, const Clip& clip, int pitch,
                           uint32_t bytesPerPixel) const {
    if (!compressList) {
        LogInfo("Fehler: Image.PutCompressed No CompressList found.");
        return;
    }
    RunWalker walker(compressList, compressListSize);
    const uint8_t* runs;
    uint32_t count;
    // Brings the walker level with source, which PutImage has already moved down by rowSkip rows.
    // A list that ends this early leaves nothing to draw.
    for (int row = 0; row < clip.rowSkip; ++row)
        if (!walker.NextRow(runs, count)) return;
    size_t sourceStep = size_t(width) * bytesPerPixel;
    for (int row = 0; row < clip.visibleHeight; ++row, dest += pitch, source += sourceStep) {
        // Rows drawn before the list ran out stay on the page; the remaining ones are left
        // untouched.
        if (!walker.NextRow(runs, count)) return;
        ForEachOpaqueSpan(runs, count, width, clip.colSkip, clip.visibleWidth, [&](int offset, int length) {
            std::memcpy(dest + size_t(offset) * bytesPerPixel, source + size_t(offset) * bytesPerPixel,
                        size_t(length) * bytesPerPixel);
        });
    }
}

// Here the image's own pixels are the alpha values, one byte each and width bytes per row, and its
// CompressList tells which spans to blend. PutImage therefore leaves an 8-bit image unconverted
// when the flags are exactly PUT_ALPHA.
void CImage::PutCompressedAlpha(CGfxPage* page, uint8_t* dest, const Clip& clip, const CImage* maskImage) const {
    if (!compressList) {
        LogInfo("Fehler: Image.PutCompressedAlpha No CompressList found.");
        return;
    }
    if (!page) {
        LogInfo("Fehler: Image.PutCompressedAlpha No ActualPage found.");
        return;
    }
    int pageDepth = page->GetDepth();
    uint32_t destBytes = uint32_t(WholePixelBytes(pageDepth));
    // The mask image serves only as the carrier of the blend colour, through its colour key; none
    // of its pixels are read. Without a mask the colour is 0.
    uint32_t colour = maskImage ? maskImage->colourKey : 0;
    const uint8_t* alpha = pixels + size_t(clip.rowSkip) * width + clip.colSkip;
    RunWalker walker(compressList, compressListSize);
    const uint8_t* runs;
    uint32_t count;
    for (int row = 0; row < clip.rowSkip; ++row)
        if (!walker.NextRow(runs, count)) return;
    for (int row = 0; row < clip.visibleHeight; ++row, dest += page->GetPitch(), alpha += width) {
        if (!walker.NextRow(runs, count)) return;
        ForEachOpaqueSpan(runs, count, width, clip.colSkip, clip.visibleWidth, [&](int offset, int length) {
            PutAlphaSector(dest + size_t(offset) * destBytes, alpha + offset, length, colour, pageDepth);
        });
    }
}

// Colours come from this image, alpha values and opaque spans from the mask. The image's own
// CompressList is not used, so it may be absent.
void CImage::PutCompressedAlphaMask(uint8_t* dest, const uint8_t* source, const Clip& clip, int pitch,
                                    const CImage* maskImage, int pageDepth) const {
    if (!maskImage || !maskImage->pixels) {
        LogInfo("Fehler: Image.PutCompressedAlphaMask No MaskImage found.");
        return;
    }
    if (!maskImage->compressList) {
        LogInfo("Fehler: Image.PutCompressedAlphaMask No CompressList found.");
        return;
    }
    // The mask's bytes are read at the image's rows and columns, so it has to cover the image.
    if (maskImage->depth < 8 || maskImage->width < width || maskImage->height < height) {
        LogInfo(
            "Fehler: Image.PutCompressedAlphaMask MaskImage (%u x %u, depth %u) does not cover the image "
            "(%u x %u); use a mask of at least the image's size.",
            unsigned(maskImage->width), unsigned(maskImage->height), unsigned(maskImage->depth), unsigned(width),
            unsigned(height));
        return;
    }
    uint32_t bytes = uint32_t(WholePixelBytes(pageDepth));
    // The mask may be wider than the image, so its rows advance by their own step and not by the
    // image's.
    size_t maskStep = maskImage->LineBytes();
    const uint8_t* alpha = maskImage->pixels + size_t(clip.rowSkip) * maskStep + clip.colSkip;
    RunWalker walker(maskImage->compressList, maskImage->compressListSize);
    const uint8_t* runs;
    uint32_t count;
    for (int row = 0; row < clip.rowSkip; ++row)
        if (!walker.NextRow(runs, count)) return;
    size_t sourceStep = size_t(width) * bytes;
    for (int row = 0; row < clip.visibleHeight; ++row, dest += pitch, source += sourceStep, alpha += maskStep) {
        if (!walker.NextRow(runs, count)) return;
        ForEachOpaqueSpan(runs, count, width, clip.colSkip, clip.visibleWidth, [&](int offset, int length) {
            PutAlphaMaskSector(dest + size_t(offset) * bytes, source + size_t(offset) * bytes, alpha + offset, length,
                               pageDepth);
        });
    }
}

namespace {

// Depth and Mode are template arguments so that the choices between them are settled at compile
// time, outside the pixel loop. The caller passes the first source row and column and a step of 1
// or -1, so one loop serves mirrored and plain drawing.
template <int Depth, KeyedMode Mode>
void KeyedRows(uint8_t* dest, int pitch, const uint8_t* image, size_t imageStep, const uint8_t* mask, size_t maskStep,
               uint32_t maskKey, int startRow, int rowStep, int startCol, int colStep, int visibleWidth,
               int visibleHeight, uint32_t key) {
    constexpr int bytes = Depth == 8 ? 1 : Depth == 24 ? 3 : Depth == 32 ? 4 : 2;
    constexpr uint32_t half = Depth == 15 ? kHalfMask15 : kHalfMask16;
    for (int row = 0; row < visibleHeight; ++row, dest += pitch) {
        int sourceRow = startRow + row * rowStep;
        const uint8_t* sourceRowStart = image + size_t(sourceRow) * imageStep;
        // The mask is read at the same row and byte offset as the image, so it is mirrored along
        // with it. This needs a mask with the same number of bytes per pixel.
        const uint8_t* maskRowStart = mask ? mask + size_t(sourceRow) * maskStep : nullptr;
        uint8_t* out = dest;
        // Indexed rather than stepped: a mirrored walk would otherwise end one pixel before the block.
        for (int col = 0; col < visibleWidth; ++col, out += bytes) {
            size_t at = size_t(startCol + col * colStep) * bytes;
            const uint8_t* source = sourceRowStart + at;
            if constexpr (Depth == 8) {
                if (source[0] != uint8_t(key)) out[0] = source[0];
            } else if constexpr (Depth == 24) {
                uint32_t p = Load24(source);
                if (p != (key & 0xFFFFFF)) Store24(out, p);
            } else if constexpr (Depth == 32) {
                uint32_t p = Load32(source);
                if (p != key) Store32(out, p);
            } else {
                uint32_t p = Load16(source);
                // The key is cut to the 16 bits a pixel holds, since bits above them could never
                // match. A key pixel leaves the page as it was.
                if (p == (key & 0xFFFF)) continue;
                if constexpr (Mode == KeyedMode::Shadow) {
                    uint32_t m = Load16(maskRowStart + at);
                    // Darkens the image's pixel, not the page's: where the mask differs from its
                    // key, each channel is halved. Masking with half >> 1 is there to drop bits
                    // that the shift moves from one channel into the next.
                    if (m != (maskKey & 0xFFFF)) p = (p >> 1) & (half >> 1);
                } else if constexpr (Mode == KeyedMode::HalfBlend) {
                    // Averages page and image. Both are masked before the addition so that the low
                    // bits of one channel do not spill into its neighbour; the sum may need 17
                    // bits, which the 32-bit value has room for.
                    p = ((Load16(out) & half) + (p & half)) >> 1;
                }
                Store16(out, p);
            }
        }
    }
}

}  // namespace

// Starts from pixels itself instead of taking a ready source pointer, because with mirroring the
// first visible pixel lies at the opposite edge of the image.
void CImage::PutKeyed(uint8_t* dest, const Clip& clip, int pitch, uint32_t flags, CImage* maskImage, int pageDepth) {
    bool mirrorX = flags & PUT_MIRROR_X, mirrorY = flags & PUT_MIRROR_Y;
    int startRow = mirrorY ? height - 1 - clip.rowSkip : clip.rowSkip;
    // Columns cut away on the left of the page are the image's last ones when it is mirrored. With
    // width 10, colSkip 2 and 5 visible columns, the walk starts at 7 and reads 7, 6, 5, 4, 3.
    int startCol = mirrorX ? width - 1 - clip.colSkip : clip.colSkip;
    int rowStep = mirrorY ? -1 : 1, colStep = mirrorX ? -1 : 1;
    size_t step = LineBytes();
    int w = clip.visibleWidth, h = clip.visibleHeight;
    switch (pageDepth) {
    case 8:
        KeyedRows<8, KeyedMode::Copy>(dest, pitch, pixels, step, nullptr, 0, 0, startRow, rowStep, startCol, colStep, w,
                                      h, colourKey);
        break;
    case 24:
    case 32:
        if (flags & PUT_SHADOW_MASK) {
            LogInfo("Status: Image.PutImage Baustelle.");
            return;
        }
        if (pageDepth == 24)
            KeyedRows<24, KeyedMode::Copy>(dest, pitch, pixels, step, nullptr, 0, 0, startRow, rowStep, startCol,
                                           colStep, w, h, colourKey);
        else
            KeyedRows<32, KeyedMode::Copy>(dest, pitch, pixels, step, nullptr, 0, 0, startRow, rowStep, startCol,
                                           colStep, w, h, colourKey);
        break;
    case 15:
    case 16: PutKeyedBlend(dest, clip, pitch, flags, maskImage, pageDepth); break;
    default: break;
    }
}

void CImage::PutKeyedBlend(uint8_t* dest, const Clip& clip, int pitch, uint32_t flags, CImage* maskImage,
                           int pageDepth) {
    bool mirrorX = flags & PUT_MIRROR_X, mirrorY = flags & PUT_MIRROR_Y;
    int startRow = mirrorY ? height - 1 - clip.rowSkip : clip.rowSkip;
    int startCol = mirrorX ? width - 1 - clip.colSkip : clip.colSkip;
    int rowStep = mirrorY ? -1 : 1, colStep = mirrorX ? -1 : 1;
    size_t step = LineBytes();
    int w = clip.visibleWidth, h = clip.visibleHeight;
    bool is15 = pageDepth == 15;
    // The shadow mask is tested first, so it wins when PUT_HALF_BLEND is set as well.
    if (flags & PUT_SHADOW_MASK) {
        if (!maskImage) {
            LogInfo("Fehler: Image.PutImage No MaskImage found for Mask Operation.");
            return;
        }
        // Converts the caller's mask image itself, so it keeps the new depth and later calls with
        // the same page depth skip this step. The test that follows catches a conversion that did
        // not take effect.
        if (maskImage->depth != pageDepth) maskImage->Convert(pageDepth, nullptr);
        if (maskImage->depth != pageDepth) {
            LogInfo("Fehler: Image.PutImage MaskImage depth does not match");
            return;
        }
        // The mask is read at the image's rows and columns, so it has to cover the image.
        if (!maskImage->pixels || maskImage->width < width || maskImage->height < height) {
            LogInfo(
                "Fehler: Image.PutImage MaskImage (%u x %u) is smaller than the image (%u x %u); use a mask "
                "of at least the image's size.",
                unsigned(maskImage->width), unsigned(maskImage->height), unsigned(width), unsigned(height));
            return;
        }
        const uint8_t* mask = maskImage->pixels;
        size_t maskStep = maskImage->LineBytes();
        if (is15)
            KeyedRows<15, KeyedMode::Shadow>(dest, pitch, pixels, step, mask, maskStep, maskImage->colourKey, startRow,
                                             rowStep, startCol, colStep, w, h, colourKey);
        else
            KeyedRows<16, KeyedMode::Shadow>(dest, pitch, pixels, step, mask, maskStep, maskImage->colourKey, startRow,
                                             rowStep, startCol, colStep, w, h, colourKey);
    } else if (flags & PUT_HALF_BLEND) {
        // The two depths place their channels at different bits, so each needs its own half mask.
        if (is15)
            KeyedRows<15, KeyedMode::HalfBlend>(dest, pitch, pixels, step, nullptr, 0, 0, startRow, rowStep, startCol,
                                                colStep, w, h, colourKey);
        else
            KeyedRows<16, KeyedMode::HalfBlend>(dest, pitch, pixels, step, nullptr, 0, 0, startRow, rowStep, startCol,
                                                colStep, w, h, colourKey);
    } else {
        // A plain keyed copy moves whole 16-bit values and never looks at channels, so the 16-bit
        // version serves 15 bits too.
        KeyedRows<16, KeyedMode::Copy>(dest, pitch, pixels, step, nullptr, 0, 0, startRow, rowStep, startCol, colStep,
                                       w, h, colourKey);
    }
}

// ---- PutImage ----------------------------------------------------------------------------

int CImage::PutImage(CGfxPage* page, int x, int y, uint32_t flags, CImage* maskImage) {
    // The result is 0 only for an image without pixels, a missing page or a failed conversion. An
    // image outside the clip rectangle, a page without bits and a mode that merely logs a message
    // all return 1.
    if (!pixels) return 0;
    if (!page) return 0;
    // Edges in 64 bits: a position near the ends of int plus the origin or the image's size
    // must not wrap around into the page.
    const int64_t left = int64_t(x) + page->GetOriginX(), top = int64_t(y) + page->GetOriginY();
    const int64_t right = left + width, bottom = top + height;  // exclusive
    int pageDepth = page->GetDepth();
    // The text screen's case first: an opaque image of the page's depth wholly inside the clip
    // rectangle of a page that needs no lock. Same pixels as the general path below.
    if ((flags == 0 || (flags == PUT_AUTO && !compressList)) && depth == pageDepth && depth >= 8 &&
        !page->NeedsLock() && left >= page->GetClipLeft() && top >= page->GetClipTop() &&
        right <= page->GetClipRight() + 1 && bottom <= page->GetClipBottom() + 1 && page->GetBits()) {
        // The test above demands a depth of at least 8, so pixels fill whole bytes here. If the
        // page has no bits, that test fails and the general path deals with it.
        uint32_t bytes = uint32_t(WholePixelBytes(depth));
        size_t rowBytes = size_t(width) * bytes;
        CopyRows(page->GetBits() + ptrdiff_t(top) * page->GetPitch() + ptrdiff_t(left) * bytes, page->GetPitch(),
                 pixels, rowBytes, rowBytes, height);
        return 1;
    }
    if (depth != pageDepth && !(flags == PUT_ALPHA && depth == 8)) {
        // Only an 8-bit page supplies its own palette; for the other depths the grey one is handed
        // to Convert.
        CPalette palette(CPalette::GreyPalette(256));
        if (pageDepth == 8) page->GetPalette(palette);
        // This comes before the test for visibility, so an image wholly outside the clip rectangle
        // is converted as well.
        if (!Convert(pageDepth, &palette)) {
            LogInfo("Image.PutImage: Depth %u is not equal to actual screen %d.", unsigned(depth), pageDepth);
            return 0;
        }
    }
    // Resolved only after the conversion, so the choice rests on the CompressList as it stands
    // then. The comparison is exact: PUT_AUTO combined with other flags is not replaced.
    if (flags == PUT_AUTO) flags = compressList ? uint32_t(PUT_COMPRESSED) : 0u;

    // The clip rectangle's right and bottom edges are inclusive while right and bottom are
    // exclusive, hence the mix of comparisons. An image 8 wide at left = -8 has right = 0 and
    // misses a clip rectangle that starts at 0.
    if (right <= page->GetClipLeft() || bottom <= page->GetClipTop() || left > page->GetClipRight() ||
        top > page->GetClipBottom())
        return 1;
    // Remembered so that the release matches the lock. Any way out below this line has to release
    // the page, and its bits are fetched only once the lock is held.
    bool locked = page->NeedsLock();
    if (locked) page->LockForDraw();
    uint8_t* bits = page->GetBits();
    if (!bits) {
        if (locked) page->ReleaseAfterDraw();
        return 1;
    }
    // Inside the clip rectangle from here on, so the first visible column and row fit an int.
    Clip clip;
    clip.colSkip = int(std::max<int64_t>(0, page->GetClipLeft() - left));
    clip.rowSkip = int(std::max<int64_t>(0, page->GetClipTop() - top));
    x = int(left + clip.colSkip);
    y = int(top + clip.rowSkip);
    // Example: width 10 at left = -3 with clip columns 0 to 4 gives right = 7, colSkip = 3 and 7 -
    // 5 = 2 columns cut on the right, so 5 stay visible, starting at x = 0.
    clip.visibleWidth = width - clip.colSkip - int(std::max<int64_t>(0, right - (page->GetClipRight() + 1)));
    clip.visibleHeight = height - clip.rowSkip - int(std::max<int64_t>(0, bottom - (page->GetClipBottom() + 1)));

    int pitch = page->GetPitch();
    uint8_t* destRow = bits + ptrdiff_t(y) * pitch;
    // Taken from the image's depth, while dest below uses the page's. The two differ for an 8-bit
    // alpha map drawn on a deeper page.
    uint32_t bytes = uint32_t(WholePixelBytes(depth));
    const uint8_t* source = pixels + size_t(clip.rowSkip) * LineBytes() + size_t(clip.colSkip) * bytes;
    uint8_t* dest = destRow + ptrdiff_t(x) * uint32_t(WholePixelBytes(pageDepth));

    switch (pageDepth) {
    case 1:
    case 4:
        if (flags & PUT_COMPRESSED) {
            LogInfo(pageDepth == 1 ? "1-bit-Compressed not supported yet" : "4-bit-Compressed not supported yet");
        } else if (flags & PUT_TRANSPARENT) {
            LogInfo(pageDepth == 1 ? "1-bit transparent not supported yet" : "4-bit transparent not supported yet");
        } else {
            // Whole bytes, bits not shifted: a sub-byte start position keeps the image's own alignment.
            const int pixelsPerByte = pageDepth == 1 ? 8 : 2;
            size_t rowBytes = pageDepth == 1 ? size_t(clip.visibleWidth + 7) / 8 : size_t(clip.visibleWidth) / 2;
            // The byte holding column colSkip in the image's own layout: an 8-bit alpha map
            // drawn exactly PUT_ALPHA arrives here unconverted.
            const uint8_t* from = pixels + size_t(clip.rowSkip) * LineBytes() + size_t(clip.colSkip) * depth / 8;
            // At 1 bit per pixel, x = 13 lands in byte 1, which holds columns 8 to 15.
            uint8_t* to = destRow + x / pixelsPerByte;
            for (int row = 0; row < clip.visibleHeight; ++row, from += LineBytes(), to += pitch)
                std::memcpy(to, from, rowBytes);
        }
        break;
    case 8:
        // The first matching flag decides, so PUT_COMPRESSED wins over PUT_TRANSPARENT. Mirroring
        // takes effect only through PutKeyed and does not select a mode by itself.
        if (flags & PUT_COMPRESSED)
            PutCompressed(dest, source, clip, pitch, 1);
        else if (flags & PUT_TRANSPARENT)
            PutKeyed(dest, clip, pitch, flags, maskImage, pageDepth);
        else
            PutPlain(dest, source, clip.visibleWidth, clip.visibleHeight, pitch, 1);
        break;
    case 15:
    case 16:
        // The order sets the priority when several flags are present: at these depths PUT_ALPHA is
        // tested before PUT_TRANSPARENT, at 24 and 32 bits after it.
        if (flags & PUT_COMPRESSED)
            PutCompressed(dest, source, clip, pitch, 2);
        else if (flags & PUT_ALPHA)
            PutCompressedAlpha(page, dest, clip, maskImage);
        else if (flags & PUT_ALPHA_MASK)
            PutCompressedAlphaMask(dest, source, clip, pitch, maskImage, pageDepth);
        else if (flags & PUT_TRANSPARENT)
            PutKeyed(dest, clip, pitch, flags, maskImage, pageDepth);
        else
            PutPlain(dest, source, clip.visibleWidth, clip.visibleHeight, pitch, 2);
        break;
    case 24:
    case 32:
        if (flags & PUT_COMPRESSED)
            PutCompressed(dest, source, clip, pitch, bytes);
        else if (flags & PUT_TRANSPARENT)
            PutKeyed(dest, clip, pitch, flags, maskImage, pageDepth);
        else if (flags & PUT_ALPHA)
            PutCompressedAlpha(page, dest, clip, maskImage);
        else
            PutPlain(dest, source, clip.visibleWidth, clip.visibleHeight, pitch, bytes);
        break;
    default: LogInfo("Fehler: Image.PutImage Unsupported Format %lu.", static_cast<unsigned long>(depth)); break;
    }
    // The drawing methods above return here even after an error, so a locked page is released in
    // those cases too.
    if (locked) page->ReleaseAfterDraw();
    return 1;
}
