/*
 * Checks the tokenizer in two ways: a table of inputs with their complete expected token lists,
 * and single tests for symbol registration, debug output and list filtering. The table runs on a
 * tokenizer that also knows the console words, while the single tests start from a plain one. Both
 * rely on the type numbers: the operators hold 8 to 27, so the first newly registered symbol gets
 * 28. Each test builds its own tokenizer, because registering symbols changes the types and use
 * counts that later calls see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "text/CConsole.h"
#include "text/Tokenizer.h"

namespace {

// The zero defaults are checked too: a row that gives only type and text also demands that the
// token carries no number.
struct Expected {
    int type;
    std::string text;
    int32_t value = 0;
    double realValue = 0;
};

struct TokenizeCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // GoogleTest accepts there.
    const char* name;
    std::string input;
    std::vector<Expected> tokens;
};

// A tokenizer with the console's command words registered (types 28 to 39).
Tokenizer ConsoleTokenizer() {
    Tokenizer t;
    // The order of the words fixes their types: "set" comes first and gets 28, "info" comes
    // twelfth and gets 39. Rows that expect 28, 38 or 39 break if a word is inserted or moved.
    for (const char* word :
         {"set", "inc", "dec", "erase", "toggle", "quit", "help", "sound", "play", "stop", "loop", "info"})
        t.GetTokenId(word);
    return t;
}

// Bare numbers are operator or console word types. A number's text and its value can differ:
// "1.5.2" stays whole as text while its real value is 1.5, and "99999999999" keeps its digits
// while the value stops at INT32_MAX. The input with a zero byte passes its length, since a plain
// literal would end at that byte.
const std::vector<TokenizeCase> kCases = {
    {"ConsoleLine", "set x 12", {{28, "set"}, {TOKEN_WORD, "x"}, {TOKEN_INTEGER, "12", 12}}},
    {"KeywordsKeepOrder", "info loop", {{39, "info"}, {38, "loop"}}},
    {"RealStopsAtSecondPoint", "1.5.2", {{TOKEN_REAL, "1.5.2", 0, 1.5}}},
    {"LeadingPointIsOperator", ".5", {{15, "."}, {TOKEN_INTEGER, "5", 5}}},
    {"MinusIsOperator", "-3", {{17, "-"}, {TOKEN_INTEGER, "3", 3}}},
    {"IntegerSaturates", "99999999999", {{TOKEN_INTEGER, "99999999999", INT32_MAX}}},
    {"EscapedQuote", "\"x\\\"y\"", {{TOKEN_STRING, "x\"y"}}},
    {"Escapes", "\"a\\nb\\rc\\td\\\\e\\qf\"", {{TOKEN_STRING, "a\nb\rc\td\\eqf"}}},
    {"EmptyString", "\"\" 1", {{TOKEN_STRING, ""}, {TOKEN_INTEGER, "1", 1}}},
    {"UnterminatedStringRunsToEnd", "\"abc", {{TOKEN_STRING, "abc"}}},
    {"BackslashLastEndsString", "\"ab\\", {{TOKEN_STRING, "ab"}}},
    {"BrokenStringEatsLineFeed", "\"abc\nx", {{TOKEN_OTHER, "abc"}, {TOKEN_WORD, "x"}}},
    {"BrokenStringByCrKeepsLf", "\"abc\r\nx", {{TOKEN_OTHER, "abc"}, {TOKEN_LINE_BREAK, "\n"}, {TOKEN_WORD, "x"}}},
    {"LineComment", "a//b\r\n", {{TOKEN_WORD, "a"}, {TOKEN_COMMENT, "//b"}, {TOKEN_LINE_BREAK, "\n"}}},
    {"BlockComment", "a/* b */c", {{TOKEN_WORD, "a"}, {TOKEN_COMMENT, "/* b */"}, {TOKEN_WORD, "c"}}},
    {"UnterminatedBlockComment", "/* b", {{TOKEN_COMMENT, "/* b*/"}}},
    {"SlashAlone", "a/b", {{TOKEN_WORD, "a"}, {21, "/"}, {TOKEN_WORD, "b"}}},
    {"LineBreaks",
     "a\nb\r\nc",
     {{TOKEN_WORD, "a"}, {TOKEN_LINE_BREAK, "\n"}, {TOKEN_WORD, "b"}, {TOKEN_LINE_BREAK, "\n"}, {TOKEN_WORD, "c"}}},
    {"LoneCarriageReturn", "a\rb", {{TOKEN_WORD, "a"}, {TOKEN_OTHER, "\r"}, {TOKEN_WORD, "b"}}},
    {"BlanksSkipped", " \t a \t", {{TOKEN_WORD, "a"}}},
    {"Latin1Word",
     "gr\xF6\xDF"
     "e",
     {{TOKEN_WORD,
       "gr\xF6\xDF"
       "e"}}},
    {"UmlautsAreWordCharacters", "\xC4\xD6\xDC\xE4\xFC_9", {{TOKEN_WORD, "\xC4\xD6\xDC\xE4\xFC_9"}}},
    {"AccentIsOther", "\xE9", {{TOKEN_OTHER, "\xE9"}}},
    {"WordThenDigits", "a12 12a", {{TOKEN_WORD, "a12"}, {TOKEN_INTEGER, "12", 12}, {TOKEN_WORD, "a"}}},
    {"Operators", "()[]{}:.+-;,*/|#=<>!", {{8, "("},  {9, ")"},  {10, "["}, {11, "]"}, {12, "{"}, {13, "}"}, {14, ":"},
                                           {15, "."}, {16, "+"}, {17, "-"}, {18, ";"}, {19, ","}, {20, "*"}, {21, "/"},
                                           {22, "|"}, {23, "#"}, {24, "="}, {25, "<"}, {26, ">"}, {27, "!"}}},
    {"UnknownCharacters", "@$", {{TOKEN_OTHER, "@"}, {TOKEN_OTHER, "$"}}},
    {"ZeroByte", std::string("a\0b", 3), {{TOKEN_WORD, "a"}, {TOKEN_OTHER, std::string(1, '\0')}, {TOKEN_WORD, "b"}}},
    {"Empty", "", {}},
};

