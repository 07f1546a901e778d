#include "graphics/CImageFont.h"

#include <algorithm>

#include "core/Log.h"
#include "graphics/CGfxPage.h"
#include "graphics/CPalette.h"
#include "platform/TextRasterizer.h"

namespace {
// Characters that span a font's full height: capitals, umlauts, descenders, the backslash.
constexpr const char* kTallestCharacters = "AZ\xC4\xD6\xDCyg\\";
constexpr int kFirstDrawnCode = 1;  // code 0 ends a text and has no glyph
constexpr uint8_t kInkThreshold = 128;
constexpr uint32_t kBlack = 0x000000;

// Palette depths whose glyphs are made in the page's own format; the others are made in 32
// bits and converted.
bool IsIndexedDepth(int depth) { return depth == 1 || depth == 4 || depth == 8; }
// Several pixels a byte, the leftmost in the high bits, as on pages.
bool IsSubByteDepth(int depth) { return depth == 1 || depth == 4; }

uint32_t SubBytePixel(const CImage& image, int x, int y) {
    const uint8_t* row = image.GetData() + size_t(y) * image.LineBytes();
    if (image.GetDepth() == 1) return row[x >> 3] >> (7 - (x & 7)) & 1;
    return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
}

void SetSubBytePixel(CImage& image, int x, int y, uint32_t value) {
    uint8_t* row = image.GetData() + size_t(y) * image.LineBytes();
    if (image.GetDepth() == 1) {
        uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = uint8_t((value & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
    } else {
        uint8_t& byte = row[x >> 1];
        byte = uint8_t((x & 1) ? (byte & 0xF0) | (value & 0x0F) : (byte & 0x0F) | (value & 0x0F) << 4);
    }
}

// PutImage neither keys nor shifts bits on 1- and 4-bit pages, so the font puts the pixels of
// such glyphs itself: all of them, or (keyed) those that differ from the colour key.
void PutSubByteGlyph(CGfxPage* page, const CImage& image, int x, int y, bool keyed) {
    if (!image.GetData()) return;
    bool locked = page->NeedsLock();
    if (locked) page->LockForDraw();
    uint32_t key = image.GetColourKey();
    for (int row = 0; row < image.GetHeight(); ++row) {
        for (int column = 0; column < image.GetWidth(); ++column) {
            uint32_t value = SubBytePixel(image, column, row);
            if (!keyed || value != key) page->PutPixel(x + column, y + row, value);
        }
    }
    if (locked) page->ReleaseAfterDraw();
}
}  // namespace

CImageFont::CImageFont(bool fixed) {
    SetFixed(0, 0);
    this->fixed = fixed;
}

CImageFont::~CImageFont() = default;

void CImageFont::SetFixed(int newCellWidth, int newCellHeight) {
    for (FontGlyph& glyph : glyphs) glyph = FontGlyph{};
    fixed = true;
    cellWidth = newCellWidth;
    cellHeight = newCellHeight;
}

void CImageFont::SetGlyph(uint8_t code, CImage* image) {
    glyphs[code].image.reset(image);
    if (fixed && image) cellWidth = std::max(cellWidth, image->GetWidth());
}

int CImageFont::TextWidth(const char* text) {
    if (!text) return 0;
    int width = 0;
    for (const char* p = text; *p; ++p) {
        const FontGlyph& glyph = glyphs[static_cast<uint8_t>(*p)];
        if (fixed)
            width += spacing + cellWidth;
        else if (glyph.image)
            width += glyph.image->GetWidth() + spacing;
    }
    return width == 0 ? 0 : width - spacing;
}

int CImageFont::TextHeight(const char* text) {
    if (!text) return 0;
    if (!*text) return TextHeight(kTallestCharacters);
    int height = 0;
    for (const char* p = text; *p; ++p) {
        const FontGlyph& glyph = glyphs[static_cast<uint8_t>(*p)];
        if (glyph.image) height = std::max(height, glyph.image->GetHeight());
    }
    return height;
}

bool CImageFont::PrintText(CGfxPage* page, int x, int y, const char* text, uint32_t flags, CImage* maskImage) {
    if (!text) return false;
    for (const char* p = text; *p; ++p) {
        FontGlyph& glyph = glyphs[static_cast<uint8_t>(*p)];
        if (!glyph.image) continue;
        uint32_t drawFlags = flags;
        if (flags == PUT_AUTO) drawFlags = glyph.image->GetCompressList() ? PUT_AUTO : PUT_TRANSPARENT;
        int glyphX = x + glyph.offsetX, glyphY = y + baseline + glyph.offsetY;
        if (page && IsSubByteDepth(page->GetDepth()) && glyph.image->GetDepth() == page->GetDepth()) {
            // Any transparency asked for (the key, a CompressList) cuts out the key.
            bool keyed = drawFlags & (PUT_TRANSPARENT | PUT_COMPRESSED | PUT_AUTO);
            PutSubByteGlyph(page, *glyph.image, glyphX, glyphY, keyed);
        } else {
            glyph.image->PutImage(page, glyphX, glyphY, drawFlags, maskImage);
        }
        x += fixed ? spacing + cellWidth : glyph.image->GetWidth() + spacing;
    }
    return true;
}

namespace {

// The pixel values of a glyph's ink, shadow and background (also its colour key): 0x00RRGGBB
// for glyphs made in 32 bits, palette indices at palette depths.
struct GlyphColours {
    uint32_t ink = CImageFont::kDefaultInk;
    uint32_t shadow = CImageFont::kDefaultShadow;
    uint32_t background = kBlack;
};

// The first of the entries closest to rgb (squared distance), as the desktop maps a colour
// onto a palette bitmap.
uint32_t NearestEntry(const CPalette& palette, uint32_t entries, uint32_t rgb) {
    auto channel = [](uint32_t value, int shift) { return int(value >> shift & 0xFF); };
    uint32_t best = 0;
    long bestDistance = -1;
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t entry = palette.GetRgb(i);
        long distance = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            long d = channel(entry, shift) - channel(rgb, shift);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

GlyphColours ColoursFor(int depth, const CPalette* palette) {
    GlyphColours colours;
    if (!IsIndexedDepth(depth)) return colours;
    uint32_t entries = 1u << depth;
    CPalette chosen = palette && palette->GetSize() > 0 ? *palette : CPalette(CPalette::GreyPalette(entries));
    entries = std::min(entries, chosen.GetSize());
    colours.ink = NearestEntry(chosen, entries, CImageFont::kDefaultInk);
    colours.shadow = NearestEntry(chosen, entries, CImageFont::kDefaultShadow);
    colours.background = NearestEntry(chosen, entries, kBlack);
    return colours;
}

// One glyph as the desktop drew it: the shadow first (one pixel down and right), the ink over
// it, the background everywhere else, which the colour key cuts out. Palette depths get the
// glyph in their own format; the others get it made in 32 bits and converted.
CImage* GlyphImage(const plat::GlyphBitmap& bitmap, int depth, const GlyphColours& colours) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
    auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height &&
               bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x] >= kInkThreshold;
    };
    int madeDepth = IsIndexedDepth(depth) ? depth : 32;
    auto* image = new CImage(bitmap.width, bitmap.height, madeDepth, 0, colours.background);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            uint32_t value = ink(x, y) ? colours.ink : ink(x - 1, y - 1) ? colours.shadow : colours.background;
            if (IsSubByteDepth(madeDepth))
                SetSubBytePixel(*image, x, y, value);
            else
                image->SetPixel(x, y, value);
        }
    }
    if (madeDepth != depth && !image->Convert(depth, nullptr))
        LogWarning("CImageFont.CreateDefaultFont: glyphs stay in 32 bits, no conversion to depth %d.", depth);
    return image;
}

}  // namespace

CImageFont* CImageFont::CreateDefaultFont(int depth, const CPalette* palette) {
    std::unique_ptr<plat::FontFace> face = plat::OpenFontFace(kDefaultFace, kDefaultHeight, true);
    if (!face) {
        if (plat::InstalledFacesReachable())
            LogWarning(
                "CImageFont.CreateDefaultFont: no installed typeface for \"%s\"; the console uses the "
                "built-in font. Install a font package (fonts-liberation) for the proper one.",
                kDefaultFace);
        face = plat::OpenBuiltinFontFace(kDefaultHeight);
    }
    GlyphColours colours = ColoursFor(depth, palette);
    auto* font = new CImageFont(false);
    plat::GlyphBitmap bitmap;
    for (int code = kFirstDrawnCode; code <= 255; ++code) {
        if (face->RenderCharacter(static_cast<uint8_t>(code), bitmap))
            font->SetGlyph(static_cast<uint8_t>(code), GlyphImage(bitmap, depth, colours));
    }
    return font;
}
