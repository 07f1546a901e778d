/*
 * Holds the verb table, the verb enumeration, the line writer and the parser to one another. The
 * first two tests compare table and enumeration from both sides: entries must be unique and
 * findable, and enumerated verbs must have an entry. The third writes lines with ScriptLine and
 * reads them with ParseScriptLine, so a change of format on one side alone shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/ScriptParser.h"
#include "harness/ScriptVerbs.h"

namespace {

TEST(ScriptVerbsTest, TheTableNamesEachCommandOnceAndTheReaderKnowsIt) {
    for (size_t i = 0; i < kScriptVerbCount; ++i) {
        const ScriptVerbInfo& verb = kScriptVerbs[i];
        SCOPED_TRACE(verb.name);
        EXPECT_NE(verb.verb, ScriptVerb::None);
        // Starting after i compares each pair once and keeps an entry from being compared with
        // itself.
        for (size_t k = i + 1; k < kScriptVerbCount; ++k) {
            EXPECT_STRNE(verb.name, kScriptVerbs[k].name);
            EXPECT_NE(verb.verb, kScriptVerbs[k].verb);
        }
        // Both lookups must return the address of the table entry itself, not of an equal copy.
        EXPECT_EQ(FindVerb(verb.name), &verb);
        EXPECT_EQ(FindVerb(verb.verb), &verb);
        // Every verb is known to the reader (an unknown one says so).
        ScriptCommand command;
        std::string error;
        // The result is ignored on purpose: a bare name often lacks its arguments, as "pass" does,
        // and is then refused. Only the kind of refusal matters.
        ParseScriptLine(verb.name, command, error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << error;
    }
    EXPECT_EQ(FindVerb("dance"), nullptr);
    EXPECT_STREQ(VerbName(ScriptVerb::None), "");
}

TEST(ScriptVerbsTest, EveryEnumeratedVerbIsInTheTable) {
    // The enumeration ends at WindowSize: a verb added to it without a table entry is caught.
    for (int v = int(ScriptVerb::None) + 1; v <= int(ScriptVerb::WindowSize); ++v)
        EXPECT_NE(FindVerb(ScriptVerb(v)), nullptr) << v;
    // The count equals the last value only while None is 0 and the values have no gaps. Together
    // with the uniqueness checked above, this rules out surplus entries.
    EXPECT_EQ(kScriptVerbCount, size_t(ScriptVerb::WindowSize));
}

TEST(ScriptVerbsTest, EveryLineTheRecorderWritesReadsBackAsItsCommand) {
    // The lines as the recorder makes them, with the words it puts after each verb.
    struct Case {
        std::string line;
        ScriptVerb verb;
        // Words turn into numbers here: a button word gives its index in kButtonWords, so the
        // second one reads back as 1, and focus gives 1 for in and 0 for out.
        long long a, b;
        std::string text;
    } cases[] = {
        {ScriptLine(ScriptVerb::Seed, {"4294967295"}), ScriptVerb::Seed, 4294967295LL, 0, ""},
        {ScriptLine(ScriptVerb::Display, {kDisplayWordFullscreen}), ScriptVerb::Display, 0, 0, kDisplayWordFullscreen},
        {ScriptLine(ScriptVerb::Display, {kDisplayWordWindow}), ScriptVerb::Display, 0, 0, kDisplayWordWindow},
        {ScriptLine(ScriptVerb::WindowSize, {"640", "300"}), ScriptVerb::WindowSize, 640, 300, ""},
        {ScriptLine(ScriptVerb::Pass, {"20"}), ScriptVerb::Pass, 20, 1, ""},
        {ScriptLine(ScriptVerb::Pass, {"20", "7"}), ScriptVerb::Pass, 20, 7, ""},
        {ScriptLine(ScriptVerb::Mouse, {"-3", "299"}), ScriptVerb::Mouse, -3, 299, ""},
        {ScriptLine(ScriptVerb::Press, {kButtonWords[0]}), ScriptVerb::Press, 0, 0, ""},
        {ScriptLine(ScriptVerb::Release, {kButtonWords[1]}), ScriptVerb::Release, 1, 0, ""},
        {ScriptLine(ScriptVerb::Press, {kButtonWords[2]}), ScriptVerb::Press, 2, 0, ""},
        {ScriptLine(ScriptVerb::KeyDown, {"156"}), ScriptVerb::KeyDown, 156, 0, ""},
        {ScriptLine(ScriptVerb::KeyUp, {"1"}), ScriptVerb::KeyUp, 1, 0, ""},
        {ScriptLine(ScriptVerb::Type, {" two  spaces"}), ScriptVerb::Type, 0, 0, " two  spaces"},
        {ScriptLine(ScriptVerb::Focus, {kFocusWordIn}), ScriptVerb::Focus, 1, 0, ""},
        {ScriptLine(ScriptVerb::Focus, {kFocusWordOut}), ScriptVerb::Focus, 0, 0, ""},
        {ScriptLine(ScriptVerb::Expect, {"24", "0", "a row "}), ScriptVerb::Expect, 24, 0, "a row "},
        {ScriptLine(ScriptVerb::ExpectPixel, {"639", "299", "1020FF"}), ScriptVerb::ExpectPixel, 639, 299, "1020FF"},
        {ScriptLine(ScriptVerb::Quit), ScriptVerb::Quit, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // This must hold before the last character is cut off below, or the cut would take a
        // character of the command.
        ASSERT_TRUE(c.line.ends_with("\n"));
        ScriptCommand command;
        std::string error;
        // The parser gets the line without its newline. Nothing else is trimmed, so the trailing
        // space of "a row " has to survive the round trip.
        ASSERT_TRUE(ParseScriptLine(c.line.substr(0, c.line.size() - 1), command, error)) << error;
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.a, c.a);
        EXPECT_EQ(command.b, c.b);
        EXPECT_EQ(command.text, c.text);
    }
}

}  // namespace
