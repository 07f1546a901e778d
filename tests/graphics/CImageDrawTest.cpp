/*
 * Draws small images onto in-memory pages and compares the resulting pixels, covering clipping,
 * mirroring, colour keys, run lists, depth conversion and the alpha and shadow blends. Numbered
 * gives each pixel a value that tells its position, so an expected table shows directly which
 * source pixel landed where. Drawing can change the image itself, since PutImage converts it to
 * the page's depth and keeps the result. Return value and log are checked separately, because some
 * calls that cannot draw as asked still return 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/CImage.h"
#include "graphics/ChannelRules.h"

namespace {

// An image whose pixel (x, y) is 1 + x + 10 * y (low byte for 8 bits).
CImage Numbered(int width, int height, int depth, uint32_t key = 0) {
    CImage image(width, height, depth, 0, key);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixel(x, y, 1 + x + 10 * y);
    return image;
}

// The outer vector holds rows, so expected tables read like the picture. Coordinates are those of
// the page itself: neither the origin nor the clip rectangle shifts or limits what is read.
std::vector<std::vector<uint32_t>> Pixels(const CGfxPage& page, int x, int y, int w, int h) {
    std::vector<std::vector<uint32_t>> rows(h, std::vector<uint32_t>(w));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) rows[row][col] = page.GetPixel(x + col, y + row);
    return rows;
}

}  // namespace

// Clipping happens on the page, and mirroring decides which source columns that removes. At x = -3
// the plain row 1 2 3 4 5 leaves 4 5; mirrored it is 5 4 3 2 1 and leaves 2 1.
TEST(PutImage, ClipsWithAndWithoutMirroring) {
    struct Case {
        const char* what;
        int x, y;
        uint32_t flags;
        // Page rows 0..1, columns 0..3 after drawing a 5 x 2 image.
        std::vector<std::vector<uint32_t>> expected;
    } cases[] = {
        {"left edge drops the first columns", -3, 0, 0, {{4, 5, 0, 0}, {14, 15, 0, 0}}},
        {"mirrored: the last columns go instead",
         -3,
         0,
         PUT_TRANSPARENT | PUT_MIRROR_X,
         {{2, 1, 0, 0}, {12, 11, 0, 0}}},
        {"top edge", 0, -1, 0, {{11, 12, 13, 14}, {0, 0, 0, 0}}},
        {"mirrored top to bottom", 0, -1, PUT_TRANSPARENT | PUT_MIRROR_Y, {{1, 2, 3, 4}, {0, 0, 0, 0}}},
        {"both mirrors", 0, 0, PUT_TRANSPARENT | PUT_MIRROR_X | PUT_MIRROR_Y, {{15, 14, 13, 12}, {5, 4, 3, 2}}},
        {"right edge", 2, 0, 0, {{0, 0, 1, 2}, {0, 0, 11, 12}}},
        {"right edge mirrored", 2, 0, PUT_TRANSPARENT | PUT_MIRROR_X, {{0, 0, 5, 4}, {0, 0, 15, 14}}},
    };
    for (const Case& c : cases) {
        MemoryPage page(4, 2, 16);
        // The key 0xFFFF does not occur among the values 1..15, so the rows that need
        // PUT_TRANSPARENT for mirroring still draw each pixel.
        CImage image = Numbered(5, 2, 16, 0xFFFF);
        EXPECT_EQ(image.PutImage(&page, c.x, c.y, c.flags), 1) << c.what;
        EXPECT_EQ(Pixels(page, 0, 0, 4, 2), c.expected) << c.what;
    }
}

TEST(PutImage, ClipRectOriginAndLocking) {
    MemoryPage page(10, 10, 16, CGfxPage::kFormatFullscreen565);
    page.SetClipRect(2, 2, 5, 5);
    page.SetOrigin(1, 1);
    CImage image = Numbered(3, 3, 16);
    EXPECT_EQ(image.PutImage(&page, 0, 0), 1);  // lands at (1, 1), clipped to (2, 2)
    // Image pixel (0, 0) falls on page (1, 1), outside the clip rectangle. The first one drawn is
    // (1, 1) with the value 12, on page (2, 2).
    EXPECT_EQ(Pixels(page, 1, 1, 4, 4),
              (std::vector<std::vector<uint32_t>>{{0, 0, 0, 0}, {0, 12, 13, 0}, {0, 22, 23, 0}, {0, 0, 0, 0}}));
    // The counters show that each lock taken for drawing is given back.
    EXPECT_EQ(page.locks, 1);
    EXPECT_EQ(page.releases, 1);

    // The origin is added first: x = 5 becomes 6, right of the rectangle, and x = -3 covers
    // columns -2..0, left of it.
    EXPECT_EQ(image.PutImage(&page, 5, 0), 1) << "wholly outside the clip rectangle still returns 1";
    EXPECT_EQ(image.PutImage(&page, -3, 0), 1);
    EXPECT_EQ(page.locks, 1) << "nothing to draw, no lock";
}

TEST(PutImage, PositionsNearTheEndsOfIntDrawNothing) {
    // The position plus the origin or the image's size lies beyond int: far off the page, not
    // wrapped around onto it.
    struct Case {
        int x, y, originX, originY;
    } cases[] = {
        {INT32_MAX - 1, 0, 0, 0}, {0, INT32_MAX - 1, 0, 0}, {INT32_MAX, 0, 3, 0},
        {INT32_MIN, 0, -1, 0},    {0, INT32_MIN, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " + " << c.originX << ", " << c.originY);
        MemoryPage page(4, 4, 16);
        page.SetOrigin(c.originX, c.originY);
        CImage image = Numbered(3, 3, 16);
        // The opaque and the keyed copy are both tried at each position.
        for (uint32_t flags : {0u, uint32_t(PUT_TRANSPARENT)}) EXPECT_EQ(image.PutImage(&page, c.x, c.y, flags), 1);
        // Compares the page's whole memory, so a stray write anywhere in it is noticed.
        EXPECT_EQ(page.memory, std::vector<uint8_t>(page.memory.size(), 0));
    }
}

// Fills the page first, because a skipped pixel can only be recognised by what was there before.
// Pixel (1, 0) has the value 2, the key of each case.
TEST(PutImage, KeyedCopyInEveryDepth) {
    struct Case {
        int depth;
        uint32_t key;    // equal to pixel (1, 0) of the numbered image
        uint32_t other;  // shares the compared bytes' neighbours but differs from the key
    } cases[] = {{8, 2, 0x102}, {15, 2, 0x10002}, {16, 2, 0x10002}, {24, 2, 0x1000002}, {32, 2, 0x1000002}};
    for (const Case& c : cases) {
        MemoryPage page(3, 1, c.depth);
        // The corners are inclusive: columns 0..2 of row 0, three pixels.
        page.FillRect(0, 0, 2, 0, 0x77);
        CImage image = Numbered(3, 1, c.depth, c.key);
        image.PutImage(&page, 0, 0, PUT_TRANSPARENT);
        EXPECT_EQ(page.GetPixel(0, 0), 1u) << c.depth;
        EXPECT_EQ(page.GetPixel(1, 0), 0x77u) << c.depth << ": the key pixel is skipped";
        EXPECT_EQ(page.GetPixel(2, 0), 3u) << c.depth;
        // The key is compared over the depth's width only: high bits beyond it do not matter
        // except for 32 bits, which compares the whole word.
        CImage other = Numbered(3, 1, c.depth, c.other);
        MemoryPage second(3, 1, c.depth);
        other.PutImage(&second, 0, 0, PUT_TRANSPARENT);
        // The second page starts at 0, so 0 means skipped. At 24 bits the key 0x1000002 is
        // compared as 0x000002 and matches; at 32 bits the top byte counts and the pixel is drawn.
        EXPECT_EQ(second.GetPixel(1, 0), c.depth == 32 ? 2u : 0u) << c.depth;
    }
}

// PUT_AUTO decides by whether the image has a run list. Without one the copy is opaque, even
// though the image has a key.
TEST(PutImage, AutoDrawsOpaqueWithoutAListAndThroughTheListWithOne) {
    MemoryPage page(4, 1, 15);
    page.FillRect(0, 0, 3, 0, 0x1111);
    CImage glyph = Numbered(4, 1, 15, 2);
    glyph.PutImage(&page, 0, 0, PUT_AUTO);
    EXPECT_EQ(Pixels(page, 0, 0, 4, 1), (std::vector<std::vector<uint32_t>>{{1, 2, 3, 4}})) << "the key is ignored";

    page.FillRect(0, 0, 3, 0, 0x1111);
    // A row starts with its number of run bytes, low byte first. In a run byte, bit 7 means
    // transparent and the low seven bits are the length.
    const uint8_t list[] = {2, 0, 0x81, 0x03};  // one transparent pixel, then three opaque ones
    glyph.SetCompressList(list, sizeof list);
    glyph.PutImage(&page, 0, 0, PUT_AUTO);
    // Page column 1 receives the value 2, which is the key. The list alone decides what is
    // transparent, and the key is not compared.
    EXPECT_EQ(Pixels(page, 0, 0, 4, 1), (std::vector<std::vector<uint32_t>>{{0x1111, 2, 3, 4}}));

    page.FillRect(0, 0, 3, 0, 0x1111);
    glyph.PutImage(&page, 0, 0, PUT_AUTO | PUT_TRANSPARENT);  // not exactly PUT_AUTO: a keyed copy
    EXPECT_EQ(Pixels(page, 0, 0, 4, 1), (std::vector<std::vector<uint32_t>>{{1, 0x1111, 3, 4}}));
}

// A length of 0 stands for the full width of the image. Clipping on the left has to walk the runs:
// at x = -3 the list 0x02, 0x82, 0x02 loses its opaque run and one transparent pixel, leaving one
// transparent pixel and then 5, 6.
TEST(PutImage, CompressListRuns) {
    struct Case {
        const char* what;
        int imageWidth;
        std::vector<uint8_t> runs;  // one row
        int x;                      // drawing position on an 8-wide page
        std::vector<uint32_t> expected;
    } cases[] = {
        {"0x00 is an opaque run of the full width", 6, {0x00}, 0, {1, 2, 3, 4, 5, 6, 0, 0}},
        {"0x80 is a transparent run of the full width", 6, {0x80}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"mixed runs", 6, {0x02, 0x82, 0x02}, 0, {1, 2, 0, 0, 5, 6, 0, 0}},
        {"left clip eats whole runs and shortens the next", 6, {0x02, 0x82, 0x02}, -3, {0, 5, 6, 0, 0, 0, 0, 0}},
        {"left clip shortens an opaque run", 6, {0x03, 0x83}, -1, {2, 3, 0, 0, 0, 0, 0, 0}},
        {"right clip cuts the run", 6, {0x06}, 4, {0, 0, 0, 0, 1, 2, 3, 4}},
        {"runs past the right edge stop at the edge", 6, {0x03, 0x01, 0x02}, 5, {0, 0, 0, 0, 0, 1, 2, 3}},
        {"a 100-pixel run of 0x00 on a wide image", 100, {0x00}, -96, {97, 98, 99, 100, 0, 0, 0, 0}},
        {"runs longer than the row stop at its end", 6, {0x7F}, 0, {1, 2, 3, 4, 5, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        MemoryPage page(8, 1, 32);
        CImage image(c.imageWidth, 1, 32);
        for (int x = 0; x < c.imageWidth; ++x) image.SetPixel(x, 0, x + 1);
        // Builds the two-byte count in front of the runs. The high byte can stay 0 since the cases
        // have at most three runs.
        std::vector<uint8_t> list = {uint8_t(c.runs.size()), 0};
        list.insert(list.end(), c.runs.begin(), c.runs.end());
        image.SetCompressList(list.data(), uint32_t(list.size()));
        EXPECT_EQ(image.PutImage(&page, c.x, 0, PUT_COMPRESSED), 1);
        EXPECT_EQ(Pixels(page, 0, 0, 8, 1)[0], c.expected) << c.what;
    }
}

TEST(PutImage, CompressListSkipsRowsAndSurvivesShortLists) {
    MemoryPage page(2, 3, 8);
    CImage image = Numbered(2, 3, 8);
    // With y = -1 row 0 is not drawn, but its bytes still have to be stepped over to find row 1.
    // Rows have no index, so each one is reached through the counts before it.
    const uint8_t list[] = {1, 0, 0x80, 1, 0, 0x00, 1, 0, 0x01};  // row 2: only the first pixel
    image.SetCompressList(list, sizeof list);
    image.PutImage(&page, 0, -1, PUT_COMPRESSED);
    EXPECT_EQ(Pixels(page, 0, 0, 2, 2), (std::vector<std::vector<uint32_t>>{{11, 12}, {21, 0}}));

    MemoryPage other(2, 3, 8);
    // Row 1 announces 5 bytes when one is left. Drawing stops there, and the row before it stays
    // drawn.
    const uint8_t cut[] = {1, 0, 0x00, 5, 0, 0x00};  // the second row claims more bytes than remain
    image.SetCompressList(cut, sizeof cut);
    image.PutImage(&other, 0, 0, PUT_COMPRESSED);
    EXPECT_EQ(Pixels(other, 0, 0, 2, 3), (std::vector<std::vector<uint32_t>>{{1, 2}, {0, 0}, {0, 0}}));

    LogCapture log;
    CImage plain = Numbered(2, 2, 8);
    // A missing list is reported in the log and not through the return value, which is still 1.
    EXPECT_EQ(plain.PutImage(&other, 0, 0, PUT_COMPRESSED), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Fehler: Image.PutCompressed No CompressList found.\n");
}

TEST(PutImage, ConvertsToThePageDepthOnce) {
    MemoryPage page(2, 1, 16);
    CImage image(2, 1, 15);
    // Full green in 555. Its 31 must become the 63 of the 6-bit channel, which is 0x07E0.
    image.SetPixel(0, 0, 0x03E0);
    image.PutImage(&page, 0, 0);
    EXPECT_EQ(image.GetDepth(), 16) << "the image stays converted";
    EXPECT_EQ(page.GetPixel(0, 0), 0x07E0u);
    // Written in the image's new 16-bit layout. Read as 555 again, 0x07E0 would be red 1 and green
    // 31 and come out as a different colour, so a second conversion would be visible.
    image.SetPixel(1, 0, 0x07E0);
    image.PutImage(&page, 0, 0);
    EXPECT_EQ(page.GetPixel(1, 0), 0x07E0u) << "no second conversion";

    CImage indexed(1, 1, 8);
    indexed.SetPixel(0, 0, 255);
    MemoryPage page24(1, 1, 24);
    indexed.PutImage(&page24, 0, 0);
    EXPECT_EQ(page24.GetPixel(0, 0), 0xFFFFFFu) << "8-bit images go through the grey ramp";

    LogCapture log;
    MemoryPage page8(2, 2, 8);
    CImage deep(1, 1, 16);
    // Here the return value is 0: the image could not be brought to 8 bits. Two lines follow,
    // first from the conversion and then from PutImage, which finds the depths still unequal.
    EXPECT_EQ(deep.PutImage(&page8, 0, 0), 0);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "Fehler: Image.Convert Baustelle (16 to 8).\n");
    EXPECT_EQ(log.Lines()[1], "Image.PutImage: Depth 16 is not equal to actual screen 8.\n");
    CImage empty;
    EXPECT_EQ(empty.PutImage(&page8, 0, 0), 0);
}

TEST(PutImage, EightBitPageUsesItsPaletteForConversion) {
    MemoryPage page(1, 1, 16);
    page.palette.SetColor(1, 255, 0, 0);  // ignored: only 8-bit pages lend their palette
    CImage image(1, 1, 8);
    image.SetPixel(0, 0, 1);
    image.PutImage(&page, 0, 0);
    // Index 1 is taken as the grey 0x010101. Had the page's palette been used, the pixel would be
    // pure red.
    EXPECT_EQ(page.GetPixel(0, 0), PackRgb16(0x010101));
}

// The alpha is reduced to d = alpha / 8, 0 to 31, and each channel becomes (page * (32 - d) +
// colour * d) / 32. At 24 bits with d = 16, page 0x20 and colour 0xFF give (512 + 4080) / 32 =
// 143, or 0x8F.
TEST(PutImage, AlphaSectorPerDepth) {
    struct Case {
        int depth;
        uint32_t page, colour;
        uint8_t alpha;
        uint32_t expected;
    } cases[] = {
        {15, 0x0000, 0x7FFF, 7, 0x0000},    // alpha up to 7 leaves the page
        {15, 0x0000, 0x7FFF, 8, 0x0000},    // d = 1: 31 / 32 truncates to 0
        {15, 0x0000, 0x7FFF, 128, 0x3DEF},  // d = 16: 15 per channel
        {15, 0x7FFF, 0x0000, 255, 0x0000},  // d = 31: 31 / 32 truncates to 0
        {16, 0x0000, 0xFFFF, 128, 0x7BEF},  // red 15, green 31, blue 15
        {16, 0xF800, 0x07E0, 64, 0xB9E0},   // d = 8: red 31*24/32 = 23, green 63*8/32 = 15
        {24, 0x204060, 0xFFFFFF, 128, 0x8F9FAF}, {32, 0xAA204060, 0xFFFFFF, 128, 0xAA8F9FAF},  // the fourth byte stays
    };
    for (const Case& c : cases) {
        uint8_t dest[4] = {};
        for (int i = 0; i < 4; ++i) dest[i] = uint8_t(c.page >> (8 * i));
        CImage::PutAlphaSector(dest, &c.alpha, 1, c.colour, c.depth);
        // Reads back just the bytes that belong to a pixel of this depth. At 32 bits that includes
        // the fourth byte, which the blend must leave as it was.
        uint32_t bytes = c.depth == 24 ? 3 : c.depth == 32 ? 4 : 2;
        uint32_t result = 0;
        for (uint32_t i = 0; i < bytes; ++i) result |= uint32_t(dest[i]) << (8 * i);
        EXPECT_EQ(result, c.expected) << c.depth << " alpha " << int(c.alpha);
    }
    LogCapture log;
    uint8_t dest = 0, alpha = 255;
    // Depth 8 has no channels to blend, so the call ends in a log line.
    CImage::PutAlphaSector(&dest, &alpha, 1, 0, 8);
    EXPECT_TRUE(log.ContainsPart("Fehler: Image.PutAlphaSector Unsupported Imageformat for Operation."));
}

// Same weights as above, but the colour comes from a source pixel. Since d ends at 31, the highest
// alpha does not reach the full source value: white over black gives 30 in each channel, 0x7BDE.
TEST(PutImage, AlphaMaskSectorPerDepth) {
    struct Case {
        int depth;
        uint16_t source, page;
        uint8_t alpha;
        uint16_t expected;
    } cases[] = {
        {15, 0x7FFF, 0x0000, 0, 0x0000},    // d = 0 keeps the page
        {15, 0x7FFF, 0x0000, 128, 0x3DEF},  // d = 16
        {15, 0x7FFF, 0x0000, 255, 0x7BDE},  // d = 31: 31 * 31 / 32 = 30
        {16, 0xFFFF, 0x0000, 128, 0x7BEF},  // d = 16: red and blue 15, green 63 * 16 / 32 = 31
        {16, 0x07E0, 0x0000, 255, 0x07A0},  // green 63 * 31 / 32 = 61 stays green; nothing reaches blue
        {16, 0x001F, 0x07E0, 255, 0x003E},  // blue 30 over green: green 63 * 1 / 32 = 1
        {16, 0x0000, 0xFFFF, 0, 0xFFFF},    // d = 0 keeps the page
    };
    for (const Case& c : cases) {
        uint8_t dest[2] = {uint8_t(c.page), uint8_t(c.page >> 8)};
        uint8_t source[2] = {uint8_t(c.source), uint8_t(c.source >> 8)};
        // Works on raw rows without clipping, so the caller must pass pointers with room for the
        // given number of pixels.
        CImage::PutAlphaMaskSector(dest, source, &c.alpha, 1, c.depth);
        EXPECT_EQ(uint16_t(dest[0] | dest[1] << 8), c.expected) << c.depth << " alpha " << int(c.alpha);
    }
}

// The map's pixels are used as alpha values, and the colour is the key of the image passed as
// mask. White at alpha 255 means d = 31: red and blue 30, green 63 * 31 / 32 = 61, so 0xF7BE.
TEST(PutImage, AlphaMapIsDrawnInTheMaskKeyColourWithoutConversion) {
    MemoryPage page(3, 1, 16);
    CImage alpha(3, 1, 8);
    alpha.SetPixel(0, 0, 255);
    alpha.SetPixel(1, 0, 128);
    alpha.SetPixel(2, 0, 255);
    // Two opaque runs' worth of pixels in one byte, then one transparent pixel. The last pixel has
    // alpha 255 but must stay undrawn because of its run.
    const uint8_t list[] = {2, 0, 0x02, 0x81};
    alpha.SetCompressList(list, sizeof list);
    CImage colour(1, 1, 16, 0, 0xFFFF);
    EXPECT_EQ(alpha.PutImage(&page, 0, 0, PUT_ALPHA, &colour), 1);
    EXPECT_EQ(alpha.GetDepth(), 8) << "an alpha map keeps its depth";
    EXPECT_EQ(page.GetPixel(0, 0), 0xF7BEu);  // d = 31
    EXPECT_EQ(page.GetPixel(1, 0), 0x7BEFu);  // d = 16
    EXPECT_EQ(page.GetPixel(2, 0), 0u) << "transparent run";

    // Conversion is skipped for exactly PUT_ALPHA. With another flag added, the map is turned into
    // 16-bit colours and its alpha bytes are gone for later draws.
    alpha.PutImage(&page, 0, 0, PUT_ALPHA | PUT_TRANSPARENT, &colour);
    EXPECT_EQ(alpha.GetDepth(), 16) << "any other flags convert first";
}

// The runs come from the mask, not from the image, which has no list. The second pixel has alpha
// 255 and still leaves the page alone, because the mask's run there is transparent.
TEST(PutImage, AlphaMaskBlendsThroughTheMaskRuns) {
    MemoryPage page(2, 1, 15);
    CImage image(2, 1, 15);
    image.SetPixel(0, 0, 0x7FFF);
    image.SetPixel(1, 0, 0x7FFF);
    CImage mask(2, 1, 8);
    mask.SetPixel(0, 0, 128);
    mask.SetPixel(1, 0, 255);
    const uint8_t list[] = {2, 0, 0x01, 0x81};
    mask.SetCompressList(list, sizeof list);
    image.PutImage(&page, 0, 0, PUT_ALPHA_MASK, &mask);
    EXPECT_EQ(page.GetPixel(0, 0), 0x3DEFu);
    EXPECT_EQ(page.GetPixel(1, 0), 0u);

    LogCapture log;
    image.PutImage(&page, 0, 0, PUT_ALPHA_MASK, nullptr);
    CImage noList(2, 1, 8);
    // A mask without a run list cannot be used for this blend and gets a message of its own,
    // distinct from having no mask.
    image.PutImage(&page, 0, 0, PUT_ALPHA_MASK, &noList);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "Fehler: Image.PutCompressedAlphaMask No MaskImage found.\n");
    EXPECT_EQ(log.Lines()[1], "Fehler: Image.PutCompressedAlphaMask No CompressList found.\n");
}

// Halving shifts each channel down by one. At 16 bits green also loses its lowest remaining bit,
// so white becomes 0x7BCF with green 30, not 31. The blend halves both sides before adding: 0xF800
// gives 0x7800, 0x07FF gives 0x03CF, and the sum is 0x7BCF.
TEST(PutImage, ShadowMaskAndHalfBlend) {
    struct Case {
        int depth;
        uint16_t pixel, pageBefore, shadowed, blended;
    } cases[] = {
        {15, 0x7FFF, 0x0000, 0x3DEF, 0x3DEF},
        {15, 0x7C1F, 0x03E0, 0x3C0F, 0x3DEF},
        {16, 0xFFFF, 0x0000, 0x7BCF, 0x7BCF},
        {16, 0xF800, 0x07FF, 0x7800, 0x7BCF},
    };
    for (const Case& c : cases) {
        MemoryPage page(2, 1, c.depth);
        page.FillRect(0, 0, 1, 0, c.pageBefore);
        // The key 0x0001 differs from the pixel values, so the keyed copy skips neither pixel.
        CImage image(2, 1, c.depth, 0, 0x0001);
        image.SetPixel(0, 0, c.pixel);
        image.SetPixel(1, 0, c.pixel);
        CImage mask(2, 1, c.depth, 0, 0x0005);
        mask.SetPixel(0, 0, 0x0005);  // the mask's key: drawn as is
        mask.SetPixel(1, 0, 0x0006);  // anything else: half brightness
        image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_SHADOW_MASK, &mask);
        EXPECT_EQ(page.GetPixel(0, 0), c.pixel) << c.depth;
        EXPECT_EQ(page.GetPixel(1, 0), c.shadowed) << c.depth;

        // The shadow draw has changed the page, and the blend depends on what lies underneath, so
        // the background is restored.
        page.FillRect(0, 0, 1, 0, c.pageBefore);
        image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_HALF_BLEND);
        EXPECT_EQ(page.GetPixel(0, 0), c.blended) << c.depth;
    }
    LogCapture log;
    MemoryPage page(2, 1, 16);
    CImage image(2, 1, 16, 0, 1);
    image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_SHADOW_MASK, nullptr);
    CImage wrongMask(2, 1, 8);
    // Costs two lines: the mask is first converted to the page's depth, which fails for want of a
    // palette, and then its depth does not match.
    image.PutImage(&page, 0, 0, PUT_TRANSPARENT | PUT_SHADOW_MASK, &wrongMask);
    MemoryPage page24(2, 1, 24);
    CImage image24(2, 1, 24);
    // At 24 bits the shadow mask is not carried out at all, and a single status line says so.
    image24.PutImage(&page24, 0, 0, PUT_TRANSPARENT | PUT_SHADOW_MASK, &wrongMask);
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0], "Fehler: Image.PutImage No MaskImage found for Mask Operation.\n");
    EXPECT_EQ(log.Lines()[1], "Fehler: Image.Convert No Palette (8 to 16).\n");
    EXPECT_EQ(log.Lines()[2], "Fehler: Image.PutImage MaskImage depth does not match\n");
    EXPECT_EQ(log.Lines()[3], "Status: Image.PutImage Baustelle.\n");
}

// Pages with several pixels per byte are copied bytewise. Column 8 at 1 bit and column 2 at 4 bits
// are both byte 1 of the page, so these positions need no shifting.
TEST(PutImage, PackedPagesCopyWholeBytes) {
    MemoryPage page1(16, 1, 1);
    CImage image1(16, 1, 1);
    image1.GetData()[0] = 0xA5;
    image1.GetData()[1] = 0x3C;
    image1.PutImage(&page1, 8, 0);
    EXPECT_EQ(page1.memory[1], 0xA5) << "bits are not shifted";

    MemoryPage page4(8, 1, 4);
    CImage image4(4, 1, 4);
    image4.GetData()[0] = 0x12;
    image4.GetData()[1] = 0x34;
    image4.PutImage(&page4, 2, 0);
    EXPECT_EQ(page4.memory[1], 0x12);
    EXPECT_EQ(page4.memory[2], 0x34);

    // An 8-bit alpha map drawn exactly PUT_ALPHA keeps its depth: the bytes start at its own
    // byte of the first visible column, 3 here.
    MemoryPage clipped(8, 1, 4);
    CImage alphaMap(8, 1, 8);
    for (int x = 0; x < 8; ++x) alphaMap.SetPixel(x, 0, 0x10 * x);
    // Three columns are cut off on the left. The source offset follows the map's own depth, one
    // byte per column, so the copy starts at byte 3 with 0x30. The bytes arrive as they are,
    // without being packed to 4 bits.
    EXPECT_EQ(alphaMap.PutImage(&clipped, -3, 0, PUT_ALPHA), 1);
    EXPECT_EQ(clipped.memory[0], 0x30);
    EXPECT_EQ(clipped.memory[1], 0x40);

    // Each of the four draws yields one line that names the depth. image1 and image4 have no run
    // list either, yet the message is about the depth, so that is what stops the call.
    LogCapture log;
    image1.PutImage(&page1, 0, 0, PUT_COMPRESSED);
    image1.PutImage(&page1, 0, 0, PUT_TRANSPARENT);
    image4.PutImage(&page4, 0, 0, PUT_COMPRESSED);
    image4.PutImage(&page4, 0, 0, PUT_TRANSPARENT);
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0], "1-bit-Compressed not supported yet\n");
    EXPECT_EQ(log.Lines()[1], "1-bit transparent not supported yet\n");
    EXPECT_EQ(log.Lines()[2], "4-bit-Compressed not supported yet\n");
    EXPECT_EQ(log.Lines()[3], "4-bit transparent not supported yet\n");
}
