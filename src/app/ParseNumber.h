// Text to 64-bit integer: decimal, or hexadecimal after "0x" or "#". Neither conversion ever
// fails; text that is not a number gives whatever the rules make of it.
#pragma once

#include <cstdint>
#include <string_view>

// Lenient: every character after the prefix and leading spaces scales the value by the radix;
// digits add, anything else counts as 0. A '-' at position 0 of the whole text negates.
// Wraps in 64 bits. Radix 16 or anything else, which is taken as 10.
int64_t ParseNumber(std::string_view text, int radix);

// Strict: 0 when the first character after prefix and spaces is not a digit (or '-'); stops
// at the first character that is not a digit (decimal: a '-' is passed over). The value is
// scaled before a character is examined, so "12x" gives 120 here too.
int64_t ParseNumberStrict(std::string_view text, int radix);
