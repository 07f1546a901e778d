/*
 * Writes small images and pages as PNG files, reads them back as RGB bytes and compares the
 * colours. Images cover the whole-byte depths, and pages with a palette cover 1, 4 and 8 bits.
 * Tests that need a written file are skipped when the build cannot write PNG. The last test checks
 * that a bad path or an empty image makes the call fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/CImage.h"
#include "graphics/PngExport.h"
#include "platform/Png.h"

namespace {
std::string TempPath(const std::string& name) { return std::string(VELKOR_BINARY_DIR) + "/" + name; }

// Returns three bytes per pixel, row by row. The file is deleted after reading, so a later run
// cannot pick up an old result. A failed read marks the test as failed but does not stop it, which
// is why callers assert the sizes next.
std::vector<uint8_t> ReadBack(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(plat::ReadPngRgb(path.c_str(), width, height, rgb)) << path;
    std::remove(path.c_str());
    return rgb;
}
}  // namespace

TEST(PngExport, EveryDepthGivesTheSameColours) {
    if (!plat::PngAvailable()) GTEST_SKIP() << "this build has no PNG library";
    // One white, one mid-grey and one black pixel, written in each depth's own way.
    struct Case {
        int depth;
        uint32_t white, grey, black;
        uint8_t greyLevel;
    } cases[] = {
        {15, 0x7FFF, 0x4210, 0, 131},
        {16, 0xFFFF, 0x8410, 0, 131},  // widened 16 * 255 / 31; green 32 * 255 / 63 =
                                       // 129
        {24, 0xFFFFFF, 0x838383, 0, 131},
        {32, 0xFFFFFF, 0x838383, 0, 131},
        {8, 255, 131, 0, 131},
    };
    for (const Case& c : cases) {
        CImage image(3, 1, c.depth);
        image.SetPixel(0, 0, c.white);
        image.SetPixel(1, 0, c.grey);
        image.SetPixel(2, 0, c.black);
        std::string path = TempPath("export_" + std::to_string(c.depth) + ".png");
        // No palette is passed, so the 8-bit image is exported as grey levels: index 131 becomes
        // (131, 131, 131).
        ASSERT_TRUE(SaveImagePng(image, nullptr, path.c_str()));
        int width = 0, height = 0;
        std::vector<uint8_t> rgb = ReadBack(path, width, height);
        ASSERT_EQ(width, 3);
        ASSERT_EQ(height, 1);
        // At depth 16 green has six bits, so mid-grey comes out slightly off neutral, as (131,
        // 129, 131).
        uint8_t greenOfGrey = c.depth == 16 ? 129 : c.greyLevel;
        EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 255, 255, c.greyLevel, greenOfGrey, c.greyLevel, 0, 0, 0}))
            << c.depth;
    }
}

TEST(PngExport, PalettePagesUseTheirPalette) {
    if (!plat::PngAvailable()) GTEST_SKIP() << "this build has no PNG library";
    for (int depth : {1, 4, 8}) {
        MemoryPage page(10, 2, depth);
        page.palette.SetColor(1, 200, 10, 20);
        // The last pixel of the picture. At depth 1 a row of 10 pixels takes two bytes, so column
        // 9 also checks that the export goes on into the second byte.
        page.PutPixel(9, 1, 1);
        std::string path = TempPath("page_" + std::to_string(depth) + ".png");
        ASSERT_TRUE(SavePagePng(page, path.c_str())) << depth;
        int width = 0, height = 0;
        std::vector<uint8_t> rgb = ReadBack(path, width, height);
        ASSERT_EQ(width, 10);
        // 10 x 2 pixels of three bytes; the size is asserted before the last three bytes are taken
        // from the end.
        ASSERT_EQ(rgb.size(), 60u);
        EXPECT_EQ(std::vector<uint8_t>(rgb.end() - 3, rgb.end()), (std::vector<uint8_t>{200, 10, 20})) << depth;
        EXPECT_EQ(rgb[0], 0) << depth;
    }
}

TEST(PngExport, UnwritablePathsAreReported) {
    LogCapture log;
    MemoryPage page(2, 2, 16);
    EXPECT_FALSE(SavePagePng(page, "/nonexistent-folder/page.png"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Could'nt write /nonexistent-folder/page.png"), std::string::npos);
    CImage empty;
    // Other tests write to this same folder, so here the failure comes from the image having no
    // pixels, not from the path.
    EXPECT_FALSE(SaveImagePng(empty, nullptr, TempPath("empty.png").c_str()));
}
