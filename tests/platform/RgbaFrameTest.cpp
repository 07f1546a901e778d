/*
 * Feeds small hand-made pictures to RgbaFrame::Take and checks both its answer (changed, unchanged
 * or refused) and the RGBA bytes the frame then holds. Ramp supplies a palette, and Colours reads
 * the result back as 0xRRGGBB numbers that compare as plain lists. The depth cases each start with
 * a fresh frame. The two later tests keep one frame through a series of calls, so their expected
 * answers depend on the pictures taken before.
 */
#include "platform/RgbaFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using plat::PixelFormat;
using plat::RgbaFrame;
using Update = RgbaFrame::Update;

namespace {

// Red equals the index, so all 256 entries differ and a wrong index shows as a wrong colour. Entry
// 200 is 0xFFC83778: red 200, green 55, blue 1400 & 255 = 120.
std::array<uint32_t, 256> Ramp() {
    std::array<uint32_t, 256> palette{};
    for (uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | (i * 7 & 255);
    return palette;
}

// Walks width * height groups of four bytes in one run, so it relies on rows without padding.
// Alpha is checked here because the returned numbers leave it out.
std::vector<uint32_t> Colours(const RgbaFrame& frame) {
    std::vector<uint32_t> out;
    const uint8_t* p = frame.Pixels();
    for (int i = 0; i < frame.Width() * frame.Height(); ++i, p += 4) {
        EXPECT_EQ(p[3], 255) << "opaque";
        out.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return out;
}

struct DepthCase {
    const char* name;
    int depth, width, pitch;
    std::vector<uint8_t> row;        // one row, pitch bytes
    std::vector<uint32_t> expected;  // its pixels, 0xRRGGBB
};

class RgbaFrameDepths : public ::testing::TestWithParam<DepthCase> {};

// Every depth reads its pixels in its own layout; 15 and 16 bits widen as the PNG files do.
TEST_P(RgbaFrameDepths, ConvertsEveryPixelOfTheRow) {
    const DepthCase& c = GetParam();
    std::array<uint32_t, 256> palette = Ramp();
    RgbaFrame frame;
    ASSERT_EQ(frame.Take(c.row.data(), PixelFormat{c.depth, c.width, 1, c.pitch}, palette.data()), Update::kChanged);
    EXPECT_EQ(frame.Width(), c.width);
    EXPECT_EQ(frame.Height(), 1);
    std::vector<uint32_t> expected = c.expected;
    // Index 15, for example, becomes 0x0FF069; the mask drops the palette's top byte.
    if (c.depth <= 8)
        for (uint32_t& index : expected) index = palette[index] & 0xFFFFFF;
    EXPECT_EQ(Colours(frame), expected);
}

// The 5-bit value 16 tells ways of widening apart: 16 * 255 / 31 cut to a whole number is 131,
// while repeating the high bits would give 132. The 99s and the 9 are filler that must not reach
// the result.
INSTANTIATE_TEST_SUITE_P(
    RgbaFrame, RgbaFrameDepths,
    testing::Values(
        // Palette depths: the expected values are indexes, the leftmost pixel in the high bits.
        DepthCase{"OneBit", 1, 10, 4, {0b10110000, 0b01000000, 0, 0}, {1, 0, 1, 1, 0, 0, 0, 0, 0, 1}},
        DepthCase{"FourBit", 4, 3, 4, {0x1F, 0xA0, 0, 0}, {1, 15, 10}},
        DepthCase{"EightBit", 8, 3, 4, {0, 200, 255, 9}, {0, 200, 255}},
        // 0x7FFF white; 0x4210: 16 of 31 in every channel (131); blue 1 of 31 (8).
        DepthCase{"Fifteen", 15, 3, 8, {0xFF, 0x7F, 0x10, 0x42, 0x01, 0x00, 0, 0}, {0xFFFFFF, 0x838383, 0x000008}},
        // 0xF800 red; 0x07E0 green; 0x0020: green 1 of 63 (4).
        DepthCase{"Sixteen", 16, 3, 8, {0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0, 0}, {0xFF0000, 0x00FF00, 0x000400}},
        DepthCase{"TwentyFour", 24, 2, 8, {1, 2, 3, 4, 5, 6, 0, 0}, {0x030201, 0x060504}},
        DepthCase{"ThirtyTwo", 32, 2, 8, {1, 2, 3, 99, 4, 5, 6, 99}, {0x030201, 0x060504}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is converted (nor pushed) again for the page shown last; any change that shows is
// converted, and only such a change.
TEST(RgbaFrame, ConvertsAgainOnlyWhatChanged) {
    std::array<uint32_t, 256> palette = Ramp(), other = Ramp();
    // Both pages use entry 7 in their first row, so this change shows: 0x07F831 becomes 0x070731.
    other[7] ^= 0x00FF00;
    std::vector<uint8_t> page = {7, 7, 7, 7, 1, 2, 3, 4};
    // Both formats cover the same 8 bytes, as 4 x 2 one-byte pixels or 1 x 2 four-byte pixels.
    const PixelFormat eight{8, 4, 2, 4}, wide{32, 1, 2, 4};
    RgbaFrame frame;
    struct Step {
        const char* what;
        const void* bits;
        PixelFormat format;
        const uint32_t* palette;
        Update update;
    };
    const std::vector<uint8_t> copy = page;
    std::vector<uint8_t> changed = page;
    changed[5] = 9;
    // The order matters: each expected answer compares a step with the one before it.
    const Step steps[] = {
        {"the first page", page.data(), eight, palette.data(), Update::kChanged},
        {"the same page again", page.data(), eight, palette.data(), Update::kUnchanged},
        {"an equal copy", copy.data(), eight, palette.data(), Update::kUnchanged},
        {"one byte changed", changed.data(), eight, palette.data(), Update::kChanged},
        {"a palette entry in use changed", changed.data(), eight, other.data(), Update::kChanged},
        {"the palette gone: black", changed.data(), eight, nullptr, Update::kChanged},
        {"still without a palette", changed.data(), eight, nullptr, Update::kUnchanged},
        {"the same bytes as another depth", changed.data(), wide, nullptr, Update::kChanged},
        {"a palette above 8 bits is no change", changed.data(), wide, palette.data(), Update::kUnchanged},
    };
    for (const Step& s : steps) EXPECT_EQ(frame.Take(s.bits, s.format, s.palette), s.update) << s.what;
    // Without a palette an indexed picture shows black, not the last palette's colours.
    ASSERT_EQ(frame.Take(page.data(), eight, nullptr), Update::kChanged);
    // Black can only mean the missing palette here, since no ramp entry the page uses is black.
    EXPECT_EQ(Colours(frame), std::vector<uint32_t>(8, 0));
}

TEST(RgbaFrame, RefusesShapesNoPictureHasAndKeepsTheLastOne) {
    std::vector<uint8_t> page(64, 0x55);
    RgbaFrame frame;
    ASSERT_EQ(frame.Take(page.data(), PixelFormat{32, 2, 2, 8}, nullptr), Update::kChanged);
    const struct {
        const char* what;
        const void* bits;
        PixelFormat format;
    } refused[] = {
        {"no bits", nullptr, {32, 2, 2, 8}},
        {"no width", page.data(), {32, 0, 2, 8}},
        {"no height", page.data(), {32, 2, 0, 8}},
        {"an unknown depth", page.data(), {7, 2, 2, 8}},
        {"rows shorter than the depth needs", page.data(), {32, 3, 2, 8}},
        {"a negative pitch", page.data(), {8, 2, 2, -4}},
    };
    for (const auto& r : refused) EXPECT_EQ(frame.Take(r.bits, r.format, nullptr), Update::kRefused) << r.what;
    EXPECT_EQ(frame.Width(), 2);
    EXPECT_EQ(Colours(frame), std::vector<uint32_t>(4, 0x555555));
    // The accepted picture still counts as the last one, so the refused calls must not disturb
    // what Take compares with.
    EXPECT_EQ(frame.Take(page.data(), PixelFormat{32, 2, 2, 8}, nullptr), Update::kUnchanged);
}

}  // namespace
