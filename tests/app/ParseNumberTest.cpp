#include "app/ParseNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* text;
    int radix;
    int64_t lenient, strict;
};

// Both conversions scale before they look at a character, so a stopping or skipped character
// has already multiplied the value.
const Case kCases[] = {
    {"", 10, 0, 0},
    {"12", 10, 12, 12},
    {"-12", 10, -12, -12},
    {"12 ", 10, 120, 120},
    {"12x", 10, 120, 120},
    {"1x2", 10, 102, 10},
    {" -5", 10, 5, 5},  // a minus counts only at position 0 of the whole text
    {"   7", 10, 7, 7},
    {"abc", 10, 0, 0},
    {"-", 10, 0, 0},
    {"1-2", 10, 102, 102},  // strict passes over a later minus, lenient counts it as 0
    {"0x1F", 10, 31, 31},
    {"0X1F", 10, 10, 0},  // only a lower-case x makes the prefix
    {"#ff", 10, 255, 255},
    {"# ff", 10, 255, 255},
    {"#fg", 10, 240, 240},
    {"7f", 16, 127, 127},
    {"xyz", 16, 0, 0},
    {"-5", 16, 5, 0},
    {"0x", 10, 0, 0},
    {"12", 8, 12, 12},                   // any radix but 16 is decimal
    {"18446744073709551617", 10, 1, 1},  // wraps in 64 bits
    {"0xFFFFFFFFFFFFFFFF", 10, -1, -1},
};

TEST(ParseNumberTest, LenientAndStrictTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ParseNumber(c.text, c.radix), c.lenient) << '"' << c.text << "\" radix " << c.radix;
        EXPECT_EQ(ParseNumberStrict(c.text, c.radix), c.strict) << '"' << c.text << "\" radix " << c.radix;
    }
}

}  // namespace
