// The text screen on a drawing page: each cell is an 8 × 12 glyph of the font sheet (256
// glyphs of code page 850, 64 to a row, white on black), recoloured once per (character,
// foreground, background) and kept in a cache, then copied to the page.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "graphics/CImage.h"
#include "textmode/ITextScreen.h"

class CGfxPage;

// The sixteen text colours as 0xAARRGGBB.
extern const uint32_t kTextColours[16];

class CTextScreen : public ITextScreen {
public:
    // font: the glyph sheet, owned by the caller and kept for the screen's lifetime.
    explicit CTextScreen(const CImage& font) : font(font) {}

    // The page the next cells go to (the application's current page; may be null). Ends a
    // frame begun on the previous page.
    void SetPage(CGfxPage* target);
    CGfxPage* Page() const { return page; }

    // A frame of cells, with the same pixels as clearing the whole page to 0 and then putting
    // each cell at once. Between the two calls the cells of the 80 × 25 screen are only noted
    // (the last put of a cell wins) and EndFrame writes them all, row by row of pixels, cells
    // no one put as 0; cells off the screen and the page outside the screen are drawn at once.
    // Nothing else may draw on the page in between. Pages where the screen does not fit
    // inside the clip rectangle are cleared and drawn cell by cell as before.
    void BeginFrame();
    void EndFrame();

    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) override;
    void PutBlock(int x0, int y0, int columns, int rows, const TextCell* looks, int lookCount,
                  const uint8_t* lookOf) override;

    // Glyph cache key: character in bits 0-7, background in 8-11, foreground in 12-15.
    static uint32_t Key(uint8_t c, uint8_t fg, uint8_t bg) {
        return c | uint32_t(bg & 15) << 8 | uint32_t(fg & 15) << 12;
    }
    // Cached glyphs made for pages of that depth.
    size_t CachedGlyphs(int depth) const;

private:
    static constexpr int kCells = kScreenColumns * kScreenRows;
    static constexpr int kColourPairs = 256;
    static constexpr int kCharacters = 256;
    struct CachedGlyph {
        std::unique_ptr<CImage> image;
        // The image's pixel rows when a frame can take them as they are (see GlyphRowBytes),
        // else null.
        const uint8_t* rows = nullptr;
    };
    // The glyphs of one colour pair, made as the pair's characters are first put.
    using PairGlyphs = std::array<CachedGlyph, kCharacters>;
    // One table per page depth, a block per colour pair that occurs (a game uses a handful).
    using DepthGlyphs = std::array<std::unique_ptr<PairGlyphs>, kColourPairs>;

    // PutChar for a cell that is not simply noted for the frame: a glyph still to be made,
    // a cell off the screen, no frame, or an origin moved since the frame began.
    void PutCellNow(int x, int y, uint8_t c, uint8_t fg, uint8_t bg);
    // Points `glyphs` at the cache of the page's depth.
    void SelectCache();
    const CachedGlyph* Glyph(uint8_t c, uint8_t fg, uint8_t bg);
    const CachedGlyph* MakeGlyph(uint32_t key, uint8_t c, uint8_t fg, uint8_t bg);
    // Copies a glyph to its cell when the cell lies wholly inside the clip rectangle of
    // unlocked page memory; false when PutImage has to draw it.
    bool CopyCell(const CachedGlyph& glyph, int left, int top);
    // Notes the glyph rows for a screen cell of the frame.
    void NoteCell(int x, int y, const uint8_t* rows) {
        if (!frameRowsPut[size_t(y)]) StartFrameRow(y);
        frameCells[size_t(y * kScreenColumns + x)] = rows;
    }
    void StartFrameRow(int y);
    // Bytes of one glyph row that frames and cell copies can move as they are: 8 pixels of a
    // depth of whole bytes; 0 for the packed depths.
    static int GlyphRowBytes(int depth);

    const CImage& font;
    CGfxPage* page = nullptr;
    // One cache per page depth: the windowed page is 15-bit and the full-screen page 16-bit,
    // and a glyph made for one would show wrong colours on the other.
    std::map<int, DepthGlyphs> cache;
    int cachedDepth = -1;           // the depth of `glyphs`
    DepthGlyphs* glyphs = nullptr;  // cache[cachedDepth]

    // The frame in progress (see BeginFrame).
    bool framing = false;
    int frameOriginX = 0, frameOriginY = 0;  // the page origin the frame began with
    int frameRowBytes = 0;                   // GlyphRowBytes of the page
    // Pixel rows of each screen cell put so far, row-major; null for the cells not put (0).
    // A row's cells are valid once its flag is set; the first put of a row clears them.
    std::array<const uint8_t*, kCells> frameCells{};
    std::array<bool, kScreenRows> frameRowsPut{};
    // The colour pairs of the page's depth as the frame began (a copy of `glyphs`' pointers,
    // one load nearer for each put); pairs made during the frame are added to both.
    std::array<PairGlyphs*, kColourPairs> framePairs{};
};
