#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/CTextTemplate.h"

namespace {

struct Case {
    const char* text;
    std::vector<int> args;
    const char* expected;
};

// Names the case by its template in test listings.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextTemplateFormat : public ::testing::TestWithParam<Case> {};

TEST_P(TextTemplateFormat, FillsPlaceholders) {
    const Case& c = GetParam();
    CTextTemplate t(c.text);
    for (int a : c.args) t = t.AddArgument(a);
    EXPECT_EQ(t.Format(), c.expected) << "template " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextTemplateFormat,
    ::testing::Values(Case{"%%", {}, "%"}, Case{"%1%%%", {30}, "30%"},
                      Case{"% 1:4%", {12345}, "12345"},  // longer than a positive width stays whole
                      Case{"% 1:-4%", {12345}, "2345"},  // a negative width keeps the last characters
                      Case{"%1:4%", {7}, "7   "},        // no pad character: left-aligned
                      Case{"% 1:4%", {7}, "   7"},       // a pad character, even a blank, right-aligns
                      Case{"%01:4%", {-7}, "-007"},      // zeros go after the minus sign
                      Case{"%2%", {1}, ""}, Case{"%0%", {1}, ""}, Case{"%abc%", {1}, ""},
                      Case{"a%1", {1}, "a"},  // an open placeholder at the end is dropped
                      Case{"%1:2x%", {255}, "FF"}, Case{"%1:2x%", {0}, "0 "}, Case{"%1x%", {-1}, "FFFFFFFFFFFFFFFF"},
                      Case{"%1:1x%", {0x1F}, "F"},  // lowest digits only
                      Case{"Foam: % 1:4%", {5}, "Foam:    5"}, Case{"Hair: % 1:3%%%", {7}, "Hair:   7%"},
                      Case{"You earn %1% credits.", {-250}, "You earn -250 credits."}, Case{"%2%-%1%", {1, 2}, "2-1"},
                      Case{"%1:4:9%", {3}, "3   "}));  // precision has no effect on text

TEST(TextTemplate, AddArgumentLeavesTheOriginalUnchanged) {
    CTextTemplate base("%1%");
    CTextTemplate withArg = base.AddArgument(42);
    EXPECT_EQ(base.Format(), "");
    EXPECT_EQ(withArg.Format(), "42");
}

}  // namespace
