/*
 * Checks both directions of the text conversion: Utf8ToLatin1 drops malformed sequences and
 * characters without a Latin-1 byte, while ToUtf8 converts only text that is not UTF-8 already.
 */
#include <gtest/gtest.h>

#include "platform/Latin1.h"

using namespace plat;

namespace {

TEST(Latin1Test, Utf8ToLatin1KeepsWhatFitsAndDropsTheRest) {
    struct Case {
        std::string utf8, latin1;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},  // umlauts and sharp s
        {"\xE2\x82\xAC", ""},                                      // euro sign: not Latin-1
        {"\xF0\x9F\x98\x80x", "x"},                                // four-byte sequence
        {"\xC0\xA1", ""},                                          // overlong form
        {"\xC3", ""},                                              // cut short
        {"a\xFF"
         "b",
         "ab"},  // stray byte
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
}

TEST(Latin1Test, ToUtf8LeavesUtf8AloneAndConvertsLatin1) {
    EXPECT_EQ(ToUtf8("TRN6"), "TRN6");
    EXPECT_EQ(ToUtf8("Couldn\xC2\xB4t"), "Couldn\xC2\xB4t");
    // A lone B4 is a continuation byte without a lead, so the text cannot be UTF-8; read as
    // Latin-1 it becomes C2 B4.
    EXPECT_EQ(ToUtf8("Couldn\xB4t"), "Couldn\xC2\xB4t");
}

}  // namespace
