/*
 * Checks that arguments are joined into one command line with single spaces, with quotes put
 * around those that are empty or hold a space, and that the process's own arguments go through the
 * same joining.
 */
#include <gtest/gtest.h>

#include "platform/Module.h"

using namespace plat;

namespace {

TEST(JoinCommandLineTest, QuotesWhatTheSplitterWouldOtherwiseBreak) {
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const Case cases[] = {
        {{}, ""},
        {{"/opt/trn6/trn6"}, "/opt/trn6/trn6"},
        {{"/opt/trn6/trn6", "-f", "-w"}, "/opt/trn6/trn6 -f -w"},
        {{"/home/a b/trn6", "-f"}, "\"/home/a b/trn6\" -f"},  // a space would split it
        {{"trn6", ""}, "trn6 \"\""},                          // an empty argument survives quoted
        {{"trn6", "say \"hi\""}, "trn6 \"say hi\""},          // quotes cannot be carried
        {{"trn6", "tab\there"}, "trn6 tab\there"},            // only spaces separate
    };
    for (const Case& c : cases) EXPECT_EQ(JoinCommandLine(c.arguments), c.line);
}

TEST(JoinCommandLineTest, ProcessArgumentsBecomeTheCommandLine) {
    const char* argv[] = {"/usr/games/trn6", "-w", "a b"};
    SetProcessArguments(3, argv);
    // Reads what SetProcessArguments stored just before; the third argument is the one with a
    // space, so it alone comes back quoted.
    EXPECT_EQ(CommandLine(), "/usr/games/trn6 -w \"a b\"");
    EXPECT_FALSE(ExecutablePath().empty());
}

}  // namespace
