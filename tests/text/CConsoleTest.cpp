#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "graphics/CWinGPage.h"
#include "text/CConsole.h"

namespace {

// Records what reaches HandleCommand.
class RecordingConsole : public CConsole {
public:
    void HandleCommand(const TokenList& tokens, const std::string& line) override
    {
        lines.push_back(line);
        this->tokens = tokens;
    }
    std::vector<std::string> lines;
    TokenList tokens;
};

void Type(CConsole& console, const std::string& text)
{
    for (unsigned char c : text)
        console.TypeCharacter(c);
}

TEST(CConsole, CommandWordsHaveTheirTypesInRegistrationOrder)
{
    RecordingConsole console;
    console.Execute("set inc dec erase toggle quit help sound play stop loop info");
    ASSERT_EQ(console.tokens.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(console.tokens[i].type, 28 + i) << console.tokens[i].text;
    EXPECT_EQ(console.RegisterCommand("images"), 40);
}

TEST(CConsole, PrintKeepsTheLast49Lines)
{
    CConsole console;
    for (int i = 0; i < 60; ++i)
        console.Print("line %d", i);
    ASSERT_EQ(console.GetOutput().size(), 49u);
    EXPECT_EQ(console.GetOutput().front(), "line 11");
    EXPECT_EQ(console.GetOutput().back(), "line 59");
}

TEST(CConsole, PrintCutsLongLines)
{
    CConsole console;
    std::string longText(5000, 'x');
    console.Print("%s", longText.c_str());
    EXPECT_EQ(console.GetOutput().back().size(), CConsole::kMaxPrintLength);
}

TEST(CConsole, EnterPrintsExecutesAndRemembers)
{
    RecordingConsole console;
    Type(console, "foo bar\r");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "foo bar");
    EXPECT_EQ(console.GetOutput().back(), ">foo bar");
    EXPECT_EQ(console.GetConsoleInput(), "");
    EXPECT_EQ(console.GetLastCommand(), "foo bar");
}

TEST(CConsole, EnterOnEmptyLineAndBackspaceOnEmptyLineDoNothing)
{
    RecordingConsole console;
    console.TypeCharacter(8);
    console.TypeCharacter(13);
    EXPECT_TRUE(console.lines.empty());
    EXPECT_TRUE(console.GetOutput().empty());
    Type(console, "ab\b");
    EXPECT_EQ(console.GetConsoleInput(), "a");
}

TEST(CConsole, TypingStopsAt200Characters)
{
    CConsole console;
    Type(console, std::string(200, 'a'));
    console.TypeCharacter('b');
    EXPECT_EQ(console.GetConsoleInput(), std::string(200, 'a'));
}

TEST(CConsole, ControlCodesAreNotTyped)
{
    CConsole console;
    for (uint32_t c : {1u, 9u, 27u, 31u, 0x100u, 0x20ACu})
        console.TypeCharacter(c);
    console.TypeCharacter(0xFC);
    EXPECT_EQ(console.GetConsoleInput(), "\xFC");
}

TEST(CConsole, RecallRestoresTheLastExecutedLine)
{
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

    void SetUp() override
    {
        ASSERT_TRUE(page.Create(0, 640, kResy, 32));
        font.SetGlyph('L', Block(2, 3, kLine));
        font.SetGlyph('>', Block(1, 1, kPrompt));
        font.SetGlyph('_', Block(2, 1, kCursor));
        font.SetGlyph('a', Block(1, 1, kLine));
    }
    static CImage* Block(int width, int height, uint32_t colour)
    {
        auto* image = new CImage(width, height, 32, 0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->SetPixel(x, y, colour);
        return image;
    }
    uint32_t At(int x, int y) const { return page.GetPixel(x, y) & 0xFFFFFF; }

    CWinGPage page;
    CImageFont font{false};
    CConsole console;
};

TEST_F(Overlay, LinesStartAtFourAndAre15Apart)
{
    for (int i = 0; i < 3; ++i)
        console.Print("L");
    console.DrawConsole(&page, &font, kResy, 0);
    for (int y : {4, 19, 34})
        EXPECT_EQ(At(4, y), kLine) << y;
    EXPECT_EQ(At(4, 3), 0u);
    EXPECT_EQ(At(4, 7), 0u);  // a 3-pixel glyph ends at row 6
    EXPECT_EQ(At(4, 49), 0u);
}

TEST_F(Overlay, SixtyLinesShowTheOldest18Above270)
{
    for (int i = 0; i < 60; ++i)
        console.Print("L");
    console.DrawConsole(&page, &font, kResy, 0);
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(At(4, 4 + 15 * k), kLine) << k;
    EXPECT_EQ(At(4, 4 + 15 * 18), 0u);  // y = 274 >= 300 - 30: cut
}

TEST_F(Overlay, InputLineWithBlinkingCursor)
{
    console.TypeCharacter('a');
    console.DrawConsole(&page, &font, kResy, 513);
    const int y = kResy - 15;
    EXPECT_EQ(At(4, y), kPrompt);
    EXPECT_EQ(At(6, y), kLine);     // the typed 'a' after '>' and one pixel of spacing
    EXPECT_EQ(At(8, y), kCursor);

    CWinGPage dark;
    ASSERT_TRUE(dark.Create(0, 640, kResy, 32));
    console.DrawConsole(&dark, &font, kResy, 1024 + 512);  // (t & 1023) == 512: hidden
    EXPECT_EQ(dark.GetPixel(6, y) & 0xFFFFFF, kLine);
    EXPECT_EQ(dark.GetPixel(8, y) & 0xFFFFFF, 0u);
}

TEST_F(Overlay, NothingWithoutAFont)
{
    console.Print("L");
    console.DrawConsole(&page, nullptr, kResy, 600);
    EXPECT_EQ(At(4, 4), 0u);
    EXPECT_EQ(At(4, kResy - 15), 0u);
}

}  // namespace
