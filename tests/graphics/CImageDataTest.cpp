/*
 * Checks CImageData against fixed pixel values: conversion between formats, the format table,
 * allocation, attached buffers, address lookup and in-place conversion. Most conversion tests
 * follow one path: MakeSource fills a three-pixel row, ConvertInto or ConvertSelfTo runs on it,
 * and Get reads the raw result back. Formats appear both as FMT_ names and as the bare numbers
 * that the log messages print. Messages are part of the contract here, so a LogCapture has to
 * exist before the call whose output is compared.
 */
#include "graphics/CImageData.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/CPalette.h"
#include "support/LogCapture.h"

namespace {

// The fixture colours: A, the key K and white W.
constexpr uint32_t kA = 0xFF8008;
// In 5-bit channels this colour is 1, 2, 3, so it reads 0x0443 in 555. With 6-bit green it is 1,
// 4, 3, which gives 0x0883 in 565. Those two numbers mark the key pixel throughout the tables
// below.
constexpr uint32_t kKey = 0x081018;
constexpr uint32_t kW = 0xFFFFFF;

// Stores the value low byte first in row 0 and drops whatever exceeds the pixel size. Packed
// formats have 0 bytes per pixel, so nothing would be written for them; MakeSource sets their
// bytes directly.
void Put(CImageData& image, int x, uint32_t value) {
    uint8_t* p = image.GetData() + x * image.BytesPerPixel();
    for (int i = 0; i < image.BytesPerPixel(); ++i) p[i] = uint8_t(value >> (8 * i));
}
// Mirror image of Put, for one row of choice. RowAddress answers an outside row with the start of
// the buffer, so a wrong y silently reads row 0 instead of failing.
uint32_t Get(const CImageData& image, int x, int y = 0) {
    const uint8_t* p = image.RowAddress(y) + x * image.BytesPerPixel();
    uint32_t value = 0;
    for (int i = 0; i < image.BytesPerPixel(); ++i) value |= uint32_t(p[i]) << (8 * i);
    return value;
}

// A 3 × 1 source holding A, K and a third pixel in the given format.
void MakeSource(CImageData& image, int format) {
    // A failed ASSERT in a helper returns from the helper only. The calling test carries on with
    // an image that has no pixels.
    ASSERT_TRUE(image.CreateData(3, 1, format));
    switch (format) {
    case FMT_PAL8:
    case FMT_PAL4:
        // Entry 0 stays unset, so a conversion that picks the wrong index for a pixel is likely to
        // show up as a foreign colour.
        image.GetPalette()->SetColor(1, 0xFF, 0x80, 0x08);
        image.GetPalette()->SetColor(2, 0x08, 0x10, 0x18);
        image.GetPalette()->SetColor(3, 0xFF, 0xFF, 0xFF);
        if (format == FMT_PAL8) {
            image.GetData()[0] = 1, image.GetData()[1] = 2, image.GetData()[2] = 3;
        } else {
            // The left pixel sits in the high half of a byte: 0x12, 0x30 reads as indexes 1, 2, 3
            // and one unused half.
            image.GetData()[0] = 0x12, image.GetData()[1] = 0x30;
        }
        break;
    case FMT_PAL1:  // A, K, A
        image.GetPalette()->SetColor(0, 0x08, 0x10, 0x18);
        image.GetPalette()->SetColor(1, 0xFF, 0x80, 0x08);
        // The leftmost pixel is the highest bit. 0xA0 is 1010 0000, so the three pixels are 1, 0,
        // 1.
        image.GetData()[0] = 0xA0;
        break;
    // Bit 15 is the alpha bit. The pixels are A opaque, K opaque (0x0443 with 0x8000) and A again
    // with the bit clear, which gives the conversions a transparent pixel to handle.
    case FMT_A1R5G5B5: Put(image, 0, 0xFE01), Put(image, 1, 0x8443), Put(image, 2, 0x7E01); break;
    case FMT_R5G5B5: Put(image, 0, 0x7E01), Put(image, 1, 0x0443), Put(image, 2, 0x7FFF); break;
    case FMT_R5G6B5: Put(image, 0, 0xFC01), Put(image, 1, 0x0883), Put(image, 2, 0xFFFF); break;
    case FMT_R8G8B8: Put(image, 0, kA), Put(image, 1, kKey), Put(image, 2, kW); break;
    // The spare byte of K is not part of the colour.
    case FMT_X8R8G8B8: Put(image, 0, kA), Put(image, 1, 0xAB081018), Put(image, 2, kW); break;
    // Three different alphas, 0xFF, 0x80 and 0x40, let a test tell whether alpha is kept, replaced
    // or cleared.
    case FMT_A8R8G8B8: Put(image, 0, 0xFFFF8008), Put(image, 1, 0x80081018), Put(image, 2, 0x40FFFFFF); break;
    case FMT_A8: Put(image, 0, 0xFF), Put(image, 1, 0x00), Put(image, 2, 0x40); break;
    }
}

// One conversion with its three expected pixels. The source id must have a case in MakeSource,
// because other formats would leave the source as CreateData made it.
struct ConversionCase {
    int from, to;
    bool useKey;
    std::array<uint32_t, 3> expected;  // raw target pixels; the target starts filled with 0xEE bytes
};

// Every pair of the conversion table; the key is K wherever useKey is set.
const ConversionCase kConversions[] = {
    {1, 2, false, {0xFE01, 0x8443, 0xFFFF}},
    {1, 2, true, {0xFE01, 0x0443, 0xFFFF}},  // key colour kept, bit 15 clear
    {1, 3, true, {0x7E01, 0x0443, 0x7FFF}},
    {1, 4, false, {0xFC01, 0x0883, 0xFFFF}},
    {1, 5, false, {0xFF8008, 0x081018, 0xFFFFFF}},
    {1, 6, false, {0xEEFF8008, 0xEE081018, 0xEEFFFFFF}},  // fourth byte untouched
    {1, 7, false, {0xFFFF8008, 0xFF081018, 0xFFFFFFFF}},
    {2, 2, false, {0xFE01, 0x8443, 0x7E01}},  // plain copy
    {2, 2, true, {0xFE01, 0x0000, 0xFE01}},
    {2, 3, false, {0xFE01, 0x0000, 0x7E01}},  // K15 compared even without a key
    {2, 3, true, {0xFE01, 0x0000, 0x7E01}},
    {2, 4, false, {0xFC21, 0x0000, 0x0000}},  // transparent pixels and K15 become 0
    {3, 2, false, {0xFE01, 0x8443, 0xFFFF}},
    {3, 2, true, {0xFE01, 0x0000, 0xFFFF}},
    {3, 3, true, {0x7E01, 0x0000, 0x7FFF}},
    {3, 4, false, {0xFC21, 0x0883, 0xFFFF}},
    {3, 5, false, {0xFF8308, 0x081018, 0xFFFFFF}},
    {3, 6, false, {0xEEFF8308, 0xEE081018, 0xEEFFFFFF}},
    {3, 6, true, {0xFFFF8308, 0x00000000, 0xFFFFFFFF}},
    {3, 7, false, {0xFFFF8308, 0xFF081018, 0xFFFFFFFF}},
    {3, 7, true, {0xFFFF8308, 0x00000000, 0xFFFFFFFF}},
    {3, 9, false, {0xFF80, 0xF011, 0xFFFF}},
    {4, 2, false, {0xFE01, 0x8443, 0xFFFF}},
    {4, 2, true, {0xFE01, 0x0000, 0xFFFF}},
    {4, 3, false, {0x7E01, 0x0443, 0x7FFF}},
    {5, 2, false, {0xFE01, 0x0443, 0xFFFF}},  // K15 compared even without a key
    {5, 3, false, {0x7E01, 0x0443, 0x7FFF}},
    {5, 4, false, {0xFC01, 0x0883, 0xFFFF}},
    {5, 6, false, {0xFFFF8008, 0xFF081018, 0xFFFFFFFF}},
    {5, 7, false, {0xFFFF8008, 0xFF081018, 0xFFFFFFFF}},
    {5, 7, true, {0xFFFF8008, 0x00081018, 0xFFFFFFFF}},
    {6, 2, false, {0xFE01, 0x8443, 0xFFFF}},
    {6, 2, true, {0xFE01, 0x0443, 0xFFFF}},
    {6, 3, false, {0x7E01, 0x0443, 0x7FFF}},
    {6, 4, false, {0xFC01, 0x0883, 0xFFFF}},
    {6, 5, false, {0xFF8008, 0x081018, 0xFFFFFF}},
    {6, 7, false, {0xFFFF8008, 0xFF081018, 0xFFFFFFFF}},
    {6, 7, true, {0xFFFF8008, 0x00081018, 0xFFFFFFFF}},
    {6, 8, false, {0xFF, 0xFF, 0xFF}},
    {6, 8, true, {0xFF, 0x00, 0xFF}},
    {6, 9, false, {0xFF80, 0xF011, 0xFFFF}},
    {6, 9, true, {0xFF80, 0x0011, 0xFFFF}},
    {7, 2, false, {0xFE01, 0x8443, 0xFFFF}},
    {7, 2, true, {0xFE01, 0x0443, 0xFFFF}},
    {7, 3, false, {0x7E01, 0x0443, 0x7FFF}},
    {7, 4, true, {0xFC01, 0x0883, 0xFFFF}},
    {7, 5, false, {0xFF8008, 0x081018, 0xFFFFFF}},
    {7, 7, false, {0xFFFF8008, 0x80081018, 0x40FFFFFF}},
    {7, 7, true, {0xFFFF8008, 0x00081018, 0x40FFFFFF}},
    {7, 8, false, {0xFF, 0x80, 0x40}},
    {7, 8, true, {0xFF, 0x00, 0x40}},
    {7, 9, false, {0xFF80, 0x8011, 0x4FFF}},
    {8, 3, false, {0x7FFF, 0x0000, 0x7FFF}},
    {8, 4, false, {0xF81F, 0x0000, 0xF81F}},
    {8, 7, false, {0xFFFFFFFF, 0x00FFFFFF, 0x40FFFFFF}},
    {8, 8, true, {0xFF, 0x00, 0x40}},
    {11, 1, false, {1, 2, 3}},
    {11, 3, false, {0x7E01, 0x0443, 0x7FFF}},
    {11, 4, false, {0xFC01, 0x0883, 0xFFFF}},
    {11, 5, false, {0xFF8008, 0x081018, 0xFFFFFF}},
    {11, 6, false, {0xFFFF8008, 0xFF081018, 0xFFFFFFFF}},
    {12, 1, false, {1, 0, 1}},
    {12, 3, false, {0x7E01, 0x0443, 0x7E01}},
    {12, 4, true, {0xFC01, 0x0883, 0xFC01}},
    {12, 5, false, {0xFF8008, 0x081018, 0xFF8008}},
    {12, 6, false, {0xFFFF8008, 0xFF081018, 0xFFFF8008}},
};

// Runs each row on fresh buffers. Widening is where the numbers are least obvious: from 555 to
// 565, A's green 16 becomes 33, giving 0xFC21 instead of the 0xFC01 obtained from 24 bits. From
// 555 to 24 bits the same green becomes 16 * 255 / 31 = 131, or 0x83, so A comes back as 0xFF8308.
TEST(CImageDataConvert, EveryPairOfTheTable) {
    for (const ConversionCase& c : kConversions) {
        // The checks share the same source lines for every row, so the trace is what names the
        // failing pair.
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.useKey ? " keyed" : ""));
        CImageData source, target;
        MakeSource(source, c.from);
        ASSERT_TRUE(target.CreateData(3, 1, c.to));
        // The filler exposes bytes that a conversion leaves alone. 1 to 6 keeps 0xEE in the fourth
        // byte, while 5 to 6 writes 0xFF there. One pitch covers the whole target because it has a
        // single row.
        std::memset(target.GetData(), 0xEE, size_t(target.GetPitch()));
        // ASSERT ends the test at the first pair that is refused, so later rows of the table do
        // not run.
        ASSERT_TRUE(source.ConvertInto(&target, c.useKey, kKey));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(target, i), c.expected[size_t(i)]) << "pixel " << i;
    }
}

