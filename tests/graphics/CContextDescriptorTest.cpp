#include "graphics/CContextDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "support/LogCapture.h"

namespace {

// Depth 2 is left out because direct pixel access does not support it; the tests that need it
// create it by hand with FMT_PAL2.
const int kDepths[] = {1, 4, 8, 15, 16, 24, 32};

// A descriptor of the depth, w × h, owning zeroed pixels.
void Make(CContextDescriptor& d, int depth, int w, int h) {
    // An ASSERT in a helper returns from the helper alone, so after a failure here the calling
    // test carries on with an unusable descriptor. Read the first reported failure before any
    // later ones.
    ASSERT_TRUE(d.CreateData(w, h, CImageData::FormatFromDepth(depth)));
    ASSERT_EQ(d.GetDepth(), depth);
}

// Fills every pixel with a value derived from its position, cut to the depth.
void Pattern(CContextDescriptor& d) {
    uint32_t mask = d.GetDepth() >= 32 ? 0xFFFFFFFFu : (1u << (d.GetDepth() == 15 ? 16 : d.GetDepth())) - 1;
    for (int y = 0; y < d.GetHeight(); ++y)
        for (int x = 0; x < d.GetWidth(); ++x)
            d.PutDirectPixel(x, y, (uint32_t(y * 37 + x * 11 + 5) * 0x01030507u) & mask);
}

TEST(CContextDescriptorRoutines, SlotsFilledPerDepth) {
    // Columns: putPixelRaw, hLineRaw, getPixelRgb, copySpan, keyedCopySpan, copyPixel, copyPixelMasked,
    // blendPixel, keyedBlendArea, alphaMapBlendArea, scaledAlphaMapBlend, blendFillRect.
    struct Row {
        int depth;
        const char* slots;
    };
    const Row rows[] = {
        {1, "1111000000000"},  {4, "1111100000000"},  {8, "1111111000100"},  {15, "1111111101111"},
        {16, "1111111101101"}, {24, "1111111101110"}, {32, "1111111101110"}, {2, "0000000000000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.depth);
        CContextDescriptor d;
        ASSERT_TRUE(d.CreateData(8, 2, CImageData::FormatFromDepth(r.depth), r.depth == 2 ? 2 : 0));
        const auto& t = d.GetRoutines();
        const bool filled[] = {
            t.putPixelRaw != nullptr,     t.hLineRaw != nullptr,          t.getPixelRgb != nullptr,
            t.copySpan != nullptr,        t.keyedCopySpan != nullptr,     t.copyPixel != nullptr,
            t.copyPixelMasked != nullptr, t.blendPixel != nullptr,        false,
            t.keyedBlendArea != nullptr,  t.alphaMapBlendArea != nullptr, t.scaledAlphaMapBlend != nullptr,
            t.blendFillRect != nullptr};
        std::string got;
        for (bool f : filled) got += f ? '1' : '0';
        EXPECT_EQ(got, r.slots);
        EXPECT_NE(t.blendArea, nullptr);
    }
    // The palette depths share the generic blend; the others bring their own.
    CContextDescriptor one, eight, sixteen, other;
    Make(one, 1, 8, 1);
    Make(eight, 8, 8, 1);
    Make(sixteen, 16, 8, 1);
    ASSERT_TRUE(other.CreateData(8, 1, FMT_PAL2, 2));
    EXPECT_EQ(one.GetRoutines().blendArea, eight.GetRoutines().blendArea);
    EXPECT_EQ(other.GetRoutines().blendArea, eight.GetRoutines().blendArea);
    EXPECT_NE(sixteen.GetRoutines().blendArea, eight.GetRoutines().blendArea);
}

TEST(CContextDescriptorRoutines, PitchFollowsTheDepth) {
    // Pitch is the row's bits rounded up to whole bytes with no further alignment: 13 pixels take
    // 13 bits or 2 bytes at depth 1, 52 bits or 7 bytes at depth 4, and 39 bytes at depth 24.
    // Depth 15 takes two bytes per pixel like depth 16. The odd width makes the rounding visible.
    const std::pair<int, int> pitchOf13[] = {{1, 2}, {4, 7}, {8, 13}, {15, 26}, {16, 26}, {24, 39}, {32, 52}};
    for (auto [depth, pitch] : pitchOf13) {
        CContextDescriptor d;
        Make(d, depth, 13, 2);
        EXPECT_EQ(d.GetPitch(), pitch) << depth;
        EXPECT_EQ(d.GetMinPitch(), pitch) << depth;
        EXPECT_EQ(d.GetClipRight(), 12);
        EXPECT_EQ(d.GetClipBottom(), 1);
        EXPECT_FALSE(d.IsClipEmpty());
    }
    // Attached rows keep the pitch they were given.
    std::vector<uint8_t> pixels(4 * 64);
    CContextDescriptor d;
    // The minimum pitch follows from the width, 10 pixels of two bytes or 20, while the given
    // pitch of 64 stays in use for stepping from row to row.
    d.SetData(10, 4, 64, FMT_R5G6B5, pixels.data());
    EXPECT_EQ(d.GetPitch(), 64);
    EXPECT_EQ(d.GetMinPitch(), 20);
}

TEST(CContextDescriptorPixels, ColourToPixelPerDepth) {
    struct Row {
        int depth;
        uint32_t colour, pixel;
    };
    const Row rows[] = {
        {15, 0xFFFFFF, 0x7FFF}, {15, 0x080408, 0x0401},     {16, 0xFFFFFF, 0xFFFF},
        {16, 0x080408, 0x0821}, {24, 0xAB123456, 0x123456}, {32, 0xAB123456, 0xAB123456},
    };
    for (const Row& r : rows) {
        CContextDescriptor d;
        Make(d, r.depth, 1, 1);
        EXPECT_EQ(d.ColourToPixel(r.colour), r.pixel) << r.depth;
    }
    CContextDescriptor noPalette;
    noPalette.SetData(1, 1, 0, FMT_PAL8, nullptr);
    EXPECT_EQ(noPalette.ColourToPixel(0xFFFFFF), 0u);
}

TEST(CContextDescriptorPixels, PutAndGetRoundTripPerDepth) {
    struct Row {
        int depth;
        uint32_t colour, stored, readBack;
    };
    const Row rows[] = {
        {15, 0xFF8008, 0x7E01, 0xFF8308},
        {16, 0xFF8008, 0xFC01, 0xFF8108},
        {24, 0xFF8008, 0xFF8008, 0xFF8008},
        {32, 0xFF8008, 0xFF8008, 0xFF8008},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.depth);
        CContextDescriptor d;
        Make(d, r.depth, 4, 3);
        d.PutPixel(2, 1, r.colour);
        EXPECT_EQ(d.GetDirectPixel(2, 1), r.stored);
        EXPECT_EQ(d.GetPixel(2, 1), r.readBack);
        EXPECT_EQ(d.GetDirectPixel(1, 1), 0u);
    }
}

// At 1 and 4 bits several pixels share a byte, so the checks on columns 4 and 6 show that writing
// column 5 leaves its neighbours alone.
TEST(CContextDescriptorPixels, PaletteDepthsStoreTheNearestIndex) {
    for (int depth : {1, 4, 8}) {
        SCOPED_TRACE(depth);
        CContextDescriptor d;
        Make(d, depth, 9, 2);
        d.GetPalette()->SetColor(1, 200, 100, 50);
        d.PutPixel(5, 1, 0xC66432);  // (198, 100, 50): nearest is entry 1
        EXPECT_EQ(d.GetDirectPixel(5, 1), 1u);
        EXPECT_EQ(d.GetPixel(5, 1), 0xC86432u);
        EXPECT_EQ(d.GetDirectPixel(4, 1), 0u);
        EXPECT_EQ(d.GetDirectPixel(6, 1), 0u);
    }
}

// Two limits apply. PutPixel and GetPixel obey the clip rectangle, and a read outside it gives 0
// even where the buffer holds 0x1234. Direct access obeys the buffer bounds alone, which is why
// the other tests use it to inspect results.
TEST(CContextDescriptorPixels, ClipRectangleBindsPutAndGetButNotDirectAccess) {
    CContextDescriptor d;
    Make(d, 16, 8, 8);
    d.SetClipRect(2, 2, 5, 5);
    d.PutPixel(1, 3, 0xFFFFFF);
    EXPECT_EQ(d.GetDirectPixel(1, 3), 0u);
    d.PutDirectPixel(1, 3, 0x1234);
    EXPECT_EQ(d.GetDirectPixel(1, 3), 0x1234u);
    EXPECT_EQ(d.GetPixel(1, 3), 0u);
    d.PutDirectPixel(8, 3, 0x1234);  // outside the buffer: ignored
    EXPECT_EQ(d.GetDirectPixel(8, 3), 0u);
}

TEST(CContextDescriptorPixels, DirectAccessOfAnUnsupportedDepthIsLogged) {
    LogCapture log;
    CContextDescriptor d;
    ASSERT_TRUE(d.CreateData(8, 1, FMT_PAL2, 2));
    d.PutDirectPixel(0, 0, 1);
    EXPECT_EQ(d.GetDirectPixel(0, 0), 0u);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "CContextDescriptor::PutDirectPixel unsupported depth 2\n\n");
    EXPECT_EQ(log.Lines()[1], "CContextDescriptor::GetDirectPixel unsupported depth 2\n\n");
}