class TokenizeTable : public testing::TestWithParam<TokenizeCase> {};

TEST_P(TokenizeTable, GivesTheTokens) {
    const TokenizeCase& c = GetParam();
    Tokenizer t = ConsoleTokenizer();
    TokenList tokens = t.Tokenize(c.input);
    // Stops the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(tokens.size(), c.tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].type, c.tokens[i].type);
        EXPECT_EQ(tokens[i].text, c.tokens[i].text);
        EXPECT_EQ(tokens[i].value, c.tokens[i].value);
        EXPECT_DOUBLE_EQ(tokens[i].realValue, c.tokens[i].realValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Tokenizer, TokenizeTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tokenizer, BrokenConstantWritesTwoDebugLines) {
    TokenList tokens;
    {
        // The inner scope ends the capture before the lines are read; the token list is declared
        // outside it to outlive the scope.
        LogCapture log;
        Tokenizer t;
        tokens = t.Tokenize("\"abc\n");
    }
    const std::vector<std::string>& logged = LogCapture::Lines();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].type, TOKEN_OTHER);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!\n");
    EXPECT_EQ(logged[1], "\"abc\"...\n");
}

TEST(Tokenizer, LongerSymbolWinsOverItsPrefix) {
    Tokenizer t;
    int equals = t.GetTokenId("==");
    int arrow = t.GetTokenId("->");
    // Gives a, ==, b, =, c, ->. Were the shorter symbols taken first, the same input would split
    // into eight tokens.
    TokenList tokens = t.Tokenize("a==b=c->");
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[1].type, equals);
    EXPECT_EQ(tokens[3].type, 24);
    EXPECT_EQ(tokens[5].type, arrow);
    EXPECT_EQ(tokens[5].text, "->");
}

TEST(Tokenizer, EmptySymbolNeverMatches) {
    Tokenizer t;
    // An empty symbol would fit at every position without consuming a character, so "@" must still
    // come out as an unknown character.
    t.GetTokenId("");
    TokenList tokens = t.Tokenize("@");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].type, TOKEN_OTHER);
}

TEST(Tokenizer, GetTokenIdRegistersAfterTheLargestTypeAndCountsUses) {
    Tokenizer t;
    EXPECT_EQ(t.GetTokenId("set"), 28);
    EXPECT_EQ(t.GetTokenId("inc"), 29);
    EXPECT_EQ(t.GetTokenId("set"), 28);
    EXPECT_EQ(t.UseCount("set"), 2);
    EXPECT_EQ(t.UseCount("inc"), 1);
    EXPECT_EQ(t.UseCount("nothing"), 0);
    // An explicit type leaves a gap: the next automatic one follows the largest, 100, and not the
    // last automatic one, 29.
    EXPECT_EQ(t.AddToken(100, "big"), 100);
    EXPECT_EQ(t.GetTokenId("next"), 101);
    // Tokenizing looks symbols up without counting.
    t.Tokenize("set set");
    EXPECT_EQ(t.UseCount("set"), 2);
}

TEST(Tokenizer, AddTokenKeepsAnExistingType) {
    Tokenizer t;
    EXPECT_EQ(t.AddToken(40, "("), 8);
    EXPECT_EQ(t.TypeOf("("), 8);
    // One use comes from registering the operators, the second from the AddToken call, although
    // its type 40 was not taken.
    EXPECT_EQ(t.UseCount("("), 2);
}

TEST(Tokenizer, RegisterOperatorsOnlyIntoAnEmptyTable) {
    Tokenizer t;
    t.AddToken(8, "(");
    t.RegisterOperators();
    // Registering the operators again would have raised this to 3.
    EXPECT_EQ(t.UseCount("("), 2);
    EXPECT_EQ(t.GetTokenId("new"), 28);
}

TEST(Tokenizer, RemoveLineBreaksAndCommentsKeepOrder) {
    Tokenizer t;
    // Seven tokens: three words, two comments and two line breaks. Dropping the breaks leaves
    // five, dropping the comments three.
    TokenList tokens = t.Tokenize("a // x\nb /* y */ c\n");
    t.RemoveLineBreaks(tokens);
    ASSERT_EQ(tokens.size(), 5u);
    t.RemoveComments(tokens);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].text, "a");
    EXPECT_EQ(tokens[1].text, "b");
    EXPECT_EQ(tokens[2].text, "c");
}

TEST(Tokenizer, WithoutEscapesBackslashIsText) {
    Tokenizer t;
    // Must be set before Tokenize. With escapes on, as in the table, the backslash and n would
    // become one line feed.
    t.escapes = false;
    TokenList tokens = t.Tokenize("\"a\\nb\"");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].text, "a\\nb");
}

}  // namespace
