#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CConsoleCanvas.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "graphics/CWinGPage.h"
#include "text/CConsole.h"

namespace {

// The overlay as the application draws it: over a page and the console font.
void DrawOverlay(const CConsole& console, CGfxPage* page, CImageFont* font, int resy, uint32_t tickCount) {
    CConsoleCanvas canvas(page, font);
    console.DrawConsole(canvas, resy, tickCount);
}

// Records what reaches HandleCommand.
class RecordingConsole : public CConsole {
public:
    void HandleCommand(const TokenList& tokens, const std::string& line) override {
        lines.push_back(line);
        this->tokens = tokens;
    }
    std::vector<std::string> lines;
    TokenList tokens;
};

void Type(CConsole& console, const std::string& text) {
    for (unsigned char c : text) console.TypeCharacter(c);
}

TEST(CConsole, CommandWordsHaveTheirTypesInRegistrationOrder) {
    RecordingConsole console;
    console.Execute("set inc dec erase toggle quit help sound play stop loop info");
    ASSERT_EQ(console.tokens.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(console.tokens[i].type, 28 + i) << console.tokens[i].text;
    EXPECT_EQ(console.RegisterCommand("images"), 40);
}

TEST(CConsole, PrintKeepsTheLast49Lines) {
    CConsole console;
    for (int i = 0; i < 60; ++i) console.Print("line %d", i);
    ASSERT_EQ(console.GetOutput().size(), 49u);
    EXPECT_EQ(console.GetOutput().front(), "line 11");
    EXPECT_EQ(console.GetOutput().back(), "line 59");
}

TEST(CConsole, PrintCutsLongLines) {
    CConsole console;
    std::string longText(5000, 'x');
    console.Print("%s", longText.c_str());
    EXPECT_EQ(console.GetOutput().back().size(), CConsole::kMaxPrintLength);
}

TEST(CConsole, EnterPrintsExecutesAndRemembers) {
    RecordingConsole console;
    Type(console, "foo bar\r");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "foo bar");
    EXPECT_EQ(console.GetOutput().back(), ">foo bar");
    EXPECT_EQ(console.GetConsoleInput(), "");
    EXPECT_EQ(console.GetLastCommand(), "foo bar");
}

TEST(CConsole, EnterOnEmptyLineAndBackspaceOnEmptyLineDoNothing) {
    RecordingConsole console;
    console.TypeCharacter(8);
    console.TypeCharacter(13);
    EXPECT_TRUE(console.lines.empty());
    EXPECT_TRUE(console.GetOutput().empty());
    Type(console, "ab\b");
    EXPECT_EQ(console.GetConsoleInput(), "a");
}

TEST(CConsole, TypingStopsAt200Characters) {
    CConsole console;
    Type(console, std::string(200, 'a'));
    console.TypeCharacter('b');
    EXPECT_EQ(console.GetConsoleInput(), std::string(200, 'a'));
}

TEST(CConsole, ControlCodesAreNotTyped) {
    CConsole console;
    for (uint32_t c : {1u, 9u, 27u, 31u, 0x100u, 0x20ACu}) console.TypeCharacter(c);
    console.TypeCharacter(0xFC);
    EXPECT_EQ(console.GetConsoleInput(), "\xFC");
}

TEST(CConsole, RecallRestoresTheLastExecutedLine) {
    RecordingConsole console;
    Type(console, "set a 5\r");
    Type(console, "xyz");
    console.RecallLastCommand();
    EXPECT_EQ(console.GetConsoleInput(), "set a 5");
}

// The overlay on a headless page, with a font whose glyphs are one-colour blocks so that
// every drawn line is found by its pixels.
class Overlay : public testing::Test {
protected:
    static constexpr int kResy = 300;
    static constexpr uint32_t kLine = 0xFFFFFF;
    static constexpr uint32_t kPrompt = 0x00FF00;
    static constexpr uint32_t kCursor = 0x0000FF;