TEST(CContextDescriptorLines, HLineRawFillsExactlyTheSpanInsideTheClip) {
    struct Row {
        int depth, x1, x2;
    };
    // Byte-boundary cases for 1 bit, nibble cases for 4 bits, reversed ends, clipped ends.
    const Row rows[] = {
        {1, 3, 20}, {1, 8, 23}, {1, 5, 6},   {1, 0, 39},  {4, 3, 10},   {4, 2, 9},  {4, 5, 5},
        {4, 0, 39}, {8, 7, 2},  {15, 1, 30}, {16, -5, 4}, {24, 35, 60}, {32, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.depth << ": " << r.x1 << ".." << r.x2);
        CContextDescriptor d;
        Make(d, r.depth, 40, 3);
        d.GetPalette() ? (void)d.GetPalette()->SetColor(1, 255, 255, 255) : (void)0;
        uint32_t colour = r.depth <= 8 ? 0xFFFFFF : 0x808080;
        d.HLineRaw(r.x1, r.x2, 1, colour);
        uint32_t value = d.ColourToPixel(colour);
        ASSERT_NE(value, 0u);
        int lo = std::max(std::min(r.x1, r.x2), 0), hi = std::min(std::max(r.x1, r.x2), 39);
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(d.GetDirectPixel(x, 1), x >= lo && x <= hi ? value : 0u) << "x " << x;
            EXPECT_EQ(d.GetDirectPixel(x, 0), 0u);
            EXPECT_EQ(d.GetDirectPixel(x, 2), 0u);
        }
    }
}

