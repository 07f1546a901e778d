/*
 * Both conversions let Start consume the prefix and spaces, then fold the remaining characters
 * from left to right. The value is multiplied before each character is looked at, so a character
 * that is no digit still shifts the result by one place.
 */
#include "app/ParseNumber.h"

namespace {

// -1 for a character that is not a hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The prefix rule and the leading spaces shared by both conversions.
size_t Start(std::string_view text, int& radix) {
    size_t position = 0;
    // The prefix has to be at position 0 and overrides the caller's radix. In decimal " 0x10" has
    // no prefix and the lenient result is 10.
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        position = 2;
        radix = 16;
    } else if (!text.empty() && text[0] == '#') {
        position = 1;
        radix = 16;
    }
    while (position < text.size() && text[position] == ' ') ++position;
    return position;
}

}  // namespace

// Unsigned arithmetic so that the documented wrap-around is defined behaviour.
int64_t ParseNumber(std::string_view text, int radix) {
    size_t i = Start(text, radix);
    uint64_t value = 0;
    if (radix == 16) {
        for (; i < text.size(); ++i) {
            // "0x1g2" goes 1, 16, 258.
            value *= 16;
            int digit = HexDigit(text[i]);
            if (digit >= 0) value += uint64_t(digit);
        }
        return int64_t(value);
    }
    bool negative = false;
    for (; i < text.size(); ++i) {
        value *= 10;
        // A '-' elsewhere is a zero digit: "1-2" goes 1, 10, 102, and " -5" is 5.
        if (i == 0 && text[i] == '-')
            negative = true;
        else if (IsDigit(text[i]))
            value += uint64_t(text[i] - '0');
    }
    return int64_t(negative ? 0 - value : value);
}

int64_t ParseNumberStrict(std::string_view text, int radix) {
    size_t i = Start(text, radix);
    if (i < text.size()) {
        char c = text[i];
        // "x12" is 0 here but 12 in the lenient conversion. A '-' also passes in radix 16, where
        // the loop then stops at it with 0.
        if (!IsDigit(c) && c != '-' && !(radix == 16 && HexDigit(c) >= 0)) return 0;
    }
    uint64_t value = 0;
    if (radix == 16) {
        for (; i < text.size(); ++i) {
            value *= 16;
            int digit = HexDigit(text[i]);
            // The scaling has already happened, so "0x1g2" ends at 16.
            if (digit < 0) break;
            value += uint64_t(digit);
        }
        return int64_t(value);
    }
    bool negative = false;
    for (; i < text.size(); ++i) {
        // "1-2x" goes 1, 10, 102, 1020: the '-' is passed over and the 'x' scales before it stops
        // the loop.
        value *= 10;
        char c = text[i];
        if (i == 0 && c == '-')
            negative = true;
        else if (IsDigit(c))
            value += uint64_t(c - '0');
        else if (c != '-')
            break;
    }
    return int64_t(negative ? 0 - value : value);
}
