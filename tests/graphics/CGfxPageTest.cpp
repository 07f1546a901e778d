#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/CWinGPage.h"

namespace {
constexpr int kDepths[] = {1, 4, 8, 15, 16, 24, 32};

// Each value is nonzero and fits its depth, so it differs from the background and loses no bits
// when stored. The 24-bit value has three different bytes, which makes a swapped byte order
// visible.
uint32_t ValueFor(int depth) {
    switch (depth) {
    case 1: return 1;
    case 4: return 0xA;
    case 8: return 0x5A;
    case 15: return 0x1234;
    case 16: return 0xABCD;
    case 24: return 0x123456;
    default: return 0x89ABCDEF;
    }
}

// Every pixel of the page: value inside [x1, x2] on row y, 0 elsewhere.
void ExpectOnlySpan(const CGfxPage& page, int x1, int x2, int y, uint32_t value, const std::string& what) {
    // ASSERT_EQ in this void helper leaves the helper at the first wrong pixel, not the calling
    // test, so the remaining depths and spans still run.
    for (int row = 0; row < page.GetHeight(); ++row)
        for (int x = 0; x < page.GetWidth(); ++x) {
            uint32_t expected = (row == y && x >= x1 && x <= x2) ? value : 0;
            ASSERT_EQ(page.GetPixel(x, row), expected) << what << " at " << x << "," << row;
        }
}
}  // namespace

TEST(CGfxPage, SetupPageRoundsPitchAndClipsToThePage) {
    struct Case {
        int width, depth, pitch;
    } cases[] = {{9, 1, 4},  {33, 1, 8}, {5, 4, 4},   {9, 4, 8},       {5, 8, 8},
                 {3, 15, 8}, {3, 16, 8}, {5, 24, 16}, {640, 15, 1280}, {7, 32, 28}};
    for (const Case& c : cases) {
        MemoryPage page(c.width, 3, c.depth);
        EXPECT_EQ(page.GetPitch(), c.pitch) << c.width << "@" << c.depth;
        EXPECT_EQ(page.GetClipRight(), c.width - 1);
        EXPECT_EQ(page.GetClipBottom(), 2);
    }
}

TEST(CGfxPage, SetClipRect) {
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;
    } cases[] = {
        {-1, -1, -1, -1, 0, 0, 99, 49},                                          // whole page
        {50, 50, 10, 10, 10, 10, 50, 49},                                        // corners ordered, bottom limited
        {-5, -5, 20, 20, 0, 0, 20, 20},                                          // left and top clamped
        {200, 100, 300, 400, 99, 49, 99, 49}, {-20, -20, -10, -10, 0, 0, 0, 0},  // right and bottom raised to 0
        {10, 5, 10, 5, 10, 5, 10, 5},
    };
    for (const Case& c : cases) {
        MemoryPage page(100, 50, 8);
        page.SetClipRect(3, 3, 4, 4);
        page.SetClipRect(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(page.GetClipLeft(), c.left) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(page.GetClipTop(), c.top);
        EXPECT_EQ(page.GetClipRight(), c.right);
        EXPECT_EQ(page.GetClipBottom(), c.bottom);
    }
}

TEST(CGfxPage, ColourToPixel) {
    struct Case {
        int depth;
        // Low bits are cut off, not rounded. For 0x080408 at 16 bits red is 8 >> 3 = 1, green 4 >>
        // 2 = 1 and blue 1, giving 0x0821; at 15 bits green is 4 >> 3 = 0, giving 0x0401.
        uint32_t pixel;
    } cases[] = {{8, 0}, {15, 0x0401}, {16, 0x0821}, {24, 0x080408}, {32, 0x080408}};
    for (const Case& c : cases) EXPECT_EQ(MemoryPage(2, 2, c.depth).ColourToPixel(0x080408), c.pixel) << c.depth;
}

TEST(CGfxPage, HLineFillsExactlyTheClippedSpanInEveryDepth) {
    struct Span {
        int x1, x2;
        int expected1, expected2;
    } spans[] = {
        {3, 20, 3, 20}, {20, 3, 3, 20}, {0, 39, 0, 39}, {5, 5, 5, 5}, {-10, 50, 0, 39},
        {8, 15, 8, 15}, {9, 14, 9, 14}, {1, 6, 1, 6},   {7, 8, 7, 8}, {6, 17, 6, 17},
    };
    for (int depth : kDepths)
        for (const Span& s : spans) {
            MemoryPage page(40, 3, depth);
            page.HLine(s.x1, s.x2, 1, ValueFor(depth));
            ExpectOnlySpan(
                page, s.expected1, s.expected2, 1, ValueFor(depth),
                "depth " + std::to_string(depth) + " span " + std::to_string(s.x1) + ".." + std::to_string(s.x2));
        }
}

TEST(CGfxPage, HLineHonoursClipRectAndOrigin) {
    for (int depth : kDepths) {
        MemoryPage page(40, 5, depth);
        page.SetClipRect(10, 1, 29, 3);
        // The origin does not move the clip rectangle: 0..100 becomes 5..105 and is then cut to
        // columns 10..29.
        page.SetOrigin(5, 2);
        page.HLine(0, 100, 0, ValueFor(depth));   // row 2, columns 10..29
        page.HLine(0, 100, 2, ValueFor(depth));   // row 4 is outside the clip rectangle
        page.HLine(30, 40, -2, ValueFor(depth));  // row 0 is outside too
        ExpectOnlySpan(page, 10, 29, 2, ValueFor(depth), "depth " + std::to_string(depth));
    }
}