// The pairs run with the key switched on, and that matters for 5 to 5: it is refused here, yet the
// same format converts without a key in the own-buffer test further down.
TEST(CImageDataConvert, UnlistedPairsFailWithTheirIds) {
    const std::pair<int, int> unlisted[] = {{4, 5}, {9, 3}, {1, 8}, {2, 5}, {5, 5}, {11, 2}, {12, 7}, {3, 1}};
    for (auto [from, to] : unlisted) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        // A capture per pair keeps the expected count at exactly one line per refused conversion.
        LogCapture log;
        CImageData source, target;
        ASSERT_TRUE(source.CreateData(2, 1, from));
        ASSERT_TRUE(target.CreateData(2, 1, to));
        EXPECT_FALSE(source.ConvertInto(&target, true, kKey));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "CImageData::ConvertInto missing conversion code from " + std::to_string(from) +
                                      " to " + std::to_string(to) + "\n");
    }
}

// Both calls must return false and log once each. The second target is a real object that has had
// no CreateData or SetData call, so a non-null pointer alone is not enough.
TEST(CImageDataConvert, NullTargetOrTargetWithoutPixelsIsRefused) {
    LogCapture log;
    CImageData source, empty;
    MakeSource(source, FMT_R5G5B5);
    EXPECT_FALSE(source.ConvertInto(nullptr, false, 0));
    EXPECT_FALSE(source.ConvertInto(&empty, false, 0));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "CImageData::ConvertInto no targetdata\n");
}

