/*
 * Builds fonts from small one-colour glyph images, measures strings with them, and prints onto a
 * CWinGPage whose pixels are then read back. Tables of cases drive the width measurements and the
 * page depths. The later tests take their font from CreateDefaultFont and check its ink, shadow
 * and key pixels, its fit to a depth and palette, and its fallback when no typeface is found.
 * Glyph images are allocated with new and handed to SetGlyph, after which the font owns them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "graphics/CPalette.h"
#include "graphics/CWinGPage.h"
#include "graphics/GraphicsTestSupport.h"
#include "platform/TextRasterizer.h"
#include "text/NoFontsEnvironment.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// A 32-bit image of one colour with key 0.
CImage* Solid(int width, int height, uint32_t colour = kWhite) {
    // The caller owns the image until it is passed to SetGlyph. With key 0, a pixel set to black
    // counts as transparent in keyed drawing.
    auto* image = new CImage(width, height, 32, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image->SetPixel(x, y, colour);
    return image;
}

struct WidthCase {
    const char* name;
    bool fixed;
    std::vector<std::pair<uint8_t, int>> glyphWidths;  // code, width (height 10)
    std::string text;
    int expected;
};

// Widths include a spacing of 1 between counted characters: three fixed cells of 8 give 3 * 8 + 2
// = 26. A fixed font counts characters without a glyph, while a proportional one skips them and
// their spacing, so "a?a" is 5 + 1 + 5 = 11. The codes 0xF6 and 0xFF are negative where char is
// signed and must still find their glyphs.
const std::vector<WidthCase> kWidthCases = {
    {"FixedEmpty", true, {{'a', 8}}, "", 0},
    {"FixedThreeCharacters", true, {{'a', 8}}, "abc", 26},  // every character counts in a fixed font
    {"FixedCellIsWidestGlyph", true, {{'a', 5}, {'b', 8}}, "ab", 17},
    {"ProportionalEmpty", false, {{'a', 5}}, "", 0},
    {"ProportionalSingleHasNoSpacing", false, {{'a', 5}}, "a", 5},
    {"ProportionalSums", false, {{'a', 5}, {'b', 7}}, "ab", 13},
    {"ProportionalSkipsMissing", false, {{'a', 5}}, "a?a", 11},
    {"ProportionalOnlyMissing", false, {{'a', 5}}, "??", 0},
    {"HighCodes", false, {{0xF6, 6}, {0xFF, 4}}, "\xF6\xFF", 11},
};

class TextWidths : public testing::TestWithParam<WidthCase> {};

TEST_P(TextWidths, Measure) {
    const WidthCase& c = GetParam();
    CImageFont font(c.fixed);
    for (auto [code, width] : c.glyphWidths) font.SetGlyph(code, Solid(width, 10));
    EXPECT_EQ(font.TextWidth(c.text.c_str()), c.expected);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(CImageFont, TextWidths, testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CImageFont, ConstructionAndSetFixed) {
    CImageFont font(false);
    EXPECT_FALSE(font.IsFixed());
    EXPECT_EQ(font.GetSpacing(), 1);
    EXPECT_EQ(font.TextWidth(nullptr), 0);
    font.SetGlyph('a', Solid(5, 5));
    font.SetFixed(8, 12);
    EXPECT_TRUE(font.IsFixed());
    EXPECT_EQ(font.GetCellWidth(), 8);
    EXPECT_EQ(font.GetCellHeight(), 12);
    EXPECT_EQ(font.GetGlyph('a').image, nullptr);  // SetFixed drops every glyph
}

TEST(CImageFont, SetGlyphReplacesTheImage) {
    CImageFont font(false);
    font.SetGlyph('a', Solid(5, 5));
    font.SetGlyph('a', Solid(3, 4));  // the first image is freed (the sanitizer build checks)
    EXPECT_EQ(font.TextWidth("a"), 3);
    // A null image clears the code, which then measures like a missing glyph.
    font.SetGlyph('a', nullptr);
    EXPECT_EQ(font.TextWidth("a"), 0);
}

TEST(CImageFont, TextHeightIsTheTallestGlyph) {
    CImageFont font(false);
    font.SetGlyph('a', Solid(3, 7));
    font.SetGlyph('g', Solid(3, 11));
    font.SetGlyph('A', Solid(3, 9));
    // Only glyphs that occur in the text count: 'g' with 11 rows is in the font but doesn't raise
    // "a" above 7.
    EXPECT_EQ(font.TextHeight("a"), 7);
    EXPECT_EQ(font.TextHeight("ag"), 11);
    EXPECT_EQ(font.TextHeight(""), 11);  // measured on "AZÄÖÜyg\"
    EXPECT_EQ(font.TextHeight(nullptr), 0);
}

class PrintTextOnPage : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a page that wasn't created.
    void SetUp() override { ASSERT_TRUE(page.Create(0, 40, 20, 32)); }
    // Masks off the top byte of the 32-bit pixel so that only the colour is compared.
    uint32_t At(int x, int y) const { return page.GetPixel(x, y) & 0xFFFFFF; }
    CWinGPage page;
};

TEST_F(PrintTextOnPage, AutoFlagsKeyGlyphsWithoutAListOnBlack) {
    page.FillRect(0, 0, 39, 19, kRed);
    CImageFont font(false);
    auto* glyph = Solid(3, 2);
    glyph->SetPixel(1, 0, 0);  // a key pixel: the page shows through
    font.SetGlyph('a', glyph);
    // The first glyph covers columns 2 to 4 with its hole at 3, column 5 is spacing, and the
    // second covers 6 to 8 with its hole at 7.
    ASSERT_TRUE(font.PrintText(&page, 2, 5, "aa", PUT_AUTO, nullptr));
    EXPECT_EQ(At(2, 5), kWhite);
    EXPECT_EQ(At(3, 5), kRed);
    EXPECT_EQ(At(4, 6), kWhite);
    EXPECT_EQ(At(5, 5), kRed);    // the spacing column
    EXPECT_EQ(At(6, 5), kWhite);  // second glyph at 2 + 3 + 1
    EXPECT_EQ(At(7, 5), kRed);
}

TEST_F(PrintTextOnPage, OpaqueFlagsDrawTheKey) {
    page.FillRect(0, 0, 39, 19, kRed);
    CImageFont font(false);
    auto* glyph = Solid(3, 2);
    glyph->SetPixel(1, 0, 0);
    font.SetGlyph('a', glyph);
    // Without PUT_AUTO or PUT_TRANSPARENT the key is an ordinary colour, so the black pixel
    // overwrites the red.
    font.PrintText(&page, 0, 0, "a", 0, nullptr);
    EXPECT_EQ(At(1, 0), 0u);
}

TEST_F(PrintTextOnPage, FixedFontAdvancesByCellAndSkipsMissingGlyphs) {
    CImageFont font(true);
    font.SetGlyph('w', Solid(6, 2));
    font.SetGlyph('i', Solid(1, 2));
    // The cell is as wide as 'w', so a step is 6 + 1 and the second 'i' lands at 7; it would be at
    // 14 if '?' took a cell. TextWidth differs here: it counts every character of a fixed font, so
    // the measured width can exceed the printed one.
    font.PrintText(&page, 0, 0, "i?i", 0, nullptr);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(7, 0), kWhite);  // '?' has no image: it neither draws nor advances
    EXPECT_EQ(At(14, 0), 0u);
}

TEST_F(PrintTextOnPage, NullTextIsRefused) {
    CImageFont font(false);
    EXPECT_FALSE(font.PrintText(&page, 0, 0, nullptr, 0, nullptr));
    EXPECT_TRUE(font.PrintText(&page, 0, 0, "", 0, nullptr));
}

TEST_F(PrintTextOnPage, GlyphOffsetsMoveTheImage) {
    CImageFont font(false);
    font.SetGlyph('a', Solid(1, 1));
    // GetGlyph returns a const reference, and casting that away is possible because the font
    // itself isn't const. Printing at (1,1) then puts the pixel at (1 + 3, 1 + 2).
    const_cast<FontGlyph&>(font.GetGlyph('a')).offsetX = 3;
    const_cast<FontGlyph&>(font.GetGlyph('a')).offsetY = 2;
    font.PrintText(&page, 1, 1, "a", 0, nullptr);
    EXPECT_EQ(At(4, 3), kWhite);
    EXPECT_EQ(At(1, 1), 0u);
}

TEST(CImageFontDefault, WhiteInkOverDarkGreyShadowOnBlack) {
    std::unique_ptr<CImageFont> font(CImageFont::CreateDefaultFont(32));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsFixed());
    // Code 0 ends a C string, so printing can't reach it and it needs no image.
    EXPECT_EQ(font->GetGlyph(0).image, nullptr);
    for (int code = 1; code < 256; ++code) {
        const CImage* image = font->GetGlyph(static_cast<uint8_t>(code)).image.get();
        ASSERT_NE(image, nullptr) << code;
        EXPECT_GE(image->GetHeight(), CImageFont::kDefaultHeight) << code;
        EXPECT_EQ(image->GetHeight(), font->TextHeight("")) << code;
        EXPECT_EQ(image->GetColourKey(), 0u);
    }
    const CImage* a = font->GetGlyph('A').image.get();
    int ink = 0, shadow = 0;
    for (int y = 0; y < a->GetHeight(); ++y) {
        for (int x = 0; x < a->GetWidth(); ++x) {
            uint32_t p = a->GetPixel(x, y) & 0xFFFFFF;
            ink += p == CImageFont::kDefaultInk;
            shadow += p == CImageFont::kDefaultShadow;
            // No fourth value may occur: a blended edge pixel would not match the key and would be
            // drawn as a stray colour.
            EXPECT_TRUE(p == 0 || p == CImageFont::kDefaultInk || p == CImageFont::kDefaultShadow);
            // Every shadow pixel sits one down and right of an ink pixel.
            if (p == CImageFont::kDefaultShadow) {
                EXPECT_EQ(a->GetPixel(x - 1, y - 1) & 0xFFFFFF, CImageFont::kDefaultInk);
            }
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_GT(shadow, 0);
    // Only a lower bound, because the exact width depends on the typeface that was found.
    EXPECT_GT(font->TextWidth("Velkor V1.01"), 40);
}

TEST(CImageFontDefault, ConvertsToTheRequestedDepth) {
    std::unique_ptr<CImageFont> font(CImageFont::CreateDefaultFont(16));
    EXPECT_EQ(font->GetGlyph('A').image->GetDepth(), 16);
}

// The console font on a page of every depth: the glyphs are made so that the page draws them,
// keyed, without a log line. Palette pages get palettes whose black is not entry 0 and whose
// white is not the last entry, so the glyphs have to find them.
struct DepthCase {
    const char* name;
    int depth;
    uint32_t flags;  // as the console prints: PUT_AUTO for output, PUT_TRANSPARENT for input
};

const std::vector<DepthCase> kDepthCases = {
    {"OneBit", 1, PUT_AUTO},
    {"FourBit", 4, PUT_AUTO},
    {"EightBit", 8, PUT_AUTO},
    {"EightBitKeyed", 8, PUT_TRANSPARENT},
    {"FourBitKeyed", 4, PUT_TRANSPARENT},
    {"OneBitKeyed", 1, PUT_TRANSPARENT},
    {"Fifteen", 15, PUT_AUTO},
    {"Sixteen", 16, PUT_AUTO},
    {"TwentyFour", 24, PUT_AUTO},
    {"ThirtyTwo", 32, PUT_AUTO},
};

class DefaultFontOnEveryDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(DefaultFontOnEveryDepth, DrawsInkKeyedAndLogsNothing) {
    const DepthCase& c = GetParam();
    CWinGPage page;
    ASSERT_TRUE(page.Create(0, 120, 20, c.depth));
    // Palette pages: a grey ramp turned round (white first, black last), with a red paper
    // entry where the 4- and 8-bit ramps have grey.
    uint32_t entries = c.depth <= 8 ? 1u << c.depth : 0;
    CPalette palette;
    for (uint32_t i = 0; i < entries; ++i) {
        // Falls from 255 to 0 in whole steps: 16 entries step by 17, from 255 at entry 0 to 0 at
        // entry 15, and 2 entries are just white and black.
        uint8_t level = uint8_t(255 - i * 255 / (entries - 1));
        palette.SetColor(i, level, level, level);
    }
    uint32_t ink, paper;
    if (entries) {
        if (entries > 2) palette.SetColor(entries / 2, 0xC0, 0, 0);
        page.SetPalette(palette);
        ink = 0;
        paper = entries > 2 ? entries / 2 : entries - 1;  // 1 bit: black is the only other colour
    } else {
        // At 15 or 16 bits a pixel value isn't the 24-bit colour, so the page has to convert both
        // before they are compared with GetPixel.
        ink = page.ColourToPixel(CImageFont::kDefaultInk);
        paper = page.ColourToPixel(0xC00000);
    }
    page.FillRect(0, 0, 119, 19, paper);

    LogCapture log;
    // Glyph pixels on a palette page are indices, so the font needs the page's own palette.
    // Without it a ramp with black first would be assumed, the reverse of the one set here.
    CPalette pagePalette;
    page.GetPalette(pagePalette);
    std::unique_ptr<CImageFont> font(CImageFont::CreateDefaultFont(page.GetDepth(), &pagePalette));
    ASSERT_TRUE(font->PrintText(&page, 3, 2, "Velkor V1.01", c.flags, nullptr));
    ASSERT_TRUE(font->PrintText(&page, 3, 2, "Velkor V1.01", c.flags, nullptr));  // glyphs already converted
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});

    int inkPixels = 0, paperPixels = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 120; ++x) {
            inkPixels += page.GetPixel(x, y) == ink;
            paperPixels += page.GetPixel(x, y) == paper;
        }
    }
    EXPECT_GT(inkPixels, 20);
    // The key cuts the glyphs' black out: the paper shows between the letters.
    EXPECT_GT(paperPixels, 120 * 20 / 2);
    for (int x = 0; x < 120; ++x) EXPECT_EQ(page.GetPixel(x, 0), paper) << x;  // nothing above the text
}

INSTANTIATE_TEST_SUITE_P(CImageFontDefault, DefaultFontOnEveryDepth, testing::ValuesIn(kDepthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CImageFontDefault, PaletteGlyphsTakeTheNearestEntriesAndBlackIsTheKey) {
    CPalette palette;  // 256 black entries but three
    // Entry 0 isn't black, so a key fixed at 0 would fail; the search has to go on to entry 1.
    palette.SetColor(0, 0x40, 0x80, 0xC0);
    palette.SetColor(7, 0xF0, 0xF0, 0xE0);  // near white
    palette.SetColor(9, 0x16, 0x12, 0x14);  // near the shadow's grey
    std::unique_ptr<CImageFont> font(CImageFont::CreateDefaultFont(8, &palette));
    const CImage* a = font->GetGlyph('A').image.get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetDepth(), 8);
    EXPECT_EQ(a->GetColourKey(), 1u);  // the first black entry
    int ink = 0, shadow = 0;
    for (int y = 0; y < a->GetHeight(); ++y) {
        for (int x = 0; x < a->GetWidth(); ++x) {
            uint32_t p = a->GetPixel(x, y);
            EXPECT_TRUE(p == 1 || p == 7 || p == 9) << p;
            ink += p == 7;
            shadow += p == 9;
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_GT(shadow, 0);
    // Without a palette a grey ramp stands in: white is its last entry, black its first.
    std::unique_ptr<CImageFont> grey(CImageFont::CreateDefaultFont(4, nullptr));
    EXPECT_EQ(grey->GetGlyph('A').image->GetDepth(), 4);
    EXPECT_EQ(grey->GetGlyph('A').image->GetColourKey(), 0u);
}

TEST(CImageFontDefault, WithoutTypefacesTheBuiltinFaceIsUsedAndLogged) {
    VELKOR_SKIP_WITHOUT_BARE_FONTS();
    // Has to be in place before CreateDefaultFont runs, and it stays so until the test ends.
    NoFontsEnvironment noFonts;
    std::unique_ptr<CImageFont> font;
    {
        // The inner block ends the capture as soon as the font is made. Lines is static and still
        // gives the captured lines afterwards, and the font is declared outside so that it
        // outlives the block.
        LogCapture log;
        font.reset(CImageFont::CreateDefaultFont(32));
    }
    const std::vector<std::string>& logged = LogCapture::Lines();
    // Where installed faces could be reached, falling back is worth exactly one warning that names
    // the built-in face; elsewhere it is the normal case and must stay silent.
    if (plat::InstalledFacesReachable()) {
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("[Warning]"), std::string::npos);
        EXPECT_NE(logged[0].find("built-in"), std::string::npos);
    } else {
        EXPECT_EQ(logged, std::vector<std::string>{}) << "a page has no font package to install";
    }
    ASSERT_NE(font->GetGlyph('A').image, nullptr);
    EXPECT_GT(font->TextWidth("Velkor"), 0);
}

}  // namespace
