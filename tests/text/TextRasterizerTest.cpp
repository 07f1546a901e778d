/*
 * Renders single characters and checks the bitmaps by size and by ink, not pixel by pixel, since
 * installed typefaces differ between machines. The same parameterized tests run on the installed
 * face and on the built-in one. The tests after them cover how a face is chosen: bad requests, a
 * machine without typefaces, and a headless run against a real window.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/Platform.h"
#include "platform/TextRasterizer.h"
#include "text/NoFontsEnvironment.h"

namespace {

int InkCount(const plat::GlyphBitmap& bitmap) {
    // Ink means at least half coverage, so faint smoothed edges do not count.
    return static_cast<int>(
        std::count_if(bitmap.coverage.begin(), bitmap.coverage.end(), [](uint8_t c) { return c >= 128; }));
}

// Row of the lowest ink pixel, -1 without ink.
int LowestInkRow(const plat::GlyphBitmap& bitmap) {
    // Searches from the bottom row up, so the first hit is the lowest. Rows are stored without
    // padding, which Render checks through the size.
    for (int y = bitmap.height - 1; y >= 0; --y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x] >= 128) return y;
    return -1;
}

struct FaceCase {
    const char* name;
    bool builtin;
};

class Faces : public testing::TestWithParam<FaceCase> {
protected:
    void SetUp() override {
        face = GetParam().builtin ? plat::OpenBuiltinFontFace(12) : plat::OpenFontFace("Arial", 12, true);
        // Skipping in SetUp keeps the test body from running with a null face.
        if (!face) GTEST_SKIP() << "no installed typeface";
    }
    plat::GlyphBitmap Render(uint8_t code) {
        plat::GlyphBitmap bitmap;
        EXPECT_TRUE(face->RenderCharacter(code, bitmap));
        EXPECT_EQ(bitmap.coverage.size(), static_cast<size_t>(bitmap.width) * bitmap.height);
        return bitmap;
    }
    std::unique_ptr<plat::FontFace> face;
};

TEST_P(Faces, EveryCellHasTheFaceHeight) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int code = 1; code < 256; ++code) {
        plat::GlyphBitmap bitmap = Render(static_cast<uint8_t>(code));
        EXPECT_GE(bitmap.height, 12) << code;
        EXPECT_LE(bitmap.height, 14) << code;
        EXPECT_EQ(bitmap.height, Render('A').height) << code;
        EXPECT_GE(bitmap.width, 0) << code;
    }
}

TEST_P(Faces, LettersHaveInkAndSpaceHasNone) {
    // The last three codes are ö, ü and ß in Latin-1.
    for (uint8_t code : {uint8_t('A'), uint8_t('g'), uint8_t(0xF6), uint8_t(0xFC), uint8_t(0xDF)}) {
        plat::GlyphBitmap bitmap = Render(code);
        EXPECT_GT(bitmap.width, 0) << int(code);
        EXPECT_GT(InkCount(bitmap), 0) << int(code);
    }
    plat::GlyphBitmap space = Render(' ');
    // A space needs a width to move the text on, though it draws nothing.
    EXPECT_GT(space.width, 0);
    EXPECT_EQ(InkCount(space), 0);
}

TEST_P(Faces, DescendersReachBelowCapitals) { EXPECT_GT(LowestInkRow(Render('g')), LowestInkRow(Render('A'))); }

INSTANTIATE_TEST_SUITE_P(TextRasterizer, Faces,
                         testing::Values(FaceCase{"Installed", false}, FaceCase{"Builtin", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextRasterizer, InstalledFaceIsProportional) {
    auto face = plat::OpenFontFace("Arial", 12, true);
    if (!face) GTEST_SKIP() << "no installed typeface";
    plat::GlyphBitmap i, w;
    ASSERT_TRUE(face->RenderCharacter('i', i));
    ASSERT_TRUE(face->RenderCharacter('W', w));
    EXPECT_LT(i.width, w.width);
}

TEST(TextRasterizer, RejectsNonsenseRequests) {
    EXPECT_EQ(plat::OpenFontFace(nullptr, 12, false), nullptr);
    EXPECT_EQ(plat::OpenFontFace("Arial", 0, false), nullptr);
}

TEST(TextRasterizer, NoInstalledFaceGivesNull) {
    VELKOR_SKIP_WITHOUT_BARE_FONTS();
    // Has to exist before the face is requested; its destructor restores the environment.
    NoFontsEnvironment noFonts;
    EXPECT_EQ(plat::OpenFontFace("Arial", 12, true), nullptr);
}

// A headless run never looks for installed faces (that would load the font libraries at every
// start); a real window takes the installed face, or the built-in one when there is none.
TEST(TextRasterizer, WindowFaceIsBuiltinHeadlessAndInstalledInAWindow) {
    ASSERT_STREQ(plat::CurrentBackendName(), "headless");
    EXPECT_EQ(plat::OpenWindowFontFace("Arial", 13, false)->Name(), "built-in");
    ASSERT_TRUE(plat::SelectBackend(plat::PlayBackendName()));
    auto installed = plat::OpenFontFace("Arial", 13, false);
    auto windowFace = plat::OpenWindowFontFace("Arial", 13, false);
    // Switched back before the assertions, because a failing ASSERT leaves the test and later ones
    // would run on the wrong backend.
    plat::SelectBackend("headless");
    ASSERT_NE(windowFace, nullptr);
    EXPECT_EQ(windowFace->Name(), installed ? installed->Name() : std::string("built-in"));
}

}  // namespace