// SetData attaches pixels without a palette, and the conversion then treats an index as a grey
// level: 0x40 becomes 0x404040.
TEST(CImageDataConvert, PaletteSourceWithoutPaletteReadsTheGreyRamp) {
    CImageData source, target;
    uint8_t pixels[2] = {0x40, 0xFF};
    // The image keeps a pointer into the local array, so the array has to stay alive through the
    // conversion. Pitch 0 asks for the smallest pitch of the width.
    source.SetData(2, 1, 0, FMT_PAL8, pixels);
    ASSERT_EQ(source.GetPalette(), nullptr);
    ASSERT_TRUE(target.CreateData(2, 1, FMT_R8G8B8));
    ASSERT_TRUE(source.ConvertInto(&target, false, 0));
    EXPECT_EQ(Get(target, 0), 0x404040u);
    EXPECT_EQ(Get(target, 1), 0xFFFFFFu);
}

TEST(CImageDataConvert, RegionIsReadFromItsOffsetAndLandsTopLeft) {
    // 4 × 3 at 16 bits, pixel value = 0x100 × y + x, converted region (1, 1, 2, 2).
    CImageData source, target;
    // The pitch of 12 is larger than the 8 bytes that four pixels need. Stepping through rows by
    // width instead of pitch would give wrong values from row 1 on.
    ASSERT_TRUE(source.CreateData(4, 3, FMT_R5G6B5, 12));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint16_t v = uint16_t(0x100 * y + x);
            std::memcpy(source.RowAddress(y) + 2 * x, &v, 2);
        }
    ASSERT_TRUE(target.CreateData(2, 2, FMT_R5G6B5));
    ASSERT_TRUE(source.ConvertInto(&target, false, 0, 1, 1, 2, 2));  // same format: row copy
    // The first result is source pixel (1, 1), 0x100 * 1 + 1 = 0x101, which shows that both
    // offsets apply to the source and neither to the target.
    EXPECT_EQ(Get(target, 0, 0), 0x101u);
    EXPECT_EQ(Get(target, 1, 0), 0x102u);
    EXPECT_EQ(Get(target, 0, 1), 0x201u);
    EXPECT_EQ(Get(target, 1, 1), 0x202u);
}

