/*
 * Checks CImage from creation and copying through pixel access, cutting parts, grabbing from a
 * page and changing depth. Many tests walk a table of cases: each case builds an image, performs
 * one operation and compares pixels, sizes, key and list with values worked out by hand. Where a
 * refusal should be reported, a LogCapture created before the call collects the lines, so the
 * message is checked along with the result. Pixels are mostly read through GetPixel, but the byte
 * order is checked in the raw memory as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsTestSupport.h"
#include "graphics/CImage.h"

// Rows of packed depths are rounded up to whole bytes: 9 pixels of 1 bit need 2 bytes, and 3
// pixels of 4 bits need 2. There is no further padding, so 5 pixels of 24 bits take 15 bytes, not
// 16. Depth 15 is stored in two bytes per pixel like depth 16.
TEST(CImage, CreateSizesAndZeroFills) {
    struct Case {
        int width, height, depth;
        uint32_t lineBytes;
    } cases[] = {{9, 2, 1, 2},   {3, 2, 4, 2},   {4, 2, 4, 2},   {5, 2, 8, 5},
                 {5, 2, 15, 10}, {5, 2, 16, 10}, {5, 2, 24, 15}, {5, 2, 32, 20}};
    for (const Case& c : cases) {
        CImage image(c.width, c.height, c.depth, 7, 0x1234);
        EXPECT_EQ(image.LineBytes(), c.lineBytes) << c.width << "@" << c.depth;
        EXPECT_EQ(image.DataSize(), size_t(c.lineBytes) * c.height);
        for (size_t i = 0; i < image.DataSize(); ++i) ASSERT_EQ(image.GetData()[i], 0);
        EXPECT_EQ(image.GetUserValue(), 7u);
        EXPECT_EQ(image.GetColourKey(), 0x1234u);
    }
}

// The copy constructor, the constructor from a pointer and assignment must all give the same deep
// copy, including key, user value and compress list.
TEST(CImage, CopiesOwnTheirPixelsAndList) {
    CImage source(4, 2, 16, 5, 0xF81F);
    source.SetPixel(1, 1, 0xBEEF);
    const uint8_t list[] = {1, 0, 0x04, 1, 0, 0x84};
    source.SetCompressList(list, sizeof list);

    CImage byReference(source);
    CImage byPointer(&source);
    CImage assigned;
    assigned = source;
    for (const CImage* copy : {&byReference, &byPointer, &assigned}) {
        EXPECT_EQ(copy->GetPixel(1, 1), 0xBEEFu);
        EXPECT_EQ(copy->GetUserValue(), 5u);
        EXPECT_EQ(copy->GetColourKey(), 0xF81Fu);
        // The size is asserted before the list is read, because index 5 is valid only if all six
        // bytes were copied.
        ASSERT_EQ(copy->GetCompressListSize(), sizeof list);
        EXPECT_NE(copy->GetCompressList(), source.GetCompressList());
        EXPECT_EQ(copy->GetCompressList()[5], 0x84);
    }
    // Had the copy shared its pixels with the source, it would now read 0 instead of 0xBEEF.
    source.SetPixel(1, 1, 0);
    EXPECT_EQ(byReference.GetPixel(1, 1), 0xBEEFu);

    CImage& same = assigned;
    // An assignment that freed its old pixels before reading the source would lose them here,
    // since both are the same object.
    assigned = same;  // self-assignment keeps the image
    EXPECT_EQ(assigned.GetPixel(1, 1), 0xBEEFu);

    CImage zeroList(2, 2, 8);
    zeroList.SetCompressList(list, 0);
    CImage copy(zeroList);
    EXPECT_EQ(copy.GetCompressList(), nullptr) << "a list of size 0 is not copied";
}

TEST(CImage, CopyOfAnEmptyImageIsLogged) {
    LogCapture log;
    CImage empty;
    CImage copy(empty);
    // The copy has a non-null data pointer although its source had no pixels, so a null test on
    // GetData() does not recognise such a copy. The single log line is what reports the case.
    EXPECT_EQ(copy.GetData() != nullptr, true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Fehler: CImage::CImage( const CImage& image ): image.GetData()==NULL!\n");
}

// Reset drops pixels, sizes, depth and user value but leaves the colour key, so an image that is
// used again still carries the key of its earlier content.
TEST(CImage, ResetKeepsTheKey) {
    CImage image(3, 3, 8, 9, 42);
    image.Reset();
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetDepth(), 0);
    EXPECT_EQ(image.GetUserValue(), 0u);
    EXPECT_EQ(image.GetColourKey(), 42u);
}

TEST(CImage, PixelsInEveryWholeByteDepth) {
    // The length of bytes doubles as the bytes per pixel of the case. Values wider than the depth
    // lose their high bits: 0x1234 written at depth 8 reads back as 0x34, and 24 bits drop the top
    // 0xFF.
    struct Case {
        int depth;
        uint32_t written, read;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {8, 0x1234, 0x34, {0x34}},
        {15, 0x12345678, 0x5678, {0x78, 0x56}},
        {16, 0xABCD, 0xABCD, {0xCD, 0xAB}},
        {24, 0xFF123456, 0x123456, {0x56, 0x34, 0x12}},
        {32, 0x89ABCDEF, 0x89ABCDEF, {0xEF, 0xCD, 0xAB, 0x89}},
    };
    for (const Case& c : cases) {
        CImage image(3, 2, c.depth);
        image.SetPixel(2, 1, c.written);
        EXPECT_EQ(image.GetPixel(2, 1), c.read) << c.depth;
        // Pixel (2, 1) starts one row plus two pixels into the data. At depth 24 that is 9 + 6 =
        // 15, the last three of 18 bytes, and they hold the value with its low byte first.
        const uint8_t* at = image.GetData() + image.LineBytes() + 2 * c.bytes.size();
        EXPECT_EQ(std::vector<uint8_t>(at, at + c.bytes.size()), c.bytes) << c.depth;
        image.SetPixel(uint32_t(-1), 0, 7);  // negative coordinates are far outside
        // Column 3 is the first one outside. Without a range check this write would land on pixel
        // (0, 1), as rows follow each other without a gap.
        image.SetPixel(3, 0, 7);
        EXPECT_EQ(image.GetPixel(uint32_t(-1), 0), 0u);
        EXPECT_EQ(image.GetPixel(0, 2), 0u);
    }
    LogCapture log;
    // An image of 4 bits can be created but not accessed by pixel: reading gives 0, writing does
    // nothing visible to the caller, and each call logs one line.
    CImage packed(8, 1, 4);
    EXPECT_EQ(packed.GetPixel(1, 0), 0u);
    packed.SetPixel(1, 0, 3);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "Fehler: Image.GetPixel Unsupported Format 4.\n");
    EXPECT_EQ(log.Lines()[1], "Fehler: Image.GetPixel Unsupported Format 4.\n");
}

// A part keeps the size that was asked for; the area beyond the sheet stays 0. Asking for 8 x 3 at
// column 8 of a sheet 10 wide gives an 8 x 3 image with two filled columns. Null comes back only
// when the start lies outside the sheet.
TEST(CImage, GetSubImageClipsAtTheEdges) {
    CImage sheet(10, 6, 16, 0, 0x7FFF);
    // Each sheet pixel gets its own value above 0, for example 510 at (9, 5). A wrong offset
    // therefore shows, and 0 can only mean that nothing was copied.
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 10; ++x) sheet.SetPixel(x, y, 100 * y + x + 1);
    struct Case {
        int x, y, w, h;
        bool made;
        int copiedWidth, copiedHeight;
    } cases[] = {
        {0, 0, 8, 6, true, 8, 6},   {8, 0, 8, 3, true, 2, 3},  {2, 4, 3, 5, true, 3, 2},   {9, 5, 1, 1, true, 1, 1},
        {10, 0, 2, 2, false, 0, 0}, {0, 6, 2, 2, false, 0, 0}, {-1, 0, 2, 2, false, 0, 0},  // -1 is 65535 as an
                                                                                            // unsigned 16-bit position
    };
    for (const Case& c : cases) {
        // The caller owns the returned part, hence the unique_ptr.
        std::unique_ptr<CImage> part(sheet.GetSubImage(c.x, c.y, c.w, c.h));
        ASSERT_EQ(part != nullptr, c.made) << c.x << "," << c.y;
        if (!part) continue;
        EXPECT_EQ(part->GetWidth(), c.w);
        EXPECT_EQ(part->GetHeight(), c.h);
        EXPECT_EQ(part->GetDepth(), 16);
        EXPECT_EQ(part->GetColourKey(), 0u) << "the key is not carried over";
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // For the case {2, 4, 3, 5}, part pixel (1, 1) comes from sheet pixel (3, 5) and
                // must be 100 * 5 + 2 + 1 + 1 = 504. Part row 2 would be sheet row 6, which does
                // not exist, so 0 is expected there.
                uint32_t expected = (x < c.copiedWidth && y < c.copiedHeight) ? 100 * (c.y + y) + c.x + x + 1 : 0;
                ASSERT_EQ(part->GetPixel(x, y), expected) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
    CImage empty;
    EXPECT_EQ(empty.GetSubImage(0, 0, 1, 1), nullptr);
}

// Sizes are 16-bit fields: a larger part cannot be made, and must not be cut into a small one.
TEST(CImage, GetSubImageRefusesPartsLargerThanAnImageCanBe) {
    LogCapture log;
    CImage sheet(10, 6, 16, 0, 0);
    // Cut to 16 bits, 65540 would become 4 and 70000 would become 4464, and the caller would get a
    // small image with no sign of the loss.
    EXPECT_EQ(sheet.GetSubImage(0, 0, 65536 + 4, 2), nullptr);
    EXPECT_EQ(sheet.GetSubImage(0, 0, 2, 70000), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    // A result of 0 from rfind with start 0 means the line begins with this text; the rest of the
    // message is left open.
    EXPECT_EQ(log.Lines()[0].rfind("Fehler: Image.GetSubImage 65540 x 2 ", 0), 0u) << log.Lines()[0];
    // 65535 is the largest width a 16-bit field holds, and it is allowed although the sheet is
    // only 10 wide. The last column lies far beyond the sheet and reads 0.
    std::unique_ptr<CImage> widest(sheet.GetSubImage(0, 0, 65535, 1));
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->GetWidth(), 65535);
    EXPECT_EQ(widest->GetPixel(65534, 0), 0u);
}

TEST(CImage, GetImageFromAPage) {
    MemoryPage page(6, 4, 16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) page.PutPixel(x, y, 10 * y + x + 1);
    page.SetOrigin(3, 3);  // not applied to grabs

    CImage image(3, 3, 16);
    // Image column 0 falls on page column -1 and image row 2 on page row 4, both outside the 6 x 4
    // page. Image pixel (1, 0) takes page pixel (0, 2), which is 10 * 2 + 0 + 1 = 21.
    ASSERT_EQ(image.GetImage(&page, -1, 2), 1);
    // Columns and rows outside the page stay as they were (0).
    uint32_t expected[3][3] = {{0, 21, 22}, {0, 31, 32}, {0, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.GetPixel(x, y), expected[y][x]) << x << "," << y;

    // Column 6 is the first one right of the page. A grab 3 wide at -3 ends at column -1, so
    // neither position overlaps and both return 0.
    EXPECT_EQ(image.GetImage(&page, 6, 0), 0) << "wholly outside";
    EXPECT_EQ(image.GetImage(&page, -3, 0), 0) << "wholly outside";
    EXPECT_EQ(image.GetImage(nullptr, 0, 0), 0);

    MemoryPage locking(6, 4, 16, CGfxPage::kFormatFullscreen565);
    ASSERT_EQ(image.GetImage(&locking, 0, 0), 1);
    // The grab has to pair one LockForDraw with one ReleaseAfterDraw; a missing release would
    // leave a real full-screen page locked.
    EXPECT_EQ(locking.locks, 1);
    EXPECT_EQ(locking.releases, 1);
}

// Depths 15 and 16 both use two bytes per pixel, so the grab is accepted and the image takes over
// the page's depth. A 32-bit image has another pixel size and is refused with a log line.
TEST(CImage, GetImageRelabels16BitLayoutsAndRefusesOtherDepths) {
    MemoryPage page15(4, 4, 15);
    CImage image(2, 2, 16);
    EXPECT_EQ(image.GetImage(&page15, 0, 0), 1);
    EXPECT_EQ(image.GetDepth(), 15);

    LogCapture log;
    CImage deep(2, 2, 32);
    EXPECT_EQ(deep.GetImage(&page15, 0, 0), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "CImage::GetImage Depth 32 is not equal to actual screen.\n");
}

TEST(CImage, ConvertPairsAndTheirKeys) {
    CPalette palette;
    palette.SetColor(1, 255, 255, 255);
    // 8 is the lowest level that survives in a five-bit channel. Green 4 survives in six bits but
    // not in five, which makes this entry 0x0401 at depth 15 and 0x0821 at depth 16.
    palette.SetColor(2, 8, 4, 8);
    palette.SetColor(3, 0x12, 0x34, 0x56);
    struct Case {
        int from, to;
        uint32_t pixel, converted;
        uint32_t key, convertedKey;
    } cases[] = {
        {8, 15, 1, 0x7FFF, 2, 0x0401},
        {8, 16, 1, 0xFFFF, 2, 0x0821},
        {8, 24, 3, 0x123456, 1, 0xFFFFFF},
        {8, 32, 3, 0x123456, 2, 0x080408},
        {15, 16, 0x03E0, 0x07E0, 0x0020, 0x0040},      // green 31 -> 63, green 1 -> 2
        {15, 24, 0x7FFF, 0xFFFFFF, 0x4210, 0x838383},  // widened c * 255 / 31; key along
        {15, 32, 0x4210, 0x838383, 0x7C00, 0xFF0000},
        {16, 15, 0x07E0, 0x03E0, 0x0821, 0x0401},
        {16, 24, 0xFFFF, 0xF8FCF8, 0xF800, 0xF80000},  // shifts without scaling
        {24, 15, 0x080408, 0x0401, 0xFFFFFF, 0x7FFF},
        {24, 16, 0x080408, 0x0821, 0xFFFFFF, 0xFFFF},
        {24, 32, 0x123456, 0x123456, 0xABCDEF, 0xABCDEF},
        {32, 15, 0xFF080408, 0x0401, 0x080408, 0x0401},
        {32, 16, 0x00FFFFFF, 0xFFFF, 0x080408, 0x0821},
        {32, 24, 0xFF123456, 0x123456, 0x123456, 0x123456},
    };
    // The key goes through the same conversion as the pixels. For an 8-bit source it is a palette
    // index, so key 2 becomes the colour of entry 2: (8, 4, 8), or 0x080408 at depth 32.
    for (const Case& c : cases) {
        CImage image(3, 2, c.from, 0, c.key);
        image.SetPixel(2, 1, c.pixel);
        const uint8_t list[] = {1, 0, 0, 1, 0, 0};
        image.SetCompressList(list, sizeof list);
        ASSERT_EQ(image.Convert(c.to, &palette), 1) << c.from << "->" << c.to;
        EXPECT_EQ(image.GetDepth(), c.to);
        EXPECT_EQ(image.GetPixel(2, 1), c.converted) << c.from << "->" << c.to;
        EXPECT_EQ(image.GetColourKey(), c.convertedKey) << c.from << "->" << c.to;
        EXPECT_EQ(image.GetCompressListSize(), sizeof list) << "the list survives";
        // The pixel buffer has to follow the new depth: going from 8 to 32 bits, the 3 x 2 image
        // grows from 6 to 24 bytes.
        EXPECT_EQ(image.DataSize(), size_t(3 * 2) * CImage::GetFaktor(c.to));
    }
}

// Convert also returns 0 when the image already has the wanted depth, as in 8 to 8, and then logs
// nothing. A result of 0 therefore means "not converted", not necessarily an error.
TEST(CImage, FailedConvertLeavesTheImageAlone) {
    struct Case {
        int from, to;
        bool withPalette;
        const char* line;
    } cases[] = {
        {8, 8, true, nullptr},
        {8, 16, false, "Fehler: Image.Convert No Palette (8 to 16).\n"},
        {16, 32, true, "Fehler: Image.Convert Baustelle (16 to 32).\n"},
        {15, 8, true, "Fehler: Image.Convert Baustelle (15 to 8).\n"},
        {24, 8, true, "Fehler: Image.Convert Baustelle (24 to 8).\n"},
        {15, 4, true, "Fehler: Image.Convert Unsupported Format 15.\n"},
        {4, 16, true, "Fehler: Image.Convert Unsupported Format 4.\n"},
        {1, 8, true, "Fehler: Image.Convert Unsupported Format 1.\n"},
    };
    CPalette palette;
    for (const Case& c : cases) {
        LogCapture log;
        CImage image(4, 2, c.from, 0, 3);
        // Even at depth 1 this byte exists: each of the two rows takes one byte.
        image.GetData()[1] = 0x5A;
        const uint8_t list[] = {1, 0, 0, 1, 0, 0};
        image.SetCompressList(list, sizeof list);
        const uint8_t* before = image.GetData();
        EXPECT_EQ(image.Convert(c.to, c.withPalette ? &palette : nullptr), 0) << c.from << "->" << c.to;
        EXPECT_EQ(image.GetDepth(), c.from);
        // The address must be the same too, so a failed call may not even exchange the buffer for
        // an equal one; pointers taken before it stay valid.
        EXPECT_EQ(image.GetData(), before);
        EXPECT_EQ(image.GetData()[1], 0x5A);
        EXPECT_EQ(image.GetColourKey(), 3u);
        EXPECT_EQ(image.GetCompressListSize(), sizeof list);
        if (c.line) {
            ASSERT_EQ(log.Lines().size(), 1u) << c.from << "->" << c.to;
            EXPECT_EQ(log.Lines()[0], c.line);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}
