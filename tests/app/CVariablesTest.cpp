/*
 * Checks that CVariables keeps values as text and converts them on reading, with separate rules
 * for integers and floats.
 */
#include "app/CVariables.h"

#include <gtest/gtest.h>

namespace {

TEST(CVariablesTest, IntAndFloatViewsOfStoredText) {
    struct Case {
        const char* value;
        int32_t asInt;
        double asFloat;
    };
    // The integer view multiplies by ten before it looks at a character, so "  2.5x" runs 2, 20,
    // 205, 2050. The float view stops at the first character that doesn't fit.
    const Case cases[] = {
        {"0x1F", 31, 0.0},
        {"#ff", 255, 0.0},
        {"-12", -12, -12.0},
        {"12 ", 120, 12.0},
        {"", 0, 0.0},
        {"50", 50, 50.0},
        {"  2.5x", 2050, 2.5},
        {"abc", 0, 0.0},
        {"4294967297", 1, 4294967297.0},  // cut to 32 bits
        {"1e3", 103, 1000.0},
        {"-.5e-1", -5001, -0.05},
        {".", 0, 0.0},
        {"1e", 10, 1.0},
        {"inf", 0, 0.0},
        {"0x10", 16, 0.0},
        {"\t 3", 3, 3.0},
    };
    CVariables v;
    for (const Case& c : cases) {
        v.SetString("k", c.value);
        EXPECT_EQ(v.GetInt("k"), c.asInt) << '"' << c.value << '"';
        EXPECT_DOUBLE_EQ(v.GetFloat("k"), c.asFloat) << '"' << c.value << '"';
    }
}

TEST(CVariablesTest, AbsentNamesReadEmptyAndEraseRemoves) {
    CVariables v;
    EXPECT_EQ(v.GetString("none"), "");
    EXPECT_EQ(v.GetInt("none"), 0);
    EXPECT_EQ(v.GetFloat("none"), 0.0);
    v.SetInt("n", -7);
    EXPECT_EQ(v.GetString("n"), "-7");
    v.Erase("n");
    // Erasing a name that is already gone is allowed.
    v.Erase("n");
    EXPECT_FALSE(v.Has("n"));
    EXPECT_EQ(v.GetString("n"), "");
}

}  // namespace
