/*
 * Checks the two text functions of the script runner, both called without a running game.
 * Printable makes any text fit to show on a terminal by writing control bytes and malformed UTF-8
 * as \xNN, while valid characters pass through. Parse turns one script line into a verb, two
 * numbers and a text, or answers false with a message. Both tests are tables, so a new rule
 * usually needs just a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/CScriptRunner.h"

namespace {

TEST(CScriptRunnerTest, PrintableEscapesWhatWouldDriveTheTerminal) {
    struct Case {
        // Escaping goes byte by byte. C2 9B is well-formed UTF-8 but stands for the control
        // character U+009B, so both bytes are escaped; C3 A4 is a printable letter and stays.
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
        int a, b;
        const char* text;
        // A blank or comment line succeeds with an empty verb. One space ends the verb and the
        // rest is text, so "type" with two spaces keeps the second. A count left out of "pass"
        // becomes 1. The largest seed, 4294967295, is kept as the same 32 bits in an int and so
        // reads as -1.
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
        {"seed 4294967295", "seed", -1, 0, "", nullptr},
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
        if (!c.verb) {
            EXPECT_FALSE(ok);
            // A part of the message is enough, so the wording around it may change.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.a, c.a);
        EXPECT_EQ(command.b, c.b);
        EXPECT_EQ(command.text, c.text);
    }
}

}  // namespace