// Copies a span with CopySpan and checks every destination pixel against the source.
void CheckSpan(int depth, int x, int toX, int w, bool keyed = false, uint32_t key = 0) {
    // The trace carries all the span parameters because the callers loop over tables, and a bare
    // pixel number would not tell which row failed.
    SCOPED_TRACE(testing::Message() << "depth " << depth << " x " << x << " toX " << toX << " w " << w);
    CContextDescriptor source, target;
    Make(source, depth, 48, 2);
    Make(target, depth, 48, 2);
    Pattern(source);
    // The target starts non-zero so that a stray write of 0 is noticed outside the span. One bit
    // can hold no more than 1.
    uint32_t fill = depth == 1 ? 1 : 3;
    for (int i = 0; i < 48; ++i) target.PutDirectPixel(i, 1, fill);
    if (keyed)
        source.KeyedCopySpan(x, 0, w, toX, 1, target, key);
    else
        source.CopySpan(x, 0, w, toX, 1, target);
    for (int i = 0; i < 48; ++i) {
        bool inside = i >= toX && i < toX + w;
        // Maps the target column back to the source column: with x = 3 and toX = 7, target pixel
        // 10 comes from source pixel 6. Outside the span this may fall off the buffer, where the
        // direct read gives 0, and the value is then not used.
        uint32_t sourceValue = source.GetDirectPixel(i - toX + x, 0);
        uint32_t expected = inside && !(keyed && sourceValue == key) ? sourceValue : fill;
        EXPECT_EQ(target.GetDirectPixel(i, 1), expected) << "pixel " << i;
    }
}

TEST(CContextDescriptorSpans, CopySpanEveryDepth) {
    for (int depth : kDepths) CheckSpan(depth, 3, 7, 20);
}

TEST(CContextDescriptorSpans, FourBitSpansKeepNibbleAlignment) {
    // Covers equal phase, as in 1 to 1, and opposite phase, as in 1 to 2, with even and odd
    // widths. An odd start or end means that one nibble of a byte is written and the other must
    // survive; width 1 does this at both the high and the low position.
    const int cases[][3] = {{0, 0, 10}, {1, 1, 10}, {1, 1, 9}, {0, 0, 9}, {1, 2, 10}, {2, 1, 7}, {3, 3, 1}, {2, 2, 1}};
    for (auto& c : cases) CheckSpan(4, c[0], c[1], c[2]);
}

TEST(CContextDescriptorSpans, OneBitSpansOfAnyLengthAndAlignment) {
    const int cases[][3] = {{0, 0, 8}, {0, 0, 30}, {3, 3, 25}, {3, 5, 25},
                            {7, 0, 9}, {1, 9, 33}, {0, 1, 47}, {5, 2, 4}};
    for (auto& c : cases) CheckSpan(1, c[0], c[1], c[2]);
}

TEST(CContextDescriptorSpans, KeyedCopySpanSkipsTheKeyEveryDepth) {
    for (int depth : kDepths) {
        // Keyed copying has no routine at depth 1.
        if (depth == 1) continue;
        CContextDescriptor probe;
        Make(probe, depth, 48, 2);
        Pattern(probe);
        // The key is a raw pixel value taken from the same pattern that CheckSpan will draw, so at
        // least one pixel of the span matches it. Source column 6 lies in 2..31 and would land on
        // target column 9, which must keep the fill. The pattern repeats every 16 columns at 4
        // bits, so column 22 is skipped as well.
        CheckSpan(depth, 2, 5, 30, true, probe.GetDirectPixel(6, 0));
    }
}

TEST(CContextDescriptorSpans, SpansAreCutToBothBuffers) {
    CContextDescriptor source, target;
    Make(source, 16, 10, 1);
    Make(target, 16, 10, 1);
    Pattern(source);
    // Cutting the three columns left of the source must also move the target start, from 6 to 9,
    // and shorten the width from 20 to 17. The target's right edge then leaves one pixel.
    source.CopySpan(-3, 0, 20, 6, 0, target);  // columns 0..3 of the source land on 9..12 -> 9 only
    EXPECT_EQ(target.GetDirectPixel(9, 0), source.GetDirectPixel(0, 0));
    EXPECT_EQ(target.GetDirectPixel(8, 0), 0u);
    source.CopySpan(0, 5, 4, 0, 0, target);  // a row outside: nothing
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
}

