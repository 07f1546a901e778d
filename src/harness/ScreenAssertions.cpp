#include "harness/ScreenAssertions.h"

#include "harness/TerminalText.h"

std::string ExpectShownText(const std::vector<DecodedCell>& cells, int row, int column, const std::string& text) {
    // The script is UTF-8: compare as many cells as it has characters.
    size_t characters = 0;
    for (unsigned char ch : text) characters += (ch & 0xC0) != 0x80;
    std::string shown, line;
    for (int x = 0; x < kScreenColumns; ++x) {
        std::string cell;
        CScreenDecoder::AppendUtf8(cell, CScreenDecoder::ToUnicode(cells[size_t(row * kScreenColumns + x)].c));
        line += cell;
        if (x >= column && size_t(x - column) < characters) shown += cell;
    }
    if (shown == text) return "";
    return "expected \"" + Excerpt(text) + "\" at row " + std::to_string(row) + " column " + std::to_string(column) +
           ", the row shows \"" + line + "\"";
}

std::string ExpectShownColors(const std::vector<DecodedCell>& cells, int row, int column, const std::string& pairs) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (size_t i = 0; i < pairs.size() / 2; ++i) {
        const DecodedCell& cell = cells[size_t(row * kScreenColumns + column) + i];
        shown += kHex[cell.fg & 15];
        shown += kHex[cell.bg & 15];
    }
    if (shown == pairs) return "";
    return "expected the colours " + pairs + " at row " + std::to_string(row) + " column " + std::to_string(column) +
           ", the cells show " + shown;
}