TEST(CImageDataConvert, FourBitRegionHonoursItsOffset) {
    // Pixels 1..6 in one row; the region starts at the odd column 1.
    CImageData source, same, wide;
    ASSERT_TRUE(source.CreateData(6, 1, FMT_PAL4));
    const uint8_t row[] = {0x12, 0x34, 0x56};
    std::memcpy(source.GetData(), row, 3);
    ASSERT_TRUE(same.CreateData(3, 1, FMT_PAL4));
    // Starting at column 1 means starting in the low half of a byte, so whole bytes cannot be
    // copied. Pixels 2, 3, 4 have to be repacked into 0x23 and 0x4?.
    ASSERT_TRUE(source.ConvertInto(&same, false, 0, 1, 0, 3, 1));
    EXPECT_EQ(same.GetData()[0], 0x23);
    // Three pixels fill one and a half bytes. The low half of the second byte lies outside the
    // region, so the mask leaves it out of the check.
    EXPECT_EQ(same.GetData()[1] & 0xF0, 0x40);
    ASSERT_TRUE(wide.CreateData(3, 1, FMT_PAL8));
    ASSERT_TRUE(source.ConvertInto(&wide, false, 0, 1, 0, 3, 1));
    EXPECT_EQ(wide.GetData()[0], 2);
    EXPECT_EQ(wide.GetData()[2], 4);
}

