// Bitmap fonts: every character code 0-255 maps to a small image, and a text is drawn as those
// images side by side with PutImage. Proportional fonts advance by each glyph's width, fixed
// fonts by one cell width. Character codes are the text's bytes as unsigned values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/CImage.h"

class CGfxPage;
class CPalette;

// The abstract font; the base answers 0 everywhere.
class CGfxFont {
public:
    virtual int TextWidth(const char* text) { return 0; }
    virtual int TextHeight(const char* text) { return 0; }
    virtual int GetSpacing() { return 0; }
    virtual ~CGfxFont() = default;
};

struct FontGlyph {
    int32_t offsetX = 0;  // added to the pen position when drawing, pixels
    int32_t offsetY = 0;
    std::unique_ptr<CImage> image;  // null: the character neither draws nor advances
};

class CImageFont : public CGfxFont {
public:
    // Typeface, cell height (ascent plus descent, pixels) and weight of the console font.
    static constexpr const char* kDefaultFace = "Arial";
    static constexpr int kDefaultHeight = 12;
    static constexpr uint32_t kDefaultInk = 0xFFFFFF;     // 0x00RRGGBB
    static constexpr uint32_t kDefaultShadow = 0x141414;  // one pixel down and right

    // 256 empty glyphs, no cell size, spacing 1.
    explicit CImageFont(bool fixed);
    ~CImageFont() override;
    CImageFont(const CImageFont&) = delete;
    CImageFont& operator=(const CImageFont&) = delete;

    // Deletes every glyph image, makes the font fixed and stores the cell size.
    void SetFixed(int cellWidth, int cellHeight);
    // Takes ownership of image (may be null), deleting the glyph's previous image; a fixed
    // font widens its cell to the widest glyph.
    void SetGlyph(uint8_t code, CImage* image);
    const FontGlyph& GetGlyph(uint8_t code) const { return glyphs[code]; }

    // Pixels from the first glyph's left edge to the last one's right edge: a fixed font counts
    // every character, a proportional one only those with an image. 0 for null or "".
    int TextWidth(const char* text) override;
    // The tallest glyph of the text; for "" the tallest of "AZÄÖÜyg\". 0 for null.
    int TextHeight(const char* text) override;
    int GetSpacing() override { return spacing; }

    bool IsFixed() const { return fixed; }
    int GetCellWidth() const { return cellWidth; }
    int GetCellHeight() const { return cellHeight; }

    // Draws the text with its top left at (x, y). flags are PutImage's; exactly PUT_AUTO draws
    // each glyph through its CompressList when it has one, keyed on its colour key otherwise.
    // On 1- and 4-bit pages, where PutImage neither keys nor shifts bits, glyphs of the page's
    // depth are put pixel by pixel: keyed when the flags ask for any transparency, opaque
    // otherwise. False only for a null text. Not const: PutImage converts glyphs to the page's
    // depth.
    bool PrintText(CGfxPage* page, int x, int y, const char* text, uint32_t flags, CImage* maskImage);

    // The console font: "Arial" 12 bold, white with a dark grey shadow, on black that the
    // colour key cuts out, rendered by the platform's text rasterizer in the given depth;
    // the built-in face (with a log line) when no typeface is installed. At 1, 4 and 8 bits the
    // glyphs are palette indices: the entries of palette (the page's) nearest to white, to the
    // shadow's grey and to black, black being the key; a null or empty palette stands for a
    // grey ramp of the depth's size. Owned by the caller.
    static CImageFont* CreateDefaultFont(int depth, const CPalette* palette = nullptr);

private:
    std::array<FontGlyph, 256> glyphs;
    bool fixed = false;
    int32_t cellHeight = 0;  // stored by SetFixed; not used for layout
    int32_t cellWidth = 0;   // advance of a fixed font
    int32_t baseline = 0;    // added to every glyph's y
    int32_t spacing = 1;     // pixels between glyphs
};
