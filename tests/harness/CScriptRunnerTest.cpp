/*
 * Checks the static text helpers of CScriptRunner on fixed strings, without running a script, so
 * the tests share no state and can run in any order. Parse is held to both outcomes: an accepted
 * line fills the verb, two numbers and a text, and a refused one returns false with a message.
 * Printable and Excerpt are compared with exact output, since they make text fit to show. The last
 * test ties the verb table to what Parse accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/CScriptRunner.h"

namespace {

// Control bytes, tab and line ends included, come out as \x and two uppercase hex digits, while
// well-formed UTF-8 passes unchanged. C2 9B is well formed but encodes a control character, so
// both its bytes are escaped. Broken, overlong or cut sequences are escaped byte by byte.
TEST(CScriptRunnerTest, PrintableEscapesWhatWouldDriveTheTerminal) {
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
    for (const Case& c : cases) EXPECT_EQ(CScriptRunner::Printable(c.text), c.shown) << c.shown;
}

TEST(CScriptRunnerTest, ParseReadsEachCommandAndSaysWhatIsWrong) {
    struct Case {
        const char* line;
        const char* verb;  // null: an error containing `error`
        // Numbers a line doesn't give are expected as 0, except the count of pass: "pass 16"
        // yields a = 16 and b = 1. Rows that expect an error don't have these compared.
        long long a, b;
        // Spaces in the text count: one space after "type" separates and a second belongs to the
        // text, and expect keeps its trailing space.
        const char* text;
        const char* error;
    } cases[] = {
        {"  # a comment", "", 0, 0, "", nullptr},
        {"", "", 0, 0, "", nullptr},
        {"pass 16", "pass", 16, 1, "", nullptr},
        {"pass 0 250\r", "pass", 0, 250, "", nullptr},
        {"frames 0x10", "frames", 16, 0, "", nullptr},
        {"mouse -5 300", "mouse", -5, 300, "", nullptr},
        {"key-down 0x9C", "key-down", 156, 0, "", nullptr},
        {"type  two spaces first", "type", 0, 0, " two spaces first", nullptr},
        {"expect 24 1 Switch to  Razor ", "expect", 24, 1, "Switch to  Razor ", nullptr},
        {"focus out", "focus", 0, 0, "", nullptr},
        {"seed 4294967295", "seed", 4294967295LL, 0, "", nullptr},
        // Decimal unless 0x: a leading zero is no octal.
        {"key-down 025", "key-down", 25, 0, "", nullptr},
        {"mouse 08 010", "mouse", 8, 10, "", nullptr},
        {"key-down 0X1c", "key-down", 28, 0, "", nullptr},
        {"mouse -0x10 +7", "mouse", -16, 7, "", nullptr},
        {"key-down 0x", nullptr, 0, 0, nullptr, "scan code"},
        {"key-down 1e1", nullptr, 0, 0, nullptr, "scan code"},
        {"key-down 0x-5", nullptr, 0, 0, nullptr, "scan code"},
        {"key-down 99999999999999999999999", nullptr, 0, 0, nullptr, "scan code"},
        {"frames -0", "frames", 0, 0, "", nullptr},
        // What the recorder can write: a pass of days, clients and mouse positions past 10000.
        {"pass 90000020", "pass", 90000020, 1, "", nullptr},
        {"pass 4294967295 2", "pass", 4294967295LL, 2, "", nullptr},
        {"pass 4294967296", nullptr, 0, 0, nullptr, "pass needs the milliseconds"},
        {"window-size 12000 65535", "window-size", 12000, 65535, "", nullptr},
        {"window-size 65536 300", nullptr, 0, 0, nullptr, "window-size needs"},
        {"mouse 32767 -32768", "mouse", 32767, -32768, "", nullptr},
        {"mouse 32768 0", nullptr, 0, 0, nullptr, "mouse needs two pixel coordinates"},
        {"display fullscreen", "display", 0, 0, "fullscreen", nullptr},
        {"window-size 640 300", "window-size", 640, 300, "", nullptr},
        {"pass", nullptr, 0, 0, nullptr, "pass takes 1 or 2 arguments, found 0"},
        {"pass -1", nullptr, 0, 0, nullptr, "pass needs the milliseconds"},
        {"pass 20 0", nullptr, 0, 0, nullptr, "optionally a count"},
        {"frames 10000001", nullptr, 0, 0, nullptr, "frames needs a whole number"},
        {"seed 4294967296", nullptr, 0, 0, nullptr, "seed needs"},
        {"display tv", nullptr, 0, 0, nullptr, "display needs window or fullscreen"},
        {"focus", nullptr, 0, 0, nullptr, "focus takes 1 argument, found 0"},
        {"window-size 0 300", nullptr, 0, 0, nullptr, "window-size needs"},
        {"expect 25 0 x", nullptr, 0, 0, nullptr, "a row 0-24"},
        {"expect 1", nullptr, 0, 0, nullptr, "a row 0-24"},
        {"expect 1 2", nullptr, 0, 0, nullptr, "a text after"},
        {"expect 1 2 ", nullptr, 0, 0, nullptr, "a text after"},
        {"press thumb", nullptr, 0, 0, nullptr, "left, right or middle"},
        {"dance 3", nullptr, 0, 0, nullptr, "unknown command \"dance\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CScriptRunner::Command command;
        std::string error;
        bool ok = CScriptRunner::Parse(c.line, command, error);
        // The result and the message must agree, so a caller may test either one.
        EXPECT_EQ(ok, error.empty()) << error;
        // A null verb marks a refused line; an empty verb is an accepted line with nothing to do,
        // such as a comment. The continue also keeps the null text of these rows from being
        // compared with a string.
        if (!c.verb) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        // This ends the whole test, so the rows after a wrongly refused line aren't tried.
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.a, c.a);
        EXPECT_EQ(command.b, c.b);
        EXPECT_EQ(command.text, c.text);
    }
}

TEST(CScriptRunnerTest, ParseRefusesANulAndQuotesLongTextCut) {
    struct Case {
        // The length is passed explicitly because a string built from the bare literal would stop
        // at the first NUL, and "key-down 25" alone is a valid line. The comment row shows that a
        // NUL is refused even where the text is otherwise ignored.
        std::string line, error;
    } cases[] = {
        {std::string("key-down 25\0 junk", 17), "NUL byte"},
        {std::string("frames 1\0", 9), "NUL byte"},
        {std::string("type abc\0def", 12), "NUL byte"},
        {std::string("# a comment\0", 12), "NUL byte"},
    };
    for (const Case& c : cases) {
        CScriptRunner::Command command;
        std::string error;
        EXPECT_FALSE(CScriptRunner::Parse(c.line, command, error)) << CScriptRunner::Printable(c.line);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // An unknown verb of 3000 bytes is quoted in a hundred characters, with its length.
    CScriptRunner::Command command;
    std::string error;
    EXPECT_FALSE(CScriptRunner::Parse(std::string(3000, 'v') + " 1", command, error));
    // The quoted verb takes 100 characters and its suffix 16, which leaves at most 83 for the
    // words around them.
    EXPECT_LT(error.size(), 200u) << error;
    EXPECT_NE(error.find(std::string(100, 'v') + "... (3000 bytes)"), std::string::npos) << error;
}

TEST(CScriptRunnerTest, ExcerptCutsAtACharacterAndSaysHowLongTheTextWas) {
    EXPECT_EQ(CScriptRunner::Excerpt("short"), "short");
    EXPECT_EQ(CScriptRunner::Excerpt(std::string(100, 'x')), std::string(100, 'x'));
    // One byte past the limit is the first text to be cut; exactly 100 stays whole, without a
    // suffix.
    EXPECT_EQ(CScriptRunner::Excerpt(std::string(101, 'x')), std::string(100, 'x') + "... (101 bytes)");
    std::string umlauts;
    // Two bytes each, so 300 bytes for 150 characters: the limit counts characters, the reported
    // length counts bytes.
    for (int i = 0; i < 150; ++i) umlauts += "\xC3\xA4";
    std::string cut = CScriptRunner::Excerpt(umlauts);
    EXPECT_EQ(cut.substr(0, 200), umlauts.substr(0, 200));  // 100 whole characters
    EXPECT_EQ(cut.substr(200), "... (300 bytes)");
}

TEST(CScriptRunnerTest, TheVerbTableNamesEachCommandOnce) {
    for (size_t i = 0; i < CScriptRunner::kVerbCount; ++i) {
        const CScriptRunner::Verb& verb = CScriptRunner::kVerbs[i];
        // Starting at i + 1 compares each pair once and no name with itself.
        for (size_t k = i + 1; k < CScriptRunner::kVerbCount; ++k)
            EXPECT_STRNE(verb.name, CScriptRunner::kVerbs[k].name);
        // Every verb is known to the reader (an unknown one says so).
        CScriptRunner::Command command;
        std::string error;
        // The result is ignored because a bare verb may lack its arguments: "pass" fails with
        // "takes 1 or 2 arguments", which is fine here. Only the unknown command message counts.
        CScriptRunner::Parse(verb.name, command, error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << verb.name << ": " << error;
    }
}

}  // namespace
