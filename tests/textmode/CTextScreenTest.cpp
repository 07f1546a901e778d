#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "graphics/CWinGPage.h"
#include "text/Stream.h"
#include "textmode/CScreenDecoder.h"
#include "textmode/CTextScreen.h"

namespace {

// The shipped font sheet, read the way the game reads it.
const CImage& Font() {
    static CImage font = [] {
        CImage image;
        MemoryStream stream = OpenResourceStream(111, "WAVE");
        EXPECT_TRUE(image.Load(stream));
        return image;
    }();
    return font;
}

class TextScreenOnPage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.Create(0, 640, 300, GetParam()));
        screen.SetPage(&page);
    }
    CWinGPage page;
    CTextScreen screen{Font()};
    CScreenDecoder decoder{Font()};
};

TEST_P(TextScreenOnPage, CellsDecodeBackToWhatWasPut) {
    struct Put {
        int x, y;
        uint8_t c, fg, bg;
    };
    const Put puts[] = {{0, 0, 'A', 15, 0}, {79, 24, 'z', 0, 7},  {10, 5, 177, 13, 15},
                        {11, 5, 219, 7, 0}, {12, 5, 223, 8, 0},   {13, 5, '\\', 0, 13},
                        {14, 5, 180, 0, 8}, {15, 5, 250, 15, 13}, {40, 12, ' ', 0, 7}};
    for (const Put& p : puts) screen.PutChar(p.x, p.y, p.c, p.fg, p.bg);
    std::vector<DecodedCell> cells = decoder.Decode(page, 0);
    struct Want {
        int x, y;
        uint8_t c, fg, bg;
    };
    const Want wants[] = {{0, 0, 'A', 15, 0},  {79, 24, 'z', 0, 7},  {10, 5, 177, 13, 15}, {11, 5, ' ', 7, 7},
                          {12, 5, 223, 8, 0},  {13, 5, '\\', 0, 13}, {14, 5, 180, 0, 8},   {15, 5, 250, 15, 13},
                          {40, 12, ' ', 7, 7}, {1, 1, ' ', 0, 0}};
    for (const Want& w : wants) {
        const DecodedCell& d = cells[size_t(w.y * 80 + w.x)];
        EXPECT_EQ(d.c, w.c) << w.x << "," << w.y;
        EXPECT_EQ(d.fg, w.fg) << w.x << "," << w.y;
        EXPECT_EQ(d.bg, w.bg) << w.x << "," << w.y;
    }
}

TEST_P(TextScreenOnPage, GlyphsAreCachedPerColourPair) {
    screen.PutChar(0, 0, 'A', 15, 0);
    screen.PutChar(1, 0, 'A', 15, 0);
    EXPECT_EQ(screen.CachedGlyphs(page.GetDepth()), 1u);
    screen.PutChar(2, 0, 'A', 0, 15);
    EXPECT_EQ(screen.CachedGlyphs(page.GetDepth()), 2u);
}

TEST_P(TextScreenOnPage, WhiteOnBlackIsTheFontItself) {
    screen.PutChar(3, 2, 'W', 15, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) {
            bool set = Font().GetPixel(uint32_t(('W' % 64) * 8 + x), uint32_t(('W' / 64) * 12 + y)) != 0;
            EXPECT_EQ(page.GetPixel(24 + x, 24 + y), set ? page.ColourToPixel(0xFFFFFF) : 0u) << x << "," << y;
        }
}

TEST_P(TextScreenOnPage, CellsOffTheScreenAreClipped) {
    screen.PutChar(-1, 3, 219, 15, 0);
    screen.PutChar(80, 3, 219, 15, 0);
    screen.PutChar(5, 25, 219, 15, 0);
    for (int x = 0; x < 640; ++x) EXPECT_EQ(page.GetPixel(x, 36), 0u);
    EXPECT_EQ(page.GetPixel(639, 299), 0u);
}

TEST_P(TextScreenOnPage, FormatWritesTextThenColours) {
    screen.PutString(0, 0, "Hi\x82", 10, 1);  // 0x82 is e acute in code page 850
    std::string text = CScreenDecoder::Format(decoder.Decode(page, 0));
    EXPECT_EQ(text.substr(0, 5), "Hi\xC3\xA9 ");
    size_t colours = 0;
    for (int i = 0; i < 25; ++i) colours = text.find('\n', colours) + 1;
    EXPECT_EQ(text.substr(colours, 8), "A1A1A100");
}

// A frame writes the same pixels as clearing the page and putting each cell at once, for
// every character in every colour pair.
TEST_P(TextScreenOnPage, FramesMatchClearingAndPuttingEachCell) {
    CWinGPage reference;
    ASSERT_TRUE(reference.Create(0, 640, 300, GetParam()));
    const size_t bytes = size_t(page.GetPitch()) * size_t(page.GetHeight());
    for (int pair = 0; pair < 256; pair += 7) {
        // Seven colour pairs a page: 256 characters each, from cell (0, 0) on; the same cells
        // go into a frame on one page and one by one onto the other.
        auto putAll = [&] {
            for (int cell = 0; cell < 7 * 256 && pair + cell / 256 < 256; ++cell) {
                int colours = pair + cell / 256;
                screen.PutChar(cell % 80, cell / 80, uint8_t(cell % 256), uint8_t(colours >> 4), uint8_t(colours & 15));
            }
        };
        std::memset(page.GetBits(), 0x5A, bytes);  // what the previous frame left
        std::memset(reference.GetBits(), 0x5A, bytes);
        screen.SetPage(&page);
        screen.BeginFrame();
        putAll();
        screen.EndFrame();
        screen.SetPage(&reference);
        reference.FillRect(0, 0, reference.GetWidth(), reference.GetHeight(), 0, false);
        putAll();
        ASSERT_EQ(std::memcmp(page.GetBits(), reference.GetBits(), bytes), 0) << "colour pairs from " << pair;
    }
}

