// The text screen on a drawing page: each cell is an 8 × 12 glyph of the font sheet (256
// glyphs of code page 850, 64 to a row, white on black), recoloured once per (character,
// foreground, background) and kept in a cache, then copied to the page.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/ITextScreen.h"
#include "graphics/CImage.h"

class CGfxPage;

// The sixteen text colours as 0xAARRGGBB.
extern const uint32_t kTextColours[16];

class CTextScreen : public ITextScreen {
public:
    // font: the glyph sheet, owned by the caller and kept for the screen's lifetime.
    explicit CTextScreen(const CImage& font) : font(font) {}

    // The page the next cells go to (the application's current page; may be null).
    void SetPage(CGfxPage* target) { page = target; }
    CGfxPage* Page() const { return page; }

    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) override;

    // Glyph cache key: character in bits 0-7, background in 8-11, foreground in 12-15.
    static uint32_t Key(uint8_t c, uint8_t fg, uint8_t bg) { return c | uint32_t(bg & 15) << 8 | uint32_t(fg & 15) << 12; }
    // Cached glyphs made for pages of that depth.
    size_t CachedGlyphs(int depth) const;

private:
    CImage* Glyph(uint8_t c, uint8_t fg, uint8_t bg);
    CImage* MakeGlyph(uint32_t key, uint8_t c, uint8_t fg, uint8_t bg);

    const CImage& font;
    CGfxPage* page = nullptr;
    // One cache per page depth: the windowed page is 15-bit and the full-screen page 16-bit,
    // and a glyph made for one would show wrong colours on the other. Indexed by key (at most
    // 65,536 entries), since a frame looks up some two thousand cells.
    std::map<int, std::vector<std::unique_ptr<CImage>>> cache;
    int cachedDepth = -1;                                  // the depth of `glyphs`
    std::vector<std::unique_ptr<CImage>>* glyphs = nullptr;  // cache[cachedDepth]
};
