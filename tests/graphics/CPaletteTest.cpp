/*
 * Checks how CPalette stores and copies entries, finds the nearest colour, builds the shared grey
 * palette and reports misuse. Colours are set through SetColor and read back as one 0xRRGGBB
 * value. Failed calls are told by their return value and by a captured log line.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/CPalette.h"

TEST(CPalette, StartsWith256BlackEntriesAndCopies) {
    CPalette palette;
    ASSERT_EQ(palette.GetSize(), 256u);
    EXPECT_EQ(palette.GetRgb(200), 0u);
    palette.SetColor(3, 1, 2, 3);
    CPalette copy(palette);
    EXPECT_EQ(copy.GetRgb(3), 0x010203u);
    palette.SetColor(3, 9, 9, 9);
    EXPECT_EQ(copy.GetRgb(3), 0x010203u) << "copies own their entries";
    // Index 3 still exists after shrinking to 4 entries but reads black, so SetSize does not keep
    // old colours and they must be set again.
    palette.SetSize(4);
    EXPECT_EQ(palette.GetSize(), 4u);
    EXPECT_EQ(palette.GetRgb(3), 0u) << "resizing gives black entries";
}

TEST(CPalette, FindColor) {
    struct Case {
        const char* what;
        uint32_t colour;
        uint32_t index;
    };
    // For 0x0C0C0C, entry 20 is off by 2 in each channel and black by 12, so 20 wins. 0xC86433 is
    // off by 1 in blue from both 5 and 9, and the lower index is taken.
    CPalette palette;  // all black except the entries below
    palette.SetColor(5, 200, 100, 50);
    palette.SetColor(9, 200, 100, 50);
    palette.SetColor(20, 10, 10, 10);
    palette.SetColor(21, 250, 250, 250);
    Case cases[] = {
        {"exact colour present twice gives the lower index", 0xC86432, 5},
        {"black is exact at entry 0", 0x000000, 0},
        {"nearest wins", 0x0C0C0C, 20},
        {"near white finds 21", 0xFFFFFF, 21},
        {"first of equal distances", 0xC86433, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(palette.FindColor(c.colour), c.index) << c.what;

    // When no entry is near enough the result is 0, which cannot be told from a match at entry 0.
    CPalette black;
    EXPECT_EQ(black.FindColor(0xFFFFFF), 0u) << "3 x 765 is not below the limit";
    CPalette far;
    far.SetSize(2);
    far.SetColor(0, 0, 0, 0);
    far.SetColor(1, 100, 100, 100);
    EXPECT_EQ(far.FindColor(0xFFFFFF), 0u) << "distance 3 x 465 is outside the limit";
    EXPECT_EQ(far.FindColor(0xC8C8C8), 1u) << "distance 3 x 300 = 900 is inside the limit";
}

TEST(CPalette, GreyPalette) {
    CPalette& grey = CPalette::GreyPalette(256);
    EXPECT_EQ(grey.GetRgb(128), 0x808080u);
    EXPECT_EQ(grey.GetRgb(255), 0xFFFFFFu);
    // The second call resizes the one palette, so the reference obtained earlier now sees 16
    // entries as well. Grey levels are spread over the full range: 255 / 15 = 17, or 0x11, per
    // step.
    CPalette& small = CPalette::GreyPalette(16);
    EXPECT_EQ(&small, &grey) << "one shared palette";
    EXPECT_EQ(small.GetSize(), 16u);
    EXPECT_EQ(small.GetRgb(1), 0x111111u);
}

TEST(CPalette, ErrorsAreLogged) {
    LogCapture log;
    CPalette palette;
    // The index equal to the size is already outside.
    EXPECT_FALSE(palette.SetColor(256, 1, 1, 1));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "CPalette::SetColor Index out of bounds (256>256)\n");

    CPalette empty;
    empty.SetSize(0);
    EXPECT_FALSE(empty.SetColor(0, 1, 1, 1));
    EXPECT_EQ(empty.GetRed(0), 0);
    EXPECT_EQ(empty.GetGreen(0), 0);
    EXPECT_EQ(empty.GetBlue(0), 0);
    // One line from the bad index above plus one for each of the four calls on the palette without
    // entries, in call order.
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines()[1], "Fehler: CPalette.SetColor Keine Palette da.\n");
    EXPECT_EQ(log.Lines()[2], "Fehler: CPalette.GetRed Keine Palette da.\n");
    EXPECT_EQ(log.Lines()[3], "Fehler: CPalette.GetGreen Keine Palette da.\n");
    EXPECT_EQ(log.Lines()[4], "Fehler: CPalette.GetBlue Keine Palette da.\n");
}