TEST(CContextDescriptorSpans, SinglePixelCopiesHonourTheMaskAndTheBuffer) {
    CContextDescriptor source, target;
    Make(source, 24, 3, 1);
    Make(target, 24, 3, 1);
    source.PutDirectPixel(0, 0, 0x123456);
    source.CopyPixelMasked(0, 0, 1, 0, target, 0);
    EXPECT_EQ(target.GetDirectPixel(1, 0), 0u);
    source.CopyPixelMasked(0, 0, 1, 0, target, 7);
    EXPECT_EQ(target.GetDirectPixel(1, 0), 0x123456u);
    source.CopyPixel(0, 0, 2, 0, target);
    EXPECT_EQ(target.GetDirectPixel(2, 0), 0x123456u);
    source.CopyPixel(0, 0, 3, 0, target);  // outside the target: nothing
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
}

struct ClipCase {
    const char* name;
    int sourceClip[4], targetClip[4];  // inclusive; right < 0 keeps the whole buffer
    int x, y, w, h, toX, toY;
};

TEST(CContextDescriptorCopyArea, ClipsAgainstBothRectangles) {
    const ClipCase cases[] = {
        {"whole", {0, 0, -1, -1}, {0, 0, -1, -1}, 0, 0, 8, 8, 0, 0},
        {"source starts above and left", {0, 0, -1, -1}, {0, 0, -1, -1}, -2, -3, 5, 5, 1, 1},
        {"runs past the target", {0, 0, -1, -1}, {0, 0, -1, -1}, 0, 0, 8, 8, 5, 6},
        {"source clip", {2, 2, 5, 5}, {0, 0, -1, -1}, 0, 0, 8, 8, 0, 0},
        {"target clip", {0, 0, -1, -1}, {3, 1, 6, 4}, 0, 0, 8, 8, 1, 1},
        {"target before the buffer", {0, 0, -1, -1}, {0, 0, -1, -1}, 0, 0, 4, 4, -2, -1},
        {"both clips", {1, 0, 6, 6}, {2, 2, 7, 3}, 0, 0, 8, 8, 2, 0},
        {"nothing left", {0, 0, -1, -1}, {0, 0, -1, -1}, 0, 0, 4, 4, 8, 0},
        {"huge size", {0, 0, -1, -1}, {0, 0, -1, -1}, 1, 1, 0x7FFFFFF0, 0x7FFFFFF0, 0, 0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        CContextDescriptor source, target;
        Make(source, 8, 8, 8);
        Make(target, 8, 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) source.PutDirectPixel(x, y, uint32_t(16 * y + x + 1));
        if (c.sourceClip[2] >= 0)
            source.SetClipRect(c.sourceClip[0], c.sourceClip[1], c.sourceClip[2], c.sourceClip[3]);
        if (c.targetClip[2] >= 0)
            target.SetClipRect(c.targetClip[0], c.targetClip[1], c.targetClip[2], c.targetClip[3]);
        source.CopyArea(c.x, c.y, c.w, c.h, c.toX, c.toY, &target);
        auto inside = [](const CContextDescriptor& d, int x, int y) {
            return x >= d.GetClipLeft() && x <= d.GetClipRight() && y >= d.GetClipTop() && y <= d.GetClipBottom();
        };
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 8; ++tx) {
                int64_t sx = int64_t(tx) - c.toX + c.x, sy = int64_t(ty) - c.toY + c.y;
                bool copied = sx >= c.x && sx < int64_t(c.x) + c.w && sy >= c.y && sy < int64_t(c.y) + c.h &&
                              inside(source, int(sx), int(sy)) && inside(target, tx, ty);
                uint32_t expected = copied ? uint32_t(16 * sy + sx + 1) : 0u;
                EXPECT_EQ(target.GetDirectPixel(tx, ty), expected) << tx << "," << ty;
            }
    }
}