// A span of one pixel must add the origin exactly once, like a longer one: row 5 + 90 = 95. Added
// twice it would be row 185, off the page, and nothing would show.
TEST(CGfxPage, SinglePixelLineWithOriginLandsOnTheLongLine) {
    MemoryPage single(20, 100, 16), longer(20, 100, 16);
    single.SetOrigin(0, 90);
    longer.SetOrigin(0, 90);
    single.HLine(4, 4, 5, 0xFFFF);
    longer.HLine(2, 6, 5, 0xFFFF);
    EXPECT_EQ(single.GetPixel(4, 95), 0xFFFFu);
    EXPECT_EQ(longer.GetPixel(4, 95), 0xFFFFu);
}

TEST(CGfxPage, PutPixelKeepsNeighbours) {
    MemoryPage page(8, 1, 4);
    page.memory[1] = 0xB0;
    page.PutPixel(3, 0, 0x7);
    EXPECT_EQ(page.memory[1], 0xB7) << "odd x writes the low nibble and keeps the high one";
    page.PutPixel(2, 0, 0x1);
    EXPECT_EQ(page.memory[1], 0x17);

    MemoryPage bitsPage(16, 1, 1);
    bitsPage.PutPixel(0, 0, 1);
    bitsPage.PutPixel(9, 0, 1);
    EXPECT_EQ(bitsPage.memory[0], 0x80) << "bit 7 is the leftmost pixel";
    EXPECT_EQ(bitsPage.memory[1], 0x40);
    bitsPage.PutPixel(0, 0, 0);
    EXPECT_EQ(bitsPage.memory[0], 0x00);

    MemoryPage clipped(8, 8, 8);
    clipped.SetClipRect(2, 2, 5, 5);
    // One pixel is left of the rectangle and the other below it, so neither may reach memory.
    clipped.PutPixel(1, 3, 9);
    clipped.PutPixel(3, 6, 9);
    EXPECT_EQ(std::count(clipped.memory.begin(), clipped.memory.end(), 9), 0);
}

TEST(CGfxPage, UnsupportedDepthIsLogged) {
    LogCapture log;
    MemoryPage page(8, 2, 8);
    page.SetDepthForTest(12);
    page.PutPixel(1, 1, 5);
    page.HLine(0, 5, 1, 5);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "CGfxPage::PutPixel unsupported depth 12\n");
    EXPECT_EQ(log.Lines()[1], "CGfxPage::HLine unsupported depth 12\n");
}

TEST(CGfxPage, FillRectClearsThePageWithTheExtraRowClippedAway) {
    for (int depth : kDepths) {
        MemoryPage page(21, 7, depth);
        // The second corner is inclusive, so passing width and height asks for one column and one
        // row too many, which clipping removes. The loop below reads the raw bytes, so the row
        // padding has to be zero again as well.
        page.FillRect(0, 0, page.GetWidth(), page.GetHeight(), ValueFor(depth));
        page.FillRect(0, 0, page.GetWidth(), page.GetHeight(), 0);
        for (uint8_t byte : page.memory) ASSERT_EQ(byte, 0) << depth;
        page.FillRect(15, 5, 2, 1, ValueFor(depth));  // corners in any order
        int filled = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 21; ++x)
                if (page.GetPixel(x, y) == ValueFor(depth)) ++filled;
        EXPECT_EQ(filled, 14 * 5) << depth;
    }
}

TEST(CWinGPage, Create) {
    struct Case {
        int width, height, depth;
        bool ok;
        int pageWidth, pageHeight, pageDepth;
        uint32_t flags;
    } cases[] = {
        {640, 300, 16, true, 640, 300, 15, 0x40000000},
        {640, 300, 15, true, 640, 300, 15, 0x40000000},
        {0, 0, 32, true, 1, 1, 32, 0},
        {10, 10, 8, true, 10, 10, 8, 0},
        {10, 10, 1, true, 10, 10, 1, 0},
        {10, 10, 12, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CWinGPage page;
        EXPECT_EQ(page.Create(0, c.width, c.height, c.depth), c.ok) << c.depth;
        EXPECT_EQ(page.GetWidth(), c.pageWidth);
        EXPECT_EQ(page.GetHeight(), c.pageHeight);
        EXPECT_EQ(page.GetDepth(), c.pageDepth);
        EXPECT_EQ(page.GetFormatFlags(), c.flags);
        if (!c.ok) {
            EXPECT_TRUE(log.ContainsPart("CWinGPage::Create Unsupported Bit Depth 12."));
        }
    }
}

TEST(CWinGPage, PaletteRoundTripsOnPalettePagesOnly) {
    CPalette palette;
    // Green runs opposite to red so that swapped channels show up: entry 200 is red 0xC8, green
    // 255 - 200 = 0x37, blue 7.
    for (int i = 0; i < 256; ++i) palette.SetColor(i, uint8_t(i), uint8_t(255 - i), 7);
    CWinGPage page;
    ASSERT_TRUE(page.Create(0, 4, 4, 8));
    page.SetPalette(palette);
    CPalette back;
    page.GetPalette(back);
    EXPECT_EQ(back.GetRgb(200), 0xC83707u);
    EXPECT_EQ(page.GetLogicalPalette()[200].flags, CWinGPage::PC_NOCOLLAPSE);

    CWinGPage four;
    ASSERT_TRUE(four.Create(0, 4, 4, 4));
    four.SetPalette(palette);
    CPalette fromFour;
    four.GetPalette(fromFour);
    EXPECT_EQ(fromFour.GetRgb(15), palette.GetRgb(15));
    EXPECT_EQ(fromFour.GetRgb(16), 0u) << "a 4-bit page keeps 16 entries";

    CWinGPage wide;
    ASSERT_TRUE(wide.Create(0, 4, 4, 16));
    wide.SetPalette(palette);
    CPalette none;
    wide.GetPalette(none);
    EXPECT_EQ(none.GetRgb(200), 0u) << "pages without a palette report black";
}