// Indexes mean nothing without their colours, so converting 4-bit to 8-bit data has to fill the
// target's palette as well. Entry 200 lies beyond the 16 source colours and must read as black.
TEST(CImageDataConvert, EightBitResultOfAFourBitBufferCarriesItsColours) {
    CImageData source, target;
    MakeSource(source, FMT_PAL4);
    ASSERT_TRUE(target.CreateData(3, 1, FMT_PAL8));
    ASSERT_TRUE(source.ConvertInto(&target, false, 0));
    EXPECT_EQ(target.GetPalette()->GetRgb(1), kA);
    EXPECT_EQ(target.GetPalette()->GetRgb(2), kKey);
    EXPECT_EQ(target.GetPalette()->GetRgb(200), 0u);
}

TEST(CImageDataConvert, RegionIsCutToBothBuffers) {
    CImageData source, target;
    MakeSource(source, FMT_R8G8B8);
    ASSERT_TRUE(target.CreateData(2, 1, FMT_X8R8G8B8));
    // Eight bytes are the two target pixels of four bytes each.
    std::memset(target.GetData(), 0xEE, 8);
    // Asks for 5 pixels from column 1: only 2 exist there, and the target holds 2.
    ASSERT_TRUE(source.ConvertInto(&target, false, 0, 1, 0, 5, 4));
    // The source region starts at column 1, so K comes first. The 0xFF in the top byte proves that
    // the conversion wrote the pixel, since the filler would show 0xEE.
    EXPECT_EQ(Get(target, 0), 0xFF081018u);
    EXPECT_EQ(Get(target, 1), 0xFFFFFFFFu);
}

TEST(CImageDataConvert, RegionFarOutsideConvertsNothing) {
    // Offsets and sizes whose sum lies below the smallest int: the region is empty, it must
    // not wrap around into the whole buffer.
    struct Region {
        int x, y, w, h;
    } regions[] = {{INT32_MIN, 0, -1, 0}, {0, INT32_MIN, 0, -1}, {-2, 0, INT32_MIN, 0}, {0, -2, 0, INT32_MIN}};
    // In 32 bits, INT32_MIN + -1 would wrap to INT32_MAX, an end far to the right that clipping
    // would then cut to the full width. The untouched filler shows that the sum is not taken that
    // way.
    for (const Region& r : regions) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.y << ", " << r.w << ", " << r.h);
        CImageData source, target;
        MakeSource(source, FMT_R8G8B8);
        ASSERT_TRUE(target.CreateData(2, 1, FMT_X8R8G8B8));
        std::memset(target.GetData(), 0xEE, 8);
        // An empty region counts as success. False is reserved for a conversion that cannot be
        // done.
        EXPECT_TRUE(source.ConvertInto(&target, false, 0, r.x, r.y, r.w, r.h));
        EXPECT_EQ(Get(target, 0), 0xEEEEEEEEu);
        EXPECT_EQ(Get(target, 1), 0xEEEEEEEEu);
    }
}