TEST(CContextDescriptorCopyArea, OverlappingCopyWithinOneDescriptor) {
    CContextDescriptor d;
    Make(d, 16, 6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) d.PutDirectPixel(x, y, uint32_t(10 * y + x));
    // Without a target argument the copy stays within the descriptor. Source rows 2 and 3 are also
    // target rows, so copying from the top down without a buffer would overwrite them before they
    // are read.
    d.CopyArea(0, 0, 4, 4, 1, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(d.GetDirectPixel(x + 1, y + 2), uint32_t(10 * y + x)) << x << "," << y;
}

// 4 bits within one row: the pixels of "123456789abc", moved in both nibble phases and both
// directions.
TEST(CContextDescriptorCopyArea, FourBitSpanOverlappingItsOwnRow) {
    struct Case {
        int x, w, toX;
        const char* expected;
    };
    // In the first case pixels 1..6, "234567", go to columns 3..8, giving "123" + "234567" +
    // "abc". Moving right, a plain forward copy would read pixels it had already replaced. The end
    // nibbles share their bytes with pixels that must stay.
    const Case cases[] = {
        {1, 6, 3, "123234567abc"},  // right, same phase, odd start
        {0, 6, 2, "121234569abc"},  // right, same phase, even start
        {1, 5, 3, "123234569abc"},  // right, odd start, odd length
        {3, 6, 1, "145678989abc"},  // left, same phase
        {1, 6, 2, "122345679abc"},  // right, other phase
    };
    for (const Case& c : cases) {
        const std::string start = "123456789abc";
        CContextDescriptor d;
        Make(d, 4, int(start.size()), 1);
        for (size_t i = 0; i < start.size(); ++i)
            d.PutDirectPixel(int(i), 0, uint32_t(std::stoi(start.substr(i, 1), nullptr, 16)));
        d.CopyArea(c.x, 0, c.w, 1, c.toX, 0);
        std::string got;
        for (int i = 0; i < d.GetWidth(); ++i) got += "0123456789abcdef"[d.GetDirectPixel(i, 0) & 0xF];
        EXPECT_EQ(got, c.expected) << "from " << c.x << " width " << c.w << " to " << c.toX;
    }
}

TEST(CContextDescriptorCopyArea, OtherFormatConvertsTheSourceOnceAndLogs) {
    LogCapture log;
    CContextDescriptor source, target;
    Make(source, 24, 4, 2);
    Make(target, 16, 4, 2);
    source.PutPixel(1, 1, 0xFF8008);
    source.CopyArea(0, 0, 4, 2, 0, 0, &target);
    EXPECT_EQ(target.GetDirectPixel(1, 1), 0xFC01u);
    EXPECT_EQ(source.GetDepth(), 16);
    EXPECT_EQ(source.GetFormat(), FMT_R5G6B5);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "CContextDescriptor::CopyArea  Format not matching  (5 != 4)\n");
    char converted[80];
    std::snprintf(converted, sizeof converted, "CopyArea - %x (4,2) Converted To 16!\n",
                  unsigned(reinterpret_cast<uintptr_t>(&source)));
    EXPECT_EQ(log.Lines()[1], converted);
    log.Lines().clear();
    source.CopyArea(0, 0, 4, 2, 0, 0, &target);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CContextDescriptorCopyArea, FailedConversionStops) {
    LogCapture log;
    CContextDescriptor source, target;
    Make(source, 16, 4, 2);
    Make(target, 24, 4, 2);
    source.PutDirectPixel(0, 0, 0xFFFF);
    source.CopyArea(0, 0, 4, 2, 0, 0, &target);  // 16 to 24 bits has no conversion
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
    EXPECT_EQ(source.GetDepth(), 16);
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[3], "CopyArea: ConvertSelfTo failed\n");
}

// One pixel pair per depth: destination, source and the expected result.
struct BlendCase {
    int depth;
    uint32_t destination, source, alpha, expected;
};

TEST(CContextDescriptorBlend, OwnBlendAreaFormula) {
    // The result moves from destination to source by about alpha / 256 and is cut to whole steps.
    // At 24 bits alpha 64 is a quarter: red 0x10 + (0xF0 - 0x10) / 4 = 0x48. At 15 bits alpha 100
    // brings green and blue from 0 to 12 and red from 31 down to 18, packed as 0x498C. Alpha 1 is
    // too little to move any channel of 0x1234.
    const BlendCase cases[] = {
        {15, 0x7C00, 0x03FF, 100, 0x498C},
        {16, 0xF800, 0x07FF, 100, 0x930C},
        {16, 0x1234, 0xFEDC, 1, 0x1234},
        {24, 0x102030, 0xF0E0D0, 64, 0x485058},
        {32, 0xAA102030, 0x55F0E0D0, 64, 0xAA485058},  // the fourth byte stays
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.depth);
        CContextDescriptor source, target;
        Make(source, c.depth, 3, 1);
        Make(target, c.depth, 3, 1);
        source.PutDirectPixel(1, 0, c.source);
        target.PutDirectPixel(1, 0, c.destination);
        source.BlendArea(1, 0, 1, 1, 1, 0, c.alpha, &target);
        EXPECT_EQ(target.GetDirectPixel(1, 0), c.expected);
        EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
        target.PutDirectPixel(2, 0, c.destination);
        // BlendPixel takes a raw pixel value and must agree with BlendArea, so both share one
        // expected value.
        target.BlendPixel(2, 0, c.source, c.alpha);
        EXPECT_EQ(target.GetDirectPixel(2, 0), c.expected);
    }
}

TEST(CContextDescriptorBlend, GenericBlendGoesThroughColours) {
    CContextDescriptor source, target;
    Make(source, 8, 2, 1);
    Make(target, 8, 2, 1);
    for (CContextDescriptor* d : {&source, &target}) {
        d->GetPalette()->SetColor(1, 200, 100, 50);
        d->GetPalette()->SetColor(2, 100, 50, 25);   // black and entry 1 blended at 128
        d->GetPalette()->SetColor(5, 200, 100, 50);  // the same colour as entry 1
    }
    source.PutDirectPixel(0, 0, 1);
    source.PutDirectPixel(1, 0, 1);
    target.PutDirectPixel(1, 0, 5);
    source.BlendArea(0, 0, 2, 1, 0, 0, 128, &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 2u);
    EXPECT_EQ(target.GetDirectPixel(1, 0), 5u);  // equal colours are left as they are
}

