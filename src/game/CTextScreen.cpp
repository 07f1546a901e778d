#include "game/CTextScreen.h"

#include <memory>

#include "graphics/CGfxPage.h"

const uint32_t kTextColours[16] = {
    0xFF000000, 0xFF000083, 0xFF008300, 0xFF008383, 0xFF830000, 0xFF830083, 0xFF838300, 0xFFC5C5C5,
    0xFF838383, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
};

namespace {
constexpr int kGlyphsPerRow = 64;
constexpr uint8_t kWhite = 15, kBlack = 0;
}  // namespace

size_t CTextScreen::CachedGlyphs(int depth) const {
    auto it = cache.find(depth);
    return it == cache.end() ? 0 : it->second.size();
}

CImage* CTextScreen::Glyph(uint8_t c, uint8_t fg, uint8_t bg) {
    std::map<uint32_t, CImage>& glyphs = cache[page->GetDepth()];
    uint32_t key = Key(c, fg, bg);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;

    std::unique_ptr<CImage> glyph(
        font.GetSubImage((c % kGlyphsPerRow) * kCellWidth, (c / kGlyphsPerRow) * kCellHeight, kCellWidth, kCellHeight));
    if (!glyph) return nullptr;
    glyph->Convert(page->GetDepth(), nullptr);
    if (!(fg == kWhite && bg == kBlack)) {
        uint32_t fore = page->ColourToPixel(kTextColours[fg & 15] & 0xFFFFFF);
        uint32_t back = page->ColourToPixel(kTextColours[bg & 15] & 0xFFFFFF);
        for (uint32_t x = 0; x < uint32_t(kCellWidth); ++x)
            for (uint32_t y = 0; y < uint32_t(kCellHeight); ++y)
                glyph->SetPixel(x, y, glyph->GetPixel(x, y) != 0 ? fore : back);
    }
    return &glyphs.emplace(key, *glyph).first->second;
}

void CTextScreen::PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) {
    if (!page) return;
    CImage* glyph = Glyph(c, fg, bg);
    if (glyph) glyph->PutImage(page, x * kCellWidth, y * kCellHeight, PUT_AUTO);
}