TEST(CImageDataConvert, RegionConvertedIntoItsOwnBufferMovesToTheTopLeft) {
    // One row; the region from column x to the end lands at column 0 of the same buffer, over
    // the bytes it is read from. The rest of the row keeps its bytes.
    struct Case {
        // The offsets start on whole bytes: column 2 at 4 bits and column 8 at 1 bit are both byte
        // 1.
        int format, width, x;
        std::vector<uint8_t> before, after;
    } cases[] = {
        {FMT_R8G8B8, 4, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 9, 10, 11}},
        {FMT_PAL4, 8, 2, {0x01, 0x23, 0x45, 0x67}, {0x23, 0x45, 0x67, 0x67}},
        {FMT_PAL1, 24, 8, {0xA5, 0x3C, 0x0F}, {0x3C, 0x0F, 0x0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CImageData image;
        ASSERT_TRUE(image.CreateData(c.width, 1, c.format));
        std::memcpy(image.GetData(), c.before.data(), c.before.size());
        // Without a width and height the region runs to the end of the row. In the 24-bit case
        // bytes 3..11 move to 0..8, and bytes 9..11 keep their old values. Each byte has to be
        // read before the result overwrites it.
        ASSERT_TRUE(image.ConvertInto(&image, false, 0, c.x, 0));
        EXPECT_EQ(std::vector<uint8_t>(image.GetData(), image.GetData() + c.after.size()), c.after);
    }
}

// Packed rows round up to whole bytes: five 4-bit pixels are 20 bits, so 3 bytes. Format 3 has 15
// bits but takes 2 bytes, so the byte size cannot be had from bits / 8. Format 13 reports a
// minimum pitch of 0.
TEST(CImageDataFormats, TableColumns) {
    struct Row {
        int format, bits, bytes, minPitchOf5, paletteSize;
    };
    const Row rows[] = {
        {1, 8, 1, 5, 256}, {2, 16, 2, 10, 0}, {3, 15, 2, 10, 0}, {4, 16, 2, 10, 0}, {5, 24, 3, 15, 0},
        {6, 32, 4, 20, 0}, {7, 32, 4, 20, 0}, {8, 8, 1, 5, 0},   {9, 16, 2, 10, 0}, {10, 0, 0, 0, 0},
        {11, 4, 0, 3, 16}, {12, 1, 0, 1, 2},  {13, 2, 0, 0, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        EXPECT_EQ(CImageData::BitsPerPixelOf(r.format), r.bits);
        EXPECT_EQ(CImageData::BytesPerPixelOf(r.format), r.bytes);
        EXPECT_EQ(CImageData::MinPitchOf(r.format, 5), r.minPitchOf5);
        EXPECT_EQ(CImageData::PaletteSizeOf(r.format), r.paletteSize);
    }
    // The lookup is not the inverse of BitsPerPixelOf. Several formats share a depth, and 8, 16
    // and 32 lead to 1, 4 and 6. A depth without a format gives 0.
    const std::pair<int, int> depths[] = {{1, 12}, {2, 13}, {4, 11}, {8, 1}, {15, 3},
                                          {16, 4}, {24, 5}, {32, 6}, {7, 0}, {0, 0}};
    for (auto [depth, format] : depths) EXPECT_EQ(CImageData::FormatFromDepth(depth), format) << depth;
}

TEST(CImageDataCreate, AllocatesZeroedRowsAndTheFormatsPalette) {
    CImageData image;
    ASSERT_TRUE(image.CreateData(5, 3, FMT_PAL4));
    EXPECT_EQ(image.GetPitch(), 3);
    EXPECT_EQ(image.GetMinPitch(), 3);
    EXPECT_TRUE(image.OwnsData());
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()->GetSize(), 16u);
    // Nine bytes are three rows at a pitch of 3.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(image.GetData()[i], 0);

    // A second CreateData replaces the first result entirely. The larger pitch is taken as given,
    // the minimum stays 5 * 2 = 10, and the palette goes because this format has none.
    ASSERT_TRUE(image.CreateData(5, 3, FMT_R5G6B5, 16));
    EXPECT_EQ(image.GetPitch(), 16);
    EXPECT_EQ(image.GetMinPitch(), 10);
    EXPECT_EQ(image.GetPalette(), nullptr);
}

TEST(CImageDataCreate, TwoBitDataNeedsAnExplicitPitch) {
    CImageData image;
    // The call succeeds but yields no pixels, because the minimum pitch of this format is 0.
    // Callers therefore cannot take true as proof that GetData is usable.
    ASSERT_TRUE(image.CreateData(8, 2, FMT_PAL2));
    EXPECT_EQ(image.GetData(), nullptr);
    // Eight pixels of 2 bits need 2 bytes, which the caller has to supply as the pitch.
    ASSERT_TRUE(image.CreateData(8, 2, FMT_PAL2, 2));
    ASSERT_NE(image.GetData(), nullptr);
    EXPECT_EQ(image.RowAddress(1) - image.GetData(), 2);
    EXPECT_EQ(image.GetPalette()->GetSize(), 4u);
}

TEST(CImageDataCreate, ImpossibleSizeIsLoggedAsAnError) {
    LogCapture log;
    CImageData image;
    // One row would need 1073741823 * 4 = 4294967292 bytes, already more than an int can hold,
    // before the 16 rows are counted.
    EXPECT_FALSE(image.CreateData(INT32_MAX / 2, 16, FMT_X8R8G8B8));
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(log.Lines()[0].rfind("[Error]ImageData::CreateData new failed to alloc ", 0), 0u);
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_FALSE(image.CreateData(-4, 2, FMT_R8G8B8));
}

TEST(CImageDataSetData, AttachesWithoutOwningAndDefaultsThePitch) {
    // 64 bytes are enough for the larger layout below, two rows at a pitch of 20.
    std::vector<uint8_t> pixels(64, 7);
    {
        CImageData image;
        image.SetData(4, 2, 0, FMT_R8G8B8, pixels.data());
        EXPECT_FALSE(image.OwnsData());
        EXPECT_EQ(image.GetPitch(), 12);
        image.SetData(4, 2, 20, FMT_R8G8B8, pixels.data());
        EXPECT_EQ(image.GetPitch(), 20);
    }  // the destructor must leave the vector's block alone
    EXPECT_EQ(pixels[0], 7);
}

// Coordinates outside the image give the start of the buffer, not null. A caller cannot tell that
// answer from pixel (0, 0) and has to check the range itself if it matters.
TEST(CImageDataAddress, RowsAndPixelsInsideAndOutside) {
    CImageData image;
    ASSERT_TRUE(image.CreateData(10, 4, FMT_R8G8B8, 32));
    // Valid until the next CreateData, so the packed formats below ask for the address again.
    uint8_t* base = image.GetData();
    EXPECT_EQ(image.RowAddress(2), base + 64);
    EXPECT_EQ(image.RowAddress(4), base);
    EXPECT_EQ(image.RowAddress(-1), base);
    EXPECT_EQ(image.PixelAddress(3, 1), base + 32 + 9);
    EXPECT_EQ(image.PixelAddress(10, 0), base);
    EXPECT_EQ(image.PixelAddress(0, 4), base);
    EXPECT_EQ(image.PixelAddress(-1, 0), base);

    ASSERT_TRUE(image.CreateData(20, 2, FMT_PAL1));
    // 20 pixels of 1 bit take a pitch of 3, and pixel 17 lies in byte 17 / 8 = 2. The bit within
    // the byte is not part of the address.
    EXPECT_EQ(image.PixelAddress(17, 1), image.GetData() + 3 + 2);
    ASSERT_TRUE(image.CreateData(20, 2, FMT_PAL4));
    EXPECT_EQ(image.PixelAddress(5, 1), image.GetData() + 10 + 2);
}

TEST(CImageDataConvertSelf, SameFormatWithoutKeyOrWithANonAlphaFormatChangesNothing) {
    CImageData image;
    MakeSource(image, FMT_R5G5B5);
    uint8_t* before = image.GetData();
    EXPECT_TRUE(image.ConvertSelfTo(FMT_R5G5B5));
    // The format has no alpha, so the key causes no work. This differs from ConvertInto, where 3
    // to 3 with the same key turns K into 0x0000.
    EXPECT_TRUE(image.ConvertSelfTo(FMT_R5G5B5, 0, true, kKey));
    // An equal pointer shows that the pixels were not moved to a new buffer.
    EXPECT_EQ(image.GetData(), before);
    EXPECT_EQ(Get(image, 1), 0x0443u);
}

// With an alpha channel the key does have an effect even if the format stays the same. K is stored
// as 0x80081018 and still matches, so alpha takes no part in the comparison; its alpha then
// becomes 0.
TEST(CImageDataConvertSelf, SameAlphaFormatWithKeyRunsTheTable) {
    CImageData image;
    MakeSource(image, FMT_A8R8G8B8);
    EXPECT_TRUE(image.ConvertSelfTo(FMT_A8R8G8B8, 0, true, kKey));
    EXPECT_EQ(Get(image, 1), 0x00081018u);
    EXPECT_EQ(image.GetColourKey(), kKey);
}

TEST(CImageDataConvertSelf, ReplacesPixelsFormatPitchAndKey) {
    CImageData image;
    MakeSource(image, FMT_R8G8B8);
    // The second argument is the new pitch: 8 is kept although three 16-bit pixels need only 6.
    EXPECT_TRUE(image.ConvertSelfTo(FMT_A1R5G5B5, 8, true, kKey));
    EXPECT_EQ(image.GetFormat(), FMT_A1R5G5B5);
    EXPECT_EQ(image.GetPitch(), 8);
    EXPECT_EQ(image.GetMinPitch(), 6);
    EXPECT_TRUE(image.OwnsData());
    EXPECT_EQ(Get(image, 0), 0xFE01u);
    EXPECT_EQ(Get(image, 1), 0x0443u);
    EXPECT_EQ(image.GetColourKey(), kKey);
}

TEST(CImageDataConvertSelf, ARegionBecomesTheWholeBuffer) {
    CImageData image;
    MakeSource(image, FMT_R8G8B8);
    // The last four arguments are x, y, width and height. The image shrinks to the region, so old
    // column 1 becomes column 0, and pitch 0 gives 2 * 2 = 4.
    EXPECT_TRUE(image.ConvertSelfTo(FMT_R5G5B5, 0, false, 0, 1, 0, 2, 1));
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetPitch(), 4);
    EXPECT_EQ(Get(image, 0), 0x0443u);
    EXPECT_EQ(Get(image, 1), 0x7FFFu);
}

