/*
 * Feeds single script lines to ParseScriptLine and checks what comes back: a verb, two numbers and
 * a text on success, or a message on refusal. The first test runs a table of ordinary C strings.
 * The second covers what such a table cannot hold, lines with a NUL byte inside, and then bounds
 * how much of a long line a message repeats. Each case starts with a fresh command and message, so
 * no row can pass on the results of the row before.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/ScriptParser.h"
#include "harness/TerminalText.h"

namespace {

// Blank lines and comments count as read, not as errors: they give the verb whose name is "". The
// rows come in pairs around the limits, such as 4294967295 taken and 4294967296 refused for pass,
// so a shifted bound fails on one side.
TEST(ScriptParserTest, ParseReadsEachCommandAndSaysWhatIsWrong) {
    struct Case {
        const char* line;
        const char* verb;  // null: an error containing `error`
        // Numbers a line does not give are expected as 0, except the count of pass, which is 1:
        // "pass 16" gives 16 and 1. They are long long because 4294967295 does not fit a signed
        // 32-bit integer.
        long long a, b;
        // Spaces belong to the text. Only the one space after the verb is dropped, so "type  two"
        // keeps a leading space, and a trailing space of expect survives. A colour comes back in
        // capitals: 1020ff gives 1020FF.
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
        {"expect-pixel 639 0 1020ff", "expect-pixel", 639, 0, "1020FF", nullptr},
        {"expect-pixel 0x10 7 000000", "expect-pixel", 16, 7, "000000", nullptr},
        {"expect-pixel 1 2", nullptr, 0, 0, nullptr, "expect-pixel takes 3 arguments, found 2"},
        {"expect-pixel -1 2 000000", nullptr, 0, 0, nullptr, "expect-pixel needs a column and a row"},
        {"expect-pixel 1 65535 000000", nullptr, 0, 0, nullptr, "expect-pixel needs a column and a row"},
        {"expect-pixel 1 2 12345", nullptr, 0, 0, nullptr, "a colour RRGGBB"},
        {"expect-pixel 1 2 12345G", nullptr, 0, 0, nullptr, "a colour RRGGBB"},
        {"press thumb", nullptr, 0, 0, nullptr, "left, right or middle"},
        {"dance 3", nullptr, 0, 0, nullptr, "unknown command \"dance\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptCommand command;
        std::string error;
        bool ok = ParseScriptLine(c.line, command, error);
        // Success and an empty message must go together, so a caller may test either one.
        EXPECT_EQ(ok, error.empty()) << error;
        if (!c.verb) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The rows for errors have a null text and placeholder numbers, so the comparisons
            // below must not run for them.
            continue;
        }
        // A failure here ends the whole test, not just this row, because the values compared below
        // mean nothing without a parsed command.
        ASSERT_TRUE(ok) << error;
        EXPECT_STREQ(VerbName(command.verb), c.verb);
        EXPECT_EQ(command.a, c.a);
        EXPECT_EQ(command.b, c.b);
        EXPECT_EQ(command.text, c.text);
    }
}

// A NUL must be refused wherever it stands: after a complete command, inside a text, even at the
// end of a comment that would otherwise be skipped.
TEST(ScriptParserTest, ParseRefusesANulAndQuotesLongTextCut) {
    struct Case {
        // The explicit lengths keep the NUL, where a conversion from a plain literal would stop at
        // it. "key-down 25" is 11 bytes, the NUL makes 12 and " junk" makes 17.
        std::string line, error;
    } cases[] = {
        {std::string("key-down 25\0 junk", 17), "NUL byte"},
        {std::string("frames 1\0", 9), "NUL byte"},
        {std::string("type abc\0def", 12), "NUL byte"},
        {std::string("# a comment\0", 12), "NUL byte"},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        // Printable shows the NUL in a failure message as an escape.
        EXPECT_FALSE(ParseScriptLine(c.line, command, error)) << Printable(c.line);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // An unknown verb of 3000 bytes is quoted in a hundred characters, with its length.
    ScriptCommand command;
    std::string error;
    EXPECT_FALSE(ParseScriptLine(std::string(3000, 'v') + " 1", command, error));
    // The quote takes 100 characters and its ending 16, which leaves at most 83 for the words
    // around them.
    EXPECT_LT(error.size(), 200u) << error;
    EXPECT_NE(error.find(std::string(100, 'v') + "... (3000 bytes)"), std::string::npos) << error;
}

}  // namespace
