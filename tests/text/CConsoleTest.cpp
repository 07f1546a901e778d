#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