TEST(CContextDescriptorBlend, AlphaZeroChangesNothingAndFullAlphaCopies) {
    for (int depth : kDepths) {
        SCOPED_TRACE(depth);
        CContextDescriptor source, blended, copied;
        Make(source, depth, 20, 3);
        Make(blended, depth, 20, 3);
        Make(copied, depth, 20, 3);
        Pattern(source);
        source.BlendArea(0, 0, 20, 3, 0, 0, 0, &blended);
        // Nothing has been copied yet, so this compares with an all-zero buffer and must stay
        // ahead of CopyArea. Comparing memory, not colours, also catches changes in padding bits
        // and swaps between indexes of equal colour.
        EXPECT_EQ(std::memcmp(blended.GetData(), copied.GetData(), size_t(copied.GetPitch() * 3)), 0);
        source.BlendArea(1, 0, 15, 3, 2, 1, 255, &blended);
        source.CopyArea(1, 0, 15, 3, 2, 1, &copied);
        EXPECT_EQ(std::memcmp(blended.GetData(), copied.GetData(), size_t(copied.GetPitch() * 3)), 0);
    }
}

TEST(CContextDescriptorBlend, KeyedBlendArea) {
    struct Case {
        int depth;
        uint32_t key, keyedSource, source, destination, alpha, expected;
    };
    const Case cases[] = {
        {15, 0xFF0000, 0x7C00, 0x03FF, 0x7C00, 100, 0x498C},  // key given as a colour
        {16, 0xFF0000, 0xF800, 0x07FF, 0xF800, 100, 0x930C},
        {16, 0xFF0000, 0xF800, 0x07FF, 0xF800, 255, 0x07FF},
        {24, 0xF0E0D0, 0xF0E0D0, 0xF0E0D1, 0x102030, 8, 0x485058},            // alpha on the 0..32 scale
        {32, 0x00F0E0D0, 0x00F0E0D0, 0x01F0E0D0, 0xAA102030, 8, 0xAA485058},  // key compares the word
        {32, 0x00F0E0D0, 0x00F0E0D0, 0x01F0E0D0, 0xAA102030, 32, 0xAAF0E0D0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " alpha " << c.alpha);
        CContextDescriptor source, target;
        Make(source, c.depth, 2, 1);
        Make(target, c.depth, 2, 1);
        source.PutDirectPixel(0, 0, c.keyedSource);
        source.PutDirectPixel(1, 0, c.source);
        target.PutDirectPixel(0, 0, c.destination);
        target.PutDirectPixel(1, 0, c.destination);
        source.KeyedBlendArea(0, 0, 2, 1, 0, 0, c.alpha, c.key, &target);
        EXPECT_EQ(target.GetDirectPixel(0, 0), c.destination);
        EXPECT_EQ(target.GetDirectPixel(1, 0), c.expected);
    }
}

TEST(CContextDescriptorBlend, AlphaMapBlendArea) {
    struct Case {
        int depth;
        uint32_t destination, source, alpha, map, expected;
    };
    // The factor f acts as alpha * map / 255, cut: 255 and 128 give 128 in either order, while 1
    // and 200 give 0. At 15 bits red goes from 255 to 127, repacked as 15, and green and blue from
    // 0 to 128, repacked as 16, which makes 0x3E10. At 8 bits the pixel values themselves are
    // blended. Copying at f = 255 takes the source's fourth byte too, while blending keeps the
    // target's.
    const Case cases[] = {
        {8, 0x10, 0xF0, 255, 128, 0x80},
        {15, 0x7C00, 0x03FF, 255, 128, 0x3E10},  // widened, blended, repacked by truncation
        {16, 0xF800, 0x07FF, 255, 128, 0x7C10},
        {24, 0x102030, 0xF0E0D0, 255, 128, 0x808080},
        {24, 0x102030, 0xF0E0D0, 128, 255, 0x808080},
        {32, 0xAA102030, 0x55F0E0D0, 255, 128, 0xAA808080},
        {32, 0xAA102030, 0x55F0E0D0, 255, 255, 0x55F0E0D0},  // f = 255 copies
        {24, 0x102030, 0xF0E0D0, 255, 0, 0x102030},          // f = 0 skips
        {24, 0x102030, 0xF0E0D0, 1, 200, 0x102030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " map " << c.map);
        CContextDescriptor source, target, map;
        Make(source, c.depth, 3, 2);
        Make(target, c.depth, 2, 1);
        Make(map, 8, 3, 2);
        source.PutDirectPixel(2, 1, c.source);
        map.PutDirectPixel(2, 1, c.map);  // read at the source coordinates
        target.PutDirectPixel(0, 0, c.destination);
        source.AlphaMapBlendArea(2, 1, 1, 1, 0, 0, c.alpha, map, &target);
        EXPECT_EQ(target.GetDirectPixel(0, 0), c.expected);
    }
}

