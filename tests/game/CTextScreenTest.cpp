/*
 * Draws characters through a text screen onto a page at depths 15, 16 and 32, then checks them by
 * decoding the page back into cells or by reading single pixels. Screen and decoder are built from
 * the same font sheet, so what one draws the other can match. The 640 × 300 page holds 80 × 25
 * cells of 8 × 12 pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/CScreenDecoder.h"
#include "game/CTextScreen.h"
#include "graphics/CWinGPage.h"
#include "text/Stream.h"

namespace {

// The shipped font sheet, read the way the game reads it.
const CImage& Font() {
    // Loaded on the first call and shared afterwards; a failed load is reported there once and not
    // tried again.
    static CImage font = [] {
        CImage image;
        MemoryStream stream = OpenResourceStream(111, "WAVE");
        EXPECT_TRUE(image.Load(stream));
        return image;
    }();
    return font;
}

class TextScreenOnPage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.Create(0, 640, 300, GetParam()));
        screen.SetPage(&page);
    }
    CWinGPage page;
    // Declared after the page, so it is destroyed before the page it points to.
    CTextScreen screen{Font()};
    CScreenDecoder decoder{Font()};
};

TEST_P(TextScreenOnPage, CellsDecodeBackToWhatWasPut) {
    struct Put {
        int x, y;
        uint8_t c, fg, bg;
    };
    const Put puts[] = {{0, 0, 'A', 15, 0},   {79, 24, 'z', 0, 7},   {10, 5, 177, 13, 15}, {11, 5, 219, 7, 0},
                        {12, 5, 223, 8, 0},   {13, 5, '\\', 0, 13},  {14, 5, 180, 0, 8},   {15, 5, 250, 15, 13},
                        {40, 12, ' ', 0, 7}};
    for (const Put& p : puts) screen.PutChar(p.x, p.y, p.c, p.fg, p.bg);
    std::vector<DecodedCell> cells = decoder.Decode(page, 0);
    struct Want {
        int x, y;
        uint8_t c, fg, bg;
    };
    // A cell of one flat colour does not reveal its glyph: the full block 219 in 7 on 0 and the
    // blank on 7 both decode as a blank with 7 for both colours.
    const Want wants[] = {{0, 0, 'A', 15, 0},   {79, 24, 'z', 0, 7}, {10, 5, 177, 13, 15}, {11, 5, ' ', 7, 7},
                          {12, 5, 223, 8, 0},   {13, 5, '\\', 0, 13}, {14, 5, 180, 0, 8},  {15, 5, 250, 15, 13},
                          {40, 12, ' ', 7, 7},  {1, 1, ' ', 0, 0}};
    for (const Want& w : wants) {
        const DecodedCell& d = cells[size_t(w.y * 80 + w.x)];
        EXPECT_EQ(d.c, w.c) << w.x << "," << w.y;
        EXPECT_EQ(d.fg, w.fg) << w.x << "," << w.y;
        EXPECT_EQ(d.bg, w.bg) << w.x << "," << w.y;
    }
}

TEST_P(TextScreenOnPage, GlyphsAreCachedPerColourPair) {
    screen.PutChar(0, 0, 'A', 15, 0);
    screen.PutChar(1, 0, 'A', 15, 0);
    EXPECT_EQ(screen.CachedGlyphs(page.GetDepth()), 1u);
    screen.PutChar(2, 0, 'A', 0, 15);
    EXPECT_EQ(screen.CachedGlyphs(page.GetDepth()), 2u);
}

TEST_P(TextScreenOnPage, WhiteOnBlackIsTheFontItself) {
    screen.PutChar(3, 2, 'W', 15, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) {
            // The sheet has 64 glyphs to a row: 'W' is 87, so its glyph starts at x = 23 * 8 =
            // 184, y = 12.
            bool set = Font().GetPixel(uint32_t(('W' % 64) * 8 + x), uint32_t(('W' / 64) * 12 + y)) != 0;
            EXPECT_EQ(page.GetPixel(24 + x, 24 + y), set ? page.ColourToPixel(0xFFFFFF) : 0u) << x << "," << y;
        }
}

TEST_P(TextScreenOnPage, CellsOffTheScreenAreClipped) {
    screen.PutChar(-1, 3, 219, 15, 0);
    screen.PutChar(80, 3, 219, 15, 0);
    screen.PutChar(5, 25, 219, 15, 0);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(page.GetPixel(x, 36), 0u);
    EXPECT_EQ(page.GetPixel(639, 299), 0u);
}

TEST_P(TextScreenOnPage, FormatWritesTextThenColours) {
    screen.PutString(0, 0, "Hi\x82", 10, 1);  // 0x82 is e acute in code page 850
    std::string text = CScreenDecoder::Format(decoder.Decode(page, 0));
    EXPECT_EQ(text.substr(0, 5), "Hi\xC3\xA9 ");
    size_t colours = 0;
    // Steps past 25 newlines, one for each text row, to where the colour rows begin.
    for (int i = 0; i < 25; ++i) colours = text.find('\n', colours) + 1;
    // Two hex digits per cell, foreground first: 10 on 1 gives A1 three times, and the untouched
    // fourth cell gives 00.
    EXPECT_EQ(text.substr(colours, 8), "A1A1A100");
}

// The windowed page is 15-bit; full screen reports the display's 16-bit layout.
INSTANTIATE_TEST_SUITE_P(Depths, TextScreenOnPage, ::testing::Values(15, 16, 32));

TEST(TextScreen, KeyPacksCharacterBackgroundForeground) {
    EXPECT_EQ(CTextScreen::Key(0x41, 0xE, 0x3), 0xE341u);
}

}  // namespace
