#include "graphics/CImageFont.h"

#include <algorithm>

#include "graphics/CGfxPage.h"
#include "platform/TextRasterizer.h"
#include "text/Log.h"

namespace {
// Characters that span a font's full height: capitals, umlauts, descenders, the backslash.
constexpr const char* kTallestCharacters = "AZ\xC4\xD6\xDCyg\\";
constexpr int kFirstDrawnCode = 1;  // code 0 ends a text and has no glyph
constexpr uint8_t kInkThreshold = 128;
}  // namespace

CImageFont::CImageFont(bool fixed)
{
    SetFixed(0, 0);
    this->fixed = fixed;
}

CImageFont::~CImageFont() = default;

void CImageFont::SetFixed(int newCellWidth, int newCellHeight)
{
    for (FontGlyph& glyph : glyphs)
        glyph = FontGlyph{};
    fixed = true;
    cellWidth = newCellWidth;
    cellHeight = newCellHeight;
}

void CImageFont::SetGlyph(uint8_t code, CImage* image)
{
    glyphs[code].image.reset(image);
    if (fixed && image)
        cellWidth = std::max(cellWidth, image->GetWidth());
}

int CImageFont::TextWidth(const char* text)
{
    if (!text)
        return 0;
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

int CImageFont::TextHeight(const char* text)
{
    if (!text)
        return 0;
    if (!*text)
        return TextHeight(kTallestCharacters);
    int height = 0;
    for (const char* p = text; *p; ++p) {
        const FontGlyph& glyph = glyphs[static_cast<uint8_t>(*p)];
        if (glyph.image)
            height = std::max(height, glyph.image->GetHeight());
    }
    return height;
}

bool CImageFont::PrintText(CGfxPage* page, int x, int y, const char* text, uint32_t flags, CImage* maskImage)
{
    if (!text)
        return false;
    for (const char* p = text; *p; ++p) {
        FontGlyph& glyph = glyphs[static_cast<uint8_t>(*p)];
        if (!glyph.image)
            continue;
        uint32_t drawFlags = flags;
        if (flags == PUT_AUTO)
            drawFlags = glyph.image->GetCompressList() ? PUT_AUTO : PUT_TRANSPARENT;
        glyph.image->PutImage(page, x + glyph.offsetX, y + baseline + glyph.offsetY, drawFlags, maskImage);
        x += fixed ? spacing + cellWidth : glyph.image->GetWidth() + spacing;
    }
    return true;
}

namespace {

// One glyph as the desktop drew it: the shadow first (one pixel down and right), the ink over
// it, black everywhere else. Built in 32 bits and converted to the page depth afterwards.
CImage* GlyphImage(const plat::GlyphBitmap& bitmap, int depth)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return nullptr;
    auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height &&
               bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x] >= kInkThreshold;
    };
    auto* image = new CImage(bitmap.width, bitmap.height, 32, 0, 0);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (ink(x, y))
                image->SetPixel(x, y, CImageFont::kDefaultInk);
            else if (ink(x - 1, y - 1))
                image->SetPixel(x, y, CImageFont::kDefaultShadow);
        }
    }
    if (depth != 32 && !image->Convert(depth, nullptr))
        LogWarning("CImageFont.CreateDefaultFont: glyphs stay in 32 bits, no conversion to depth %d.", depth);
    return image;
}

}  // namespace

CImageFont* CImageFont::CreateDefaultFont(int depth)
{
    std::unique_ptr<plat::FontFace> face = plat::OpenFontFace(kDefaultFace, kDefaultHeight, true);
    if (!face) {
        LogWarning("CImageFont.CreateDefaultFont: no installed typeface for \"%s\"; the console uses the "
                   "built-in font. Install a font package (fonts-liberation) for the proper one.",
                   kDefaultFace);
        face = plat::OpenBuiltinFontFace(kDefaultHeight);
    }
    auto* font = new CImageFont(false);
    plat::GlyphBitmap bitmap;
    for (int code = kFirstDrawnCode; code <= 255; ++code) {
        if (face->RenderCharacter(static_cast<uint8_t>(code), bitmap))
            font->SetGlyph(static_cast<uint8_t>(code), GlyphImage(bitmap, depth));
    }
    return font;
}