    void SetUp() override {
        ASSERT_TRUE(page.Create(0, 640, kResy, 32));
        font.SetGlyph('L', Block(2, 3, kLine));
        font.SetGlyph('>', Block(1, 1, kPrompt));
        font.SetGlyph('_', Block(2, 1, kCursor));
        font.SetGlyph('a', Block(1, 1, kLine));
    }
    static CImage* Block(int width, int height, uint32_t colour) {
        auto* image = new CImage(width, height, 32, 0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image->SetPixel(x, y, colour);
        return image;
    }
    uint32_t At(int x, int y) const { return page.GetPixel(x, y) & 0xFFFFFF; }

    CWinGPage page;
    CImageFont font{false};
    CConsole console;
};

TEST_F(Overlay, LinesStartAtFourAndAre15Apart) {
    for (int i = 0; i < 3; ++i) console.Print("L");
    DrawOverlay(console, &page, &font, kResy, 0);
    for (int y : {4, 19, 34}) EXPECT_EQ(At(4, y), kLine) << y;
    EXPECT_EQ(At(4, 3), 0u);
    EXPECT_EQ(At(4, 7), 0u);  // a 3-pixel glyph ends at row 6
    EXPECT_EQ(At(4, 49), 0u);
}

// Line k of a run is one glyph in a colour of its own, so the pixels tell which lines show.
class ScrolledOverlay : public Overlay {
protected:
    static constexpr int kRun = 60;
    static uint32_t ColourOf(int k) { return 0x100000 + uint32_t(k); }
    void SetUp() override {
        Overlay::SetUp();
        for (int k = 0; k < kRun; ++k) {
            font.SetGlyph(uint8_t(kFirstGlyph + k), Block(1, 1, ColourOf(k)));
            console.Print("%c", kFirstGlyph + k);
        }
    }
    // The run's lines shown from the top, read back from the page.
    std::vector<int> Shown() {
        CWinGPage fresh;
        EXPECT_TRUE(fresh.Create(0, 640, kResy, 32));
        DrawOverlay(console, &fresh, &font, kResy, 0);
        std::vector<int> lines;
        for (int y = 4; y < kResy - 30; y += 15)
            lines.push_back(int(fresh.GetPixel(4, y) & 0xFFFFFF) - int(ColourOf(0)));
        return lines;
    }
    static std::vector<int> Run(int from, int count) {
        std::vector<int> lines(size_t(count), 0);
        for (int i = 0; i < count; ++i) lines[size_t(i)] = from + i;
        return lines;
    }
    static constexpr char kFirstGlyph = 'A';
};

// The console keeps the last 49 of 60 lines (11 to 59) and shows the newest 18 that fit
// above 270, as any console does: 42 to 59, the prompt line right below them.
TEST_F(ScrolledOverlay, ShowsTheNewestLinesThatFit) {
    EXPECT_EQ(CConsole::VisibleLines(kResy), 18);
    EXPECT_EQ(Shown(), Run(42, 18));
    CWinGPage fresh;
    ASSERT_TRUE(fresh.Create(0, 640, kResy, 32));
    DrawOverlay(console, &fresh, &font, kResy, 0);
    EXPECT_EQ(fresh.GetPixel(4, 4 + 15 * 18) & 0xFFFFFF, 0u);  // y = 274 >= 300 - 30: nothing
}

TEST_F(ScrolledOverlay, PagesBackAndForthThroughWhatItHolds) {
    const int page = CConsole::VisibleLines(kResy);
    console.ScrollOutput(page, kResy);
    EXPECT_EQ(Shown(), Run(24, 18));
    console.ScrollOutput(page, kResy);  // only 13 older lines are left: the oldest page
    EXPECT_EQ(Shown(), Run(11, 18));
    console.ScrollOutput(page, kResy);
    EXPECT_EQ(Shown(), Run(11, 18));
    EXPECT_EQ(console.GetScrollBack(), 31u);
    console.ScrollOutput(-page, kResy);
    EXPECT_EQ(Shown(), Run(29, 18));
    console.ScrollOutput(-100, kResy);  // never below the newest line
    EXPECT_EQ(Shown(), Run(42, 18));
    EXPECT_EQ(console.GetScrollBack(), 0u);
}

TEST_F(ScrolledOverlay, NewOutputKeepsAScrolledViewAndEnterReturnsToTheNewest) {
    console.ScrollOutput(CConsole::VisibleLines(kResy), kResy);
    console.Print("%c", kFirstGlyph);  // printed meanwhile: the view stays on 24 to 41
    EXPECT_EQ(Shown(), Run(24, 18));
    console.TypeCharacter('x');
    console.TypeCharacter('\r');  // a command's answer is to be seen
    EXPECT_EQ(console.GetScrollBack(), 0u);
}

// At the oldest page, new output pushes the old lines out under the view; PageDown still
// moves a whole page on from what is on screen.
TEST_F(ScrolledOverlay, PageDownAfterOutputMovesFromThePageOnScreen) {
    const int page = CConsole::VisibleLines(kResy);
    console.ScrollOutput(100, kResy);
    for (int k = 0; k < 10; ++k) console.Print("%c", kFirstGlyph + k);
    EXPECT_EQ(console.ShownLines(kResy), std::make_pair(size_t(0), size_t(18)));
    console.ScrollOutput(-page, kResy);
    EXPECT_EQ(console.ShownLines(kResy), std::make_pair(size_t(18), size_t(36)));
}

TEST(CConsole, FewLinesNeitherScrollNorMove) {
    CConsole console;
    console.Print("one");
    console.ScrollOutput(18, 300);
    EXPECT_EQ(console.GetScrollBack(), 0u);
    // A page too low for a line still shows one.
    EXPECT_EQ(CConsole::VisibleLines(20), 1);
    EXPECT_EQ(CConsole::VisibleLines(50), 2);
}

TEST_F(Overlay, InputLineWithBlinkingCursor) {
    console.TypeCharacter('a');
    DrawOverlay(console, &page, &font, kResy, 513);
    const int y = kResy - 15;
    EXPECT_EQ(At(4, y), kPrompt);
    EXPECT_EQ(At(6, y), kLine);  // the typed 'a' after '>' and one pixel of spacing
    EXPECT_EQ(At(8, y), kCursor);

    CWinGPage dark;
    ASSERT_TRUE(dark.Create(0, 640, kResy, 32));
    DrawOverlay(console, &dark, &font, kResy, 1024 + 512);  // (t & 1023) == 512: hidden
    EXPECT_EQ(dark.GetPixel(6, y) & 0xFFFFFF, kLine);
    EXPECT_EQ(dark.GetPixel(8, y) & 0xFFFFFF, 0u);
}

TEST_F(Overlay, NothingWithoutAFont) {
    console.Print("L");
    DrawOverlay(console, &page, nullptr, kResy, 600);
    EXPECT_EQ(At(4, 4), 0u);
    EXPECT_EQ(At(4, kResy - 15), 0u);
}

}  // namespace
