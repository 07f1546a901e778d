/*
 * Puts single pixels on small off-screen pages and reads them back with ExpectPagePixel, which
 * returns an empty string on a match and a failure text otherwise. Direct-colour pages are written
 * through ColourToPixel, the 8-bit page with a palette index.
 */
#include "harness/ScreenAssertions.h"

#include <gtest/gtest.h>

#include "graphics/CPalette.h"
#include "graphics/CWinGPage.h"

TEST(ScreenAssertionsTest, ExpectPagePixelReadsTheColourOfEachDepth) {
    // What each depth keeps of 0x123456: 15 and 16 bits widen their 5 and 6 channel bits back to 8.
    struct Case {
        int depth;
        // Green is 31 at both 16 and 15 bits: 0x34 keeps its top five bits, 6, and 6 of 31 scales
        // to 49 of 255.
        const char* shown;
    } cases[] = {{32, "123456"}, {24, "123456"}, {16, "103152"}, {15, "103152"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CWinGPage page;
        ASSERT_TRUE(page.Create(0, 8, 4, c.depth));
        page.PutPixel(5, 2, page.ColourToPixel(0x123456), true);
        EXPECT_EQ(ExpectPagePixel(page, 5, 2, c.shown), "");
        // The neighbour was never written, so this also shows that a new page starts black.
        EXPECT_EQ(ExpectPagePixel(page, 4, 2, "000000"), "");
        std::string failure = ExpectPagePixel(page, 4, 2, c.shown);
        EXPECT_NE(failure.find("at pixel 4, 2, the page shows 000000"), std::string::npos) << failure;
    }
}

TEST(ScreenAssertionsTest, ExpectPagePixelReadsPalettePagesThroughTheirPaletteAndRefusesOutside) {
    CPalette palette;
    // Red equals the index, so index 0x10 must read as 1020FF.
    for (int i = 0; i < 256; ++i) palette.SetColor(i, uint8_t(i), 0x20, 0xFF);
    CWinGPage page;
    ASSERT_TRUE(page.Create(0, 8, 4, 8));
    page.SetPalette(palette);
    page.PutPixel(1, 1, 0x10, true);
    EXPECT_EQ(ExpectPagePixel(page, 1, 1, "1020FF"), "");
    // Columns run 0 to 7 and rows 0 to 3, so 8 and 4 are the first ones outside.
    std::string failure = ExpectPagePixel(page, 8, 0, "000000");
    EXPECT_NE(failure.find("outside the 8 x 4 page"), std::string::npos) << failure;
    EXPECT_NE(ExpectPagePixel(page, 0, 4, "000000"), "");
}