// The windowed page is 15-bit; full screen reports the display's 16-bit layout.
INSTANTIATE_TEST_SUITE_P(Depths, TextScreenOnPage, ::testing::Values(15, 16, 32));

// Frames on other pages and with puts the screen cannot hold back: cells off the screen, a
// later put over an earlier one, an origin that moves, a page the screen does not fit; blocks
// of cells land as the same cells put one by one.
TEST(TextScreenFrame, MatchesClearingAndPuttingEachCell) {
    struct Case {
        const char* what;
        int width, height, depth;
        int originY;       // the full-screen page puts the screen 90 rows down
        int movedOriginY;  // origin for the last puts (-1: unchanged)
    };
    const Case cases[] = {
        {"full screen with cells in the bands", 640, 480, 16, 90, -1},
        {"window, 8-bit", 640, 300, 8, 0, -1},
        {"window, 24-bit", 640, 300, 24, 0, -1},
        {"window, 4-bit (drawn cell by cell)", 640, 300, 4, 0, -1},
        {"page smaller than the screen", 320, 200, 15, 0, -1},
        {"wider page", 800, 300, 15, 0, -1},
        {"origin moved within the frame", 640, 480, 16, 90, 0},
    };
    struct Put {
        int x, y;
        uint8_t c, fg, bg;
    };
    const Put puts[] = {{0, 0, 'A', 15, 0},   {79, 24, 'z', 0, 7}, {-1, 3, 219, 14, 4}, {80, 3, 219, 14, 4},
                        {5, -1, 177, 13, 15}, {5, -8, 'x', 1, 2},  {6, 25, 'y', 3, 4},  {7, 33, 'q', 5, 6},
                        {10, 5, 177, 13, 15}, {10, 5, 'B', 0, 8},  {40, 12, ' ', 0, 7}, {-2, -9, 250, 15, 13}};
    for (const Case& c : cases) {
        CWinGPage framed, reference;
        ASSERT_TRUE(framed.Create(0, c.width, c.height, c.depth)) << c.what;
        ASSERT_TRUE(reference.Create(0, c.width, c.height, c.depth)) << c.what;
        const size_t bytes = size_t(framed.GetPitch()) * size_t(framed.GetHeight());
        std::memset(framed.GetBits(), 0x33, bytes);
        std::memset(reference.GetBits(), 0x33, bytes);
        CTextScreen screen{Font()}, direct{Font()};
        screen.SetPage(&framed);
        direct.SetPage(&reference);
        reference.FillRect(0, 0, c.width, c.height, 0, false);
        framed.SetOrigin(0, c.originY);
        reference.SetOrigin(0, c.originY);
        // Blocks of cells drawn from a few looks: on the screen, off each edge, over single
        // puts, with cells left out, with looks whose glyphs are made by the block; put at the
        // frame's start and end.
        auto putBlocks = [&](uint8_t shift) {
            const TextCell looks[] = {{'a', 15, 0},    {219, 7, 0},   {'b', 0, 7},    {177, 13, 15},
                                      {'c', shift, 3}, {250, 15, 13}, {'d', 2, shift}};
            const struct {
                int x, y, columns, rows;
            } blocks[] = {{10, 4, 3, 5}, {3, -2, 2, 6},  {78, 20, 4, 8}, {-1, 0, 2, 3},
                          {0, 24, 1, 1}, {20, 0, 5, 25}, {21, 30, 2, 2}, {30, 10, 0, 4}};
            for (const auto& block : blocks) {
                std::vector<uint8_t> lookOf(size_t(block.columns * block.rows));
                for (size_t i = 0; i < lookOf.size(); ++i)
                    lookOf[i] = i % 5 == 2 ? kNoLook : uint8_t(i * 3 % std::size(looks));
                screen.PutBlock(block.x, block.y, block.columns, block.rows, looks, int(std::size(looks)),
                                lookOf.data());
                for (int x = 0; x < block.columns; ++x)
                    for (int y = 0; y < block.rows; ++y) {
                        const uint8_t look = lookOf[size_t(x * block.rows + y)];
                        if (look != kNoLook)
                            direct.PutChar(block.x + x, block.y + y, looks[look].c, looks[look].fg, looks[look].bg);
                    }
            }
        };
        screen.BeginFrame();
        putBlocks(4);
        for (size_t i = 0; i < std::size(puts); ++i) {
            if (c.movedOriginY >= 0 && i == std::size(puts) / 2) {
                framed.SetOrigin(0, c.movedOriginY);
                reference.SetOrigin(0, c.movedOriginY);
            }
            const Put& p = puts[i];
            screen.PutChar(p.x, p.y, p.c, p.fg, p.bg);
            direct.PutChar(p.x, p.y, p.c, p.fg, p.bg);
        }
        putBlocks(11);
        screen.EndFrame();
        EXPECT_EQ(std::memcmp(framed.GetBits(), reference.GetBits(), bytes), 0) << c.what;
    }
}

TEST(TextScreen, KeyPacksCharacterBackgroundForeground) { EXPECT_EQ(CTextScreen::Key(0x41, 0xE, 0x3), 0xE341u); }

}  // namespace
