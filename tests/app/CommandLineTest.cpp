#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Module.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, SplitsQuotedRunsAndSpaces) {
    struct Case {
        const char* line;
        Args expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"\"C:\\Games\\TRN6\\trn6.exe\" -f \"\"", {"C:\\Games\\TRN6\\trn6.exe", "-f", ""}},
        {"a  b", {"a", "b"}},
        {"ab\"c d\"e", {"abc d", "e"}},    // the closing quote ends the argument
        {"\"open ended", {"open ended"}},  // an unclosed quote takes the rest of the line
        {"x \"", {"x"}},                   // ... and gives nothing when the rest is empty
        {"\"\"\"\"", {"", ""}},
        {"tab\tkept", {"tab\tkept"}},  // only the space separates
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.line), c.expected) << c.line;
}

TEST(CommandLineTest, HasOption) {
    const Args args = {"prog", "-f", "/w", "--x", ""};
    EXPECT_TRUE(HasOption(args, "f"));
    EXPECT_TRUE(HasOption(args, "w"));
    EXPECT_TRUE(HasOption(args, "-x"));
    EXPECT_FALSE(HasOption(args, "F"));
    EXPECT_FALSE(HasOption(args, "x"));
    EXPECT_FALSE(HasOption(args, ""));
    EXPECT_TRUE(HasOption({"prog", "-"}, ""));
    EXPECT_TRUE(HasOption({"/"}, ""));
}

// The platform joins the process arguments into one line; splitting it gives them back.
TEST(CommandLineTest, JoinedProcessArgumentsSplitBack) {
    const Args cases[] = {
        {"/usr/games/trn6"},
        {"/opt/my games/trn6", "-f", "", "two words", "  lead", "trail  ", "-w"},
        {"prog", "", ""},
        {"prog", "a\tb", "ü"},
    };
    for (const Args& args : cases) EXPECT_EQ(ParseCommandLine(plat::JoinCommandLine(args)), args);
}

}  // namespace
