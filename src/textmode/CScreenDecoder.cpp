/*
 * Turns the pixels of a text page back into character cells and prints those cells as text. The
 * constructor reduces the font sheet to one bit mask per character, and decoding compares each
 * cell's pixels with these masks, so the font has to be the one the page was drawn with. Decoding
 * works on raw pixel values in the page's own format and turns them into colour indices through a
 * table kept for the length of one call. Locking is left to a thin wrapper, and the formatter
 * needs only the finished cells, not the page.
 */
#include "textmode/CScreenDecoder.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "textmode/CTextScreen.h"

namespace {

// Code page 850, with the pictures the font shows for the control codes (as code page 437).
const uint16_t kCp850[256] = {
#include "textmode/Cp850Table.inc"
};

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// The pixel value of a page back to 0xRRGGBB (approximately, for the nearest-colour rule).
uint32_t PixelToRgb(uint32_t v, int depth) {
    switch (depth) {
    // The five bits of a channel land in the top of its byte and the low three stay 0, so white
    // 0x7FFF comes back as 0xF8F8F8, not 0xFFFFFF. That is why the result only serves a
    // nearest-colour search.
    case 15: return ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3;
    case 16: return ((v >> 11) & 31) << 19 | ((v >> 5) & 63) << 10 | (v & 31) << 3;
    default: return v & 0xFFFFFF;
    }
}

}  // namespace

uint16_t CScreenDecoder::ToUnicode(uint8_t c) { return kCp850[c]; }

// A 16-bit code needs at most three bytes. For example, 0x2588 gives E2 96 88.
void CScreenDecoder::AppendUtf8(std::string& out, uint16_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

CScreenDecoder::CScreenDecoder(const CImage& font) : glyphs(256) {
    for (int c = 0; c < 256; ++c) {
        // The sheet holds 64 glyphs to a row, so character 65 is read from x = 8, y = 12. Any
        // non-zero pixel counts as ink.
        for (int y = 0; y < kCellHeight; ++y) {
            uint8_t bits = 0;
            for (int x = 0; x < kCellWidth; ++x)
                if (font.GetPixel(uint32_t((c % 64) * kCellWidth + x), uint32_t((c / 64) * kCellHeight + y)) != 0)
                    bits |= uint8_t(0x80 >> x);
            glyphs[size_t(c)][size_t(y)] = bits;
        }
    }
}

std::vector<DecodedCell> CScreenDecoder::DecodeShown(CGfxPage& page, int originY) const {
    // Asked once and remembered, so that the release always pairs with the lock taken here.
    bool lock = page.NeedsLock();
    if (lock) page.LockForDraw();
    std::vector<DecodedCell> cells = Decode(page, originY);
    if (lock) page.ReleaseAfterDraw();
    return cells;
}

std::vector<DecodedCell> CScreenDecoder::Decode(const CGfxPage& page, int originY) const {
    uint32_t values[16];
    // The text colours in the page's pixel format, so that a pixel drawn in one of them is found
    // by plain comparison.
    for (int i = 0; i < 16; ++i) values[i] = page.ColourToPixel(kTextColours[i] & 0xFFFFFF);
    std::map<uint32_t, int> colourOf;
    auto colourIndex = [&](uint32_t v) {
        auto it = colourOf.find(v);
        if (it != colourOf.end()) return it->second;
        int best = -1;
        for (int i = 0; i < 16 && best < 0; ++i)
            if (values[i] == v) best = i;
        if (best < 0) {
            uint32_t rgb = PixelToRgb(v, page.GetDepth());
            long bestDistance = 0;
            for (int i = 0; i < 16; ++i) {
                long d = 0;
                for (int shift : {0, 8, 16}) {
                    long delta = Channel(rgb, shift) - Channel(kTextColours[i], shift);
                    d += delta * delta;
                }
                // The strict comparison keeps the lower index when two colours are equally near.
                if (best < 0 || d < bestDistance) {
                    best = i;
                    bestDistance = d;
                }
            }
        }
        colourOf[v] = best;
        return best;
    };

    std::vector<DecodedCell> cells(size_t(kScreenColumns * kScreenRows));
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            uint32_t px[kCellHeight][kCellWidth];
            std::map<uint32_t, int> counts;
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x) {
                    px[y][x] = page.GetPixel(col * kCellWidth + x, originY + row * kCellHeight + y);
                    ++counts[px[y][x]];
                }
            DecodedCell& cell = cells[size_t(row * kScreenColumns + col)];
            std::vector<std::pair<int, uint32_t>> byCount;
            // Negated counts make the ascending sort put the most frequent value first; equal
            // counts go by the lower pixel value. With 90 pixels of 0 and 6 of 0x7FFF, a is 0 and
            // b is 0x7FFF.
            for (auto& [v, n] : counts) byCount.push_back({-n, v});
            std::sort(byCount.begin(), byCount.end());
            uint32_t a = byCount[0].second;
            if (byCount.size() == 1) {
                cell = {' ', uint8_t(colourIndex(a)), uint8_t(colourIndex(a))};
                continue;
            }
            uint32_t b = byCount[1].second;
            // The answer unless a glyph matches below, with the commoner colour taken as
            // background.
            cell = {'?', uint8_t(colourIndex(b)), uint8_t(colourIndex(a))};
            if (byCount.size() > 2) continue;
            // With just two values in the cell, the bits left clear are exactly the pixels of b,
            // so one mask describes both.
            Mask maskA{};
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x)
                    if (px[y][x] == a) maskA[size_t(y)] |= uint8_t(0x80 >> x);
            bool found = false;
            DecodedCell best;
            // Tuples compare from the left, so a later field only decides when the earlier ones
            // are equal; the smaller rank wins.
            auto rank = [](const DecodedCell& d) {
                bool ascii = d.c >= 32 && d.c < 127;
                return std::make_tuple(ascii ? 0 : 1, d.bg == 0 ? 0 : 1, int(d.c));
            };
            for (int c = 0; c < 256; ++c) {
                const Mask& g = glyphs[size_t(c)];
                bool asForeground = true, asBackground = true;
                for (int y = 0; y < kCellHeight; ++y) {
                    asForeground = asForeground && g[size_t(y)] == maskA[size_t(y)];
                    // The cast matters: ~ works on int, so without it the inverse of 0x0F would be
                    // negative and never equal the mask byte 0xF0.
                    asBackground = asBackground && uint8_t(~g[size_t(y)]) == maskA[size_t(y)];
                }
                for (int way = 0; way < 2; ++way) {
                    if (!(way == 0 ? asForeground : asBackground)) continue;
                    DecodedCell d{uint8_t(c), uint8_t(colourIndex(way == 0 ? a : b)),
                                  uint8_t(colourIndex(way == 0 ? b : a))};
                    if (!found || rank(d) < rank(best)) best = d;
                    found = true;
                }
            }
            if (found) cell = best;
        }
    }
    return cells;
}

// Expects a full screen of cells in row-major order, as the decoder returns them; the size is not
// checked.
std::string CScreenDecoder::Format(const std::vector<DecodedCell>& cells) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col)
            AppendUtf8(out, ToUnicode(cells[size_t(row * kScreenColumns + col)].c));
        out += '\n';
    }
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            const DecodedCell& d = cells[size_t(row * 80 + col)];
            out += kHex[d.fg & 15];
            out += kHex[d.bg & 15];
        }
        out += '\n';
    }
    return out;
}