TEST(CContextDescriptorBlend, ScaledAlphaMapBlendStretchesAndBlends) {
    struct Case {
        int depth;
        uint32_t destination, source, alpha, map, expected;
    };
    // Alpha is on the 0..32 scale here at 15 bits as well: 16 is one half, and half of 31 is cut
    // to 15 in each channel, giving 0x3DEF. A map value of 128 at alpha 32 halves in the same way.
    const Case cases[] = {
        {15, 0x7C00, 0x03FF, 16, 255, 0x3DEF},
        {24, 0x102030, 0xF0E0D0, 32, 255, 0xF0E0D0},
        {24, 0x102030, 0xF0E0D0, 16, 255, 0x808080},
        {24, 0x102030, 0xF0E0D0, 32, 128, 0x808080},
        {32, 0xAA102030, 0x55F0E0D0, 16, 255, 0xAA808080},
        {16, 0xF800, 0x07FF, 32, 255, 0xF800},  // no routine at 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " alpha " << c.alpha << " map " << c.map);
        CContextDescriptor source, target, map;
        Make(source, c.depth, 2, 1);
        Make(target, c.depth, 6, 1);
        Make(map, 8, 2, 1);
        source.PutDirectPixel(0, 0, c.source);  // column 1 stays 0
        map.PutDirectPixel(0, 0, c.map);
        map.PutDirectPixel(1, 0, c.map);
        for (int x = 0; x < 6; ++x) target.PutDirectPixel(x, 0, c.destination);
        // 2 source columns onto 4 target columns from x = 1: columns 1, 2 from source 0, 3, 4 from source 1.
        source.ScaledAlphaMapBlend(2, 1, 1, 0, 4, 1, c.alpha, map, &target);
        EXPECT_EQ(target.GetDirectPixel(0, 0), c.destination);
        EXPECT_EQ(target.GetDirectPixel(1, 0), c.expected);
        EXPECT_EQ(target.GetDirectPixel(2, 0), c.expected);
        EXPECT_EQ(target.GetDirectPixel(5, 0), c.destination);
    }
    // A map of another size does nothing.
    CContextDescriptor source, target, map;
    Make(source, 24, 2, 1);
    Make(target, 24, 4, 1);
    Make(map, 8, 3, 1);
    source.PutDirectPixel(0, 0, 0xFFFFFF);
    map.PutDirectPixel(0, 0, 255);
    source.ScaledAlphaMapBlend(2, 1, 0, 0, 4, 1, 32, map, &target);
    EXPECT_EQ(target.GetDirectPixel(0, 0), 0u);
}

TEST(CContextDescriptorBlend, BlendFillRectIgnoresTheClipButNotTheBuffer) {
    // The source field holds a colour here, not a pixel. 0x00FFFF becomes 0x03FF or 0x07FF, so the
    // results equal those of the BlendArea table. The clip admits just pixel (0, 0), yet (2, 2)
    // and (3, 3) must change, and the rectangle reaches past the 4 × 4 buffer.
    const BlendCase cases[] = {
        {15, 0x7C00, 0x00FFFF, 100, 0x498C},
        {16, 0xF800, 0x00FFFF, 100, 0x930C},
        {24, 0x102030, 0xF0E0D0, 64, 0x102030},  // no routine at 24 bits
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.depth);
        CContextDescriptor d;
        Make(d, c.depth, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) d.PutDirectPixel(x, y, c.destination);
        d.SetClipRect(0, 0, 0, 0);
        d.BlendFillRect(2, 2, 5, 5, c.source, c.alpha);
        EXPECT_EQ(d.GetDirectPixel(3, 3), c.expected);
        EXPECT_EQ(d.GetDirectPixel(2, 2), c.expected);
        EXPECT_EQ(d.GetDirectPixel(1, 2), c.destination);
    }
}

// A page with memory of its own, for attaching.
class TestPage : public CGfxPage {
public:
    TestPage(int width, int height, int depth) {
        // SetupPage comes first because GetPitch is needed to size the memory. The page then
        // points into the vector, so the vector must not be resized while the page or a view of it
        // is in use.
        SetupPage(0, width, height, depth);
        memory.assign(size_t(GetPitch()) * size_t(height), 0);
        bits = memory.data();
    }
    std::vector<uint8_t> memory;
};

TEST(CContextDescriptorAttach, PageWithOrigin) {
    struct Case {
        const char* name;
        int originX, originY;
        int clip[4];  // page clip rectangle
        bool empty;
        int width, height, clipLeft, clipTop, clipRight, clipBottom;
        int64_t offset;  // bytes from the page's first pixel to the view's
    };
    // A 64 × 32 page at 15 or 16 bits: pitch 128, two bytes per pixel.
    const Case cases[] = {
        {"no origin", 0, 0, {4, 5, 50, 20}, false, 64, 32, 4, 5, 50, 20, 0},
        {"origin, whole page", 10, 6, {0, 0, 63, 31}, false, 54, 26, 0, 0, 53, 25, 6 * 128 + 20},
        {"origin inside the clip", 10, 6, {20, 10, 40, 30}, false, 54, 26, 10, 4, 30, 24, 6 * 128 + 20},
        {"origin cuts the clip", 30, 12, {20, 10, 40, 30}, false, 34, 20, 0, 0, 10, 18, 12 * 128 + 60},
        {"negative origin", -4, -2, {0, 0, 63, 31}, false, 68, 34, 4, 2, 67, 33, -2 * 128 - 8},
        {"far left", -700, 0, {0, 0, 63, 31}, true, 0, 0, 0, 0, 0, 0, 0},
        {"far above", 0, -40, {0, 0, 63, 31}, true, 0, 0, 0, 0, 0, 0, 0},
        {"beyond the right edge", 70, 0, {0, 0, 63, 31}, true, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int depth : {15, 16})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at depth " + std::to_string(depth));
            TestPage page(64, 32, depth);
            page.SetClipRect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
            page.SetOrigin(c.originX, c.originY);
            CContextDescriptor d;
            ASSERT_TRUE(d.AttachPage(&page, nullptr));
            EXPECT_FALSE(d.OwnsData());
            EXPECT_EQ(d.GetDepth(), depth);
            EXPECT_EQ(d.GetPitch(), 128);
            EXPECT_EQ(d.IsClipEmpty(), c.empty);
            if (c.empty) continue;
            EXPECT_EQ(d.GetWidth(), c.width);
            EXPECT_EQ(d.GetHeight(), c.height);
            EXPECT_EQ(d.GetClipLeft(), c.clipLeft);
            EXPECT_EQ(d.GetClipTop(), c.clipTop);
            EXPECT_EQ(d.GetClipRight(), c.clipRight);
            EXPECT_EQ(d.GetClipBottom(), c.clipBottom);
            EXPECT_EQ(d.GetData() - page.GetBits(), c.offset);
            // Drawing at the view's clip corners lands on the page at origin + position.
            d.PutPixel(c.clipLeft, c.clipTop, 0xFFFFFF);
            d.PutPixel(c.clipRight, c.clipBottom, 0xFFFFFF);
            const uint32_t white = depth == 15 ? 0x7FFFu : 0xFFFFu;
            EXPECT_EQ(page.GetPixel(c.originX + c.clipLeft, c.originY + c.clipTop), white);
            EXPECT_EQ(page.GetPixel(c.originX + c.clipRight, c.originY + c.clipBottom), white);
        }
}

