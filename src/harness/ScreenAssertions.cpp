/*
 * Compares what the screen shows with what a script line expects, as strings, and returns either
 * an empty string or a message holding both sides. Text and colours come from decoded cells,
 * pixels from the page itself, converted from whatever depth it has. The arguments are taken as
 * ParseScriptLine leaves them, in range and with capital hex digits.
 */
#include "harness/ScreenAssertions.h"

#include <cstdio>

#include "graphics/CGfxPage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "harness/TerminalText.h"

std::string ExpectShownText(const std::vector<DecodedCell>& cells, int row, int column, const std::string& text) {
    // The script is UTF-8: compare as many cells as it has characters.
    size_t characters = 0;
    // UTF-8 continuation bytes (top bits 10) are not counted: a character stored as C3 A9 counts
    // once.
    for (unsigned char ch : text) characters += (ch & 0xC0) != 0x80;
    std::string shown, line;
    for (int x = 0; x < kScreenColumns; ++x) {
        std::string cell;
        CScreenDecoder::AppendUtf8(cell, CScreenDecoder::ToUnicode(cells[size_t(row * kScreenColumns + x)].c));
        line += cell;
        // Text running past the last column cannot match: three characters from column 78 are
        // compared with two cells.
        if (x >= column && size_t(x - column) < characters) shown += cell;
    }
    if (shown == text) return "";
    return "expected \"" + Excerpt(text) + "\" at row " + std::to_string(row) + " column " + std::to_string(column) +
           ", the row shows \"" + line + "\"";
}

std::string ExpectShownColors(const std::vector<DecodedCell>& cells, int row, int column, const std::string& pairs) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    // No bound is tested here; the parser has refused pairs that pass the last column.
    for (size_t i = 0; i < pairs.size() / 2; ++i) {
        const DecodedCell& cell = cells[size_t(row * kScreenColumns + column) + i];
        shown += kHex[cell.fg & 15];
        shown += kHex[cell.bg & 15];
    }
    if (shown == pairs) return "";
    return "expected the colours " + pairs + " at row " + std::to_string(row) + " column " + std::to_string(column) +
           ", the cells show " + shown;
}

std::string PagePixelColour(CGfxPage& page, int x, int y) {
    // A full-screen page has its pixels only while it is locked.
    if (page.NeedsLock()) page.LockForDraw();
    uint32_t value = page.GetPixel(x, y), rgb = value & 0xFFFFFF;
    if (page.NeedsLock()) page.ReleaseAfterDraw();
    // At 15, 16 and 8 bits the raw value is no RGB colour and is converted; at other depths its
    // low 24 bits stand.
    if (page.GetDepth() == 15) rgb = Rgb15ToRgb(value);
    if (page.GetDepth() == 16) rgb = Rgb16ToRgb(value);
    if (page.GetDepth() == 8) {
        CPalette palette;
        page.GetPalette(palette);
        // A value beyond the palette's entries reads as 000000.
        rgb = value < palette.GetSize() ? uint32_t(palette.GetRed(value)) << 16 |
                                              uint32_t(palette.GetGreen(value)) << 8 | palette.GetBlue(value)
                                        : 0;
    }
    char shown[8];
    std::snprintf(shown, sizeof shown, "%06X", unsigned(rgb));
    return shown;
}

std::string ExpectPagePixel(CGfxPage& page, int x, int y, const std::string& rrggbb) {
    // Tested before the page is read, since the parser knows only the largest window side, not
    // this page's size. Negative coordinates were refused there.
    if (x >= page.GetWidth() || y >= page.GetHeight())
        return "expected a pixel at " + std::to_string(x) + ", " + std::to_string(y) + ", outside the " +
               std::to_string(page.GetWidth()) + " x " + std::to_string(page.GetHeight()) + " page";
    std::string shown = PagePixelColour(page, x, y);
    if (rrggbb == shown) return "";
    return "expected the colour " + rrggbb + " at pixel " + std::to_string(x) + ", " + std::to_string(y) +
           ", the page shows " + shown;
}