TEST(CImageDataConvertSelf, ToThePaletteFormatTakesTheNewPalette) {
    CImageData image;
    MakeSource(image, FMT_PAL1);
    // The pixels stay indexes while the palette grows from 2 to 256 entries, so the colours have
    // to move over with them.
    EXPECT_TRUE(image.ConvertSelfTo(FMT_PAL8));
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()->GetSize(), 256u);
    EXPECT_EQ(image.GetPalette()->GetRgb(1), kA);
    // Now the colours are resolved through the palette taken over in the previous step, after
    // which it is dropped. Pixel 1 has index 0, which holds K.
    EXPECT_TRUE(image.ConvertSelfTo(FMT_R8G8B8));
    EXPECT_EQ(image.GetPalette(), nullptr);
    EXPECT_EQ(Get(image, 1), kKey);
}

// The pair 4 to 5 has no conversion. Pointer, format and pixels must all survive, so the old
// buffer may be given up only after the conversion has succeeded.
TEST(CImageDataConvertSelf, FailureLeavesTheBufferAndLogsTheRequest) {
    LogCapture log;
    CImageData image;
    MakeSource(image, FMT_R5G6B5);
    uint8_t* before = image.GetData();
    EXPECT_FALSE(image.ConvertSelfTo(FMT_R8G8B8, 0, true, 0xABCDEF));
    EXPECT_EQ(image.GetData(), before);
    EXPECT_EQ(image.GetFormat(), FMT_R5G6B5);
    EXPECT_EQ(Get(image, 0), 0xFC01u);
    ASSERT_EQ(log.Lines().size(), 2u);
    // The brackets hold the key switch as a number and the key in lower-case hex. Both line ends
    // belong to a single log entry.
    EXPECT_EQ(log.Lines()[1], "CImageData::ConvertSelfTo Unsupported Conversion 4 to 5 (1,abcdef).\n\n");
}

}  // namespace
