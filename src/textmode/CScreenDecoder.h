// Reads the text screen back from a page's pixels: each 8 × 12 cell is matched against the
// font's glyphs to find its character and its two colours. Used by the headless mode and the
// tests, which compare screens as text.
//
// Decoding rules, for cells whose pixels allow more than one reading:
// - a cell of one colour reads as a space with that colour as both foreground and background
//   (a space, a full block and a shade of equal colours all look the same);
// - a cell of two colours whose pattern matches a glyph one way round and another glyph the
//   other way round (an upper and a lower half block) prefers printable ASCII, then a black
//   background, then the lower character code;
// - a cell whose pattern matches no glyph, or that shows more than two colours, reads as "?"
//   with its two most frequent colours;
// - a pixel value that is none of the sixteen text colours counts as the nearest of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "textmode/ITextScreen.h"

class CGfxPage;
class CImage;

struct DecodedCell {
    uint8_t c = ' ';
    uint8_t fg = 0, bg = 0;
};

class CScreenDecoder {
public:
    // font: the glyph sheet (512 × 48, white glyphs on black).
    explicit CScreenDecoder(const CImage& font);

    // The 80 × 25 cells of the page, the text screen's top at originY pixels.
    std::vector<DecodedCell> Decode(const CGfxPage& page, int originY) const;
    // The same for what the page shows now: a page whose pixels are reachable only while
    // locked (full screen) is locked around the reading.
    std::vector<DecodedCell> DecodeShown(CGfxPage& page, int originY) const;

    // 25 lines of 80 characters (UTF-8), then 25 lines of 80 foreground/background hex pairs.
    static std::string Format(const std::vector<DecodedCell>& cells);
    // The Unicode character a code page 850 code shows as.
    static uint16_t ToUnicode(uint8_t c);
    static void AppendUtf8(std::string& out, uint16_t codePoint);

private:
    using Mask = std::array<uint8_t, kCellHeight>;  // one byte per row, bit 7 the leftmost pixel
    std::vector<Mask> glyphs;                       // by character code
};
