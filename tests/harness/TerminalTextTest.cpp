/*
 * Checks the two helpers that make arbitrary bytes fit to show: Printable escapes bytes, Excerpt
 * shortens long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/TerminalText.h"

namespace {

// Being well-formed UTF-8 is not enough to pass unescaped: C2 9B encodes the control character
// U+009B and is escaped, while C3 A4 is kept.
TEST(TerminalTextTest, PrintableEscapesWhatWouldDriveTheTerminal) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"\x1b[31mred\x07", "\\x1B[31mred\\x07"},
        {"tab\tand\r\n", "tab\\x09and\\x0D\\x0A"},
        {"del\x7f", "del\\x7F"},
        {"Umlaut \xC3\xA4 and \xE2\x94\xA4 box", "Umlaut \xC3\xA4 and \xE2\x94\xA4 box"},
        {"C1 \xC2\x9B control", "C1 \\xC2\\x9B control"},
        {"broken \xC3 and \xFF", "broken \\xC3 and \\xFF"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"cut \xE2\x94", "cut \\xE2\\x94"},
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

TEST(TerminalTextTest, ExcerptCutsAtACharacterAndSaysHowLongTheTextWas) {
    EXPECT_EQ(Excerpt("short"), "short");
    EXPECT_EQ(Excerpt(std::string(100, 'x')), std::string(100, 'x'));
    EXPECT_EQ(Excerpt(std::string(101, 'x')), std::string(100, 'x') + "... (101 bytes)");
    std::string umlauts;
    for (int i = 0; i < 150; ++i) umlauts += "\xC3\xA4";
    // The limit counts characters, the note counts bytes: 150 umlauts are 300 bytes, and the 100
    // kept take 200.
    std::string cut = Excerpt(umlauts);
    EXPECT_EQ(cut.substr(0, 200), umlauts.substr(0, 200));  // 100 whole characters
    EXPECT_EQ(cut.substr(200), "... (300 bytes)");
}

}  // namespace
