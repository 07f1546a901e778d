#include "game/CTextScreen.h"

#include <cstring>
#include <memory>

#include "graphics/CGfxPage.h"

const uint32_t kTextColours[16] = {
    0xFF000000, 0xFF000083, 0xFF008300, 0xFF008383, 0xFF830000, 0xFF830083, 0xFF838300, 0xFFC5C5C5,
    0xFF838383, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
};

namespace {
constexpr int kGlyphsPerRow = 64;
constexpr size_t kGlyphKeys = 65536;
constexpr uint8_t kWhite = 15, kBlack = 0;
template <int RowBytes>
void CopyRows(uint8_t* dest, ptrdiff_t pitch, const uint8_t* source) {
    for (int row = 0; row < kCellHeight; ++row) std::memcpy(dest + row * pitch, source + row * RowBytes, RowBytes);
}

}  // namespace

size_t CTextScreen::CachedGlyphs(int depth) const {
    auto it = cache.find(depth);
    if (it == cache.end()) return 0;
    size_t count = 0;
    for (const auto& glyph : it->second) count += glyph != nullptr;
    return count;
}

CImage* CTextScreen::Glyph(uint8_t c, uint8_t fg, uint8_t bg) {
    if (page->GetDepth() != cachedDepth) {
        cachedDepth = page->GetDepth();
        glyphs = &cache[cachedDepth];
        if (glyphs->empty()) glyphs->resize(kGlyphKeys);
    }
    uint32_t key = Key(c, fg, bg);
    CImage* glyph = (*glyphs)[key].get();
    return glyph ? glyph : MakeGlyph(key, c, fg, bg);
}

CImage* CTextScreen::MakeGlyph(uint32_t key, uint8_t c, uint8_t fg, uint8_t bg) {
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
    (*glyphs)[key] = std::move(glyph);
    return (*glyphs)[key].get();
}

void CTextScreen::PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) {
    if (!page) return;
    CImage* glyph = Glyph(c, fg, bg);
    if (!glyph) return;
    // A cell wholly inside the clip rectangle of a page that needs no lock is a plain copy of
    // its rows: the same pixels PutImage would write, without its general clipping.
    int left = x * kCellWidth + page->GetOriginX(), top = y * kCellHeight + page->GetOriginY();
    int bytesPerPixel = int(CImage::GetFaktor(uint32_t(glyph->GetDepth())));
    int bytesPerRow = bytesPerPixel * kCellWidth;
    if (bytesPerPixel > 0 && !page->NeedsLock() && page->GetBits() && glyph->GetDepth() == page->GetDepth() &&
        !glyph->GetCompressList() && int(glyph->LineBytes()) == bytesPerRow && left >= page->GetClipLeft() &&
        top >= page->GetClipTop() && left + kCellWidth - 1 <= page->GetClipRight() &&
        top + kCellHeight - 1 <= page->GetClipBottom()) {
        uint8_t* dest = page->GetBits() + ptrdiff_t(top) * page->GetPitch() + ptrdiff_t(left) * bytesPerPixel;
        const uint8_t* source = glyph->GetData();
        const ptrdiff_t pitch = page->GetPitch();
        // Constant sizes let the compiler copy each row with a few vector moves.
        switch (bytesPerPixel) {
        case 2: CopyRows<2 * kCellWidth>(dest, pitch, source); break;
        case 4: CopyRows<4 * kCellWidth>(dest, pitch, source); break;
        case 3: CopyRows<3 * kCellWidth>(dest, pitch, source); break;
        default: CopyRows<kCellWidth>(dest, pitch, source); break;
        }
        return;
    }
    glyph->PutImage(page, x * kCellWidth, y * kCellHeight, PUT_AUTO);
}