// Page pixel (0, 0) is view pixel (4, 2) and (15, 7) is (19, 9). The area calls overshoot the view
// on all sides, so every path has to cut to the memory that exists; a negative origin makes view
// coordinate 0 the wrong lower limit.
TEST(CContextDescriptorAttach, NegativeOriginKeepsDrawingOnThePage) {
    TestPage page(16, 8, 16);
    page.SetOrigin(-4, -2);
    CContextDescriptor d, source;
    ASSERT_TRUE(d.AttachPage(&page, nullptr));
    d.PutDirectPixel(0, 0, 0xFFFF);  // before the page: no memory there
    EXPECT_EQ(d.GetDirectPixel(0, 0), 0u);
    Make(source, 16, 30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) source.PutDirectPixel(x, y, 0x1111);
    source.CopyArea(0, 0, 30, 30, 0, 0, &d);
    source.BlendArea(0, 0, 30, 30, 0, 0, 128, &d);
    d.BlendFillRect(-10, -10, 40, 40, 0xFFFFFF, 10);
    EXPECT_NE(page.GetPixel(0, 0), 0u);
    EXPECT_NE(page.GetPixel(15, 7), 0u);
    EXPECT_FALSE(d.ConvertSelfTo(FMT_R5G5B5));
}

TEST(CContextDescriptorAttach, PalettePageTakesACopyOfThePalette) {
    TestPage page(16, 4, 8);
    CPalette palette;
    palette.SetColor(3, 10, 20, 30);
    CContextDescriptor d;
    ASSERT_TRUE(d.AttachPage(&page, &palette));
    ASSERT_NE(d.GetPalette(), nullptr);
    EXPECT_NE(d.GetPalette(), &palette);
    // 0x0A141E is (10, 20, 30), the exact colour of entry 3, so the index 3 must arrive in the
    // page's memory.
    d.PutPixel(2, 1, 0x0A141E);
    EXPECT_EQ(page.GetPixel(2, 1), 3u);
}

TEST(CContextDescriptorAttach, ImageViewAndItsKey) {
    // The last argument is the key as a raw pixel. The descriptor reports it as a colour: 0xF800
    // becomes 0xFF0000 here, and index 3 of the 8-bit image below becomes its palette colour
    // 0x010203. Attaching again refreshes the key, so a list set after the first attachment has no
    // effect until then.
    CImage image(5, 3, 16, 0, 0xF800);
    CContextDescriptor d;
    ASSERT_TRUE(d.AttachImage(&image, nullptr));
    EXPECT_EQ(d.GetFormat(), FMT_R5G6B5);
    EXPECT_EQ(d.GetPitch(), 10);
    EXPECT_EQ(d.GetClipRight(), 4);
    EXPECT_EQ(d.GetClipBottom(), 2);
    EXPECT_EQ(d.GetColourKey(), 0u);  // without a CompressList the key is not taken
    d.PutPixel(4, 2, 0xFFFFFF);
    EXPECT_EQ(image.GetPixel(4, 2), 0xFFFFu);

    const uint8_t list[] = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    image.SetCompressList(list, sizeof list);
    ASSERT_TRUE(d.AttachImage(&image, nullptr));
    EXPECT_EQ(d.GetColourKey(), 0xFF0000u);

    CImage indexed(4, 2, 8, 0, 3);
    indexed.SetCompressList(list, 6);
    CPalette palette;
    palette.SetColor(3, 1, 2, 3);
    ASSERT_TRUE(d.AttachImage(&indexed, &palette));
    EXPECT_EQ(d.GetColourKey(), 0x010203u);
    EXPECT_NE(d.GetPalette(), &palette);
}

}  // namespace
