/*
 * Checks the arithmetic that the colour conversions rest on: bytes per pixel of a depth, packing
 * channels, widening them, and moving green between five and six bits.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/ChannelRules.h"

TEST(ChannelRules, FaktorOfEveryDepth) {
    struct Case {
        uint32_t depth, bytes;
    } cases[] = {{8, 1}, {15, 2}, {16, 2}, {24, 3}, {32, 4}, {1, 0}, {4, 0}, {12, 0}};
    for (const Case& c : cases) {
        // Created anew for each depth, so the line count belongs to this case alone. A result of 0
        // marks an unsupported depth.
        LogCapture log;
        EXPECT_EQ(GetFaktor(c.depth), c.bytes) << c.depth;
        if (c.bytes == 0) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0], "Fehler: Image.GetFaktor Unsupported Format " + std::to_string(c.depth) + ".\n");
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(ChannelRules, PackWidenAndMoveGreen) {
    struct Case {
        uint32_t r, g, b;
        uint16_t p15, p16;
    } packs[] = {{255, 255, 255, 0x7FFF, 0xFFFF}, {8, 4, 8, 0x0401, 0x0821},   {0, 0, 0, 0, 0},
                 {255, 0, 0, 0x7C00, 0xF800},     {0, 255, 0, 0x03E0, 0x07E0}, {7, 3, 7, 0, 0}};
    // Packing cuts off low bits without rounding, so (7, 3, 7) becomes 0 in both layouts.
    for (const auto& c : packs) {
        EXPECT_EQ(Pack15(c.r, c.g, c.b), c.p15) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(Pack16(c.r, c.g, c.b), c.p16) << c.r << "," << c.g << "," << c.b;
    }
    // Each channel keeps its upper four bits, with the first argument on top: F, 1, 3, 5.
    EXPECT_EQ(Pack4444(0xFF, 0x12, 0x34, 0x56), 0xF135);
    // 16 * 255 / 31 is 131.6 and is cut to 131.
    EXPECT_EQ(Widen5(16), 131u);
    EXPECT_EQ(Widen5(31), 255u);
    EXPECT_EQ(Widen6(32), 129u);
    EXPECT_EQ(Widen6(63), 255u);
    struct Green {
        uint32_t g5, g6;
    } greens[] = {{16, 33}, {31, 63}, {1, 2}, {0, 0}};
    // Plain doubling would turn 31 into 62; the upper levels get one more, so full green stays
    // full.
    for (const auto& c : greens) EXPECT_EQ(Green5To6(c.g5), c.g6) << c.g5;
    EXPECT_EQ(Green6To5(33), 16u);
    EXPECT_EQ(Convert15To16(0x7FFF), 0xFFFF);
    EXPECT_EQ(Convert16To15(0xFFFF), 0x7FFF);
    EXPECT_EQ(Convert15To16(0x0020), 0x0040);  // green 1 becomes 2
}
