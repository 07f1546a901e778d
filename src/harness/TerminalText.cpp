/*
 * Turns outside text into a form fit for display, by a byte scan in Printable that copies or
 * escapes and by a count of character starts in Excerpt; neither keeps state between calls.
 */
#include "harness/TerminalText.h"

#include <cstdint>

std::string Printable(const std::string& text) {
    std::string out;
    auto escape = [&out](unsigned char c) {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                escape(c);
            else
                out += char(c);
            ++i;
            continue;
        }
        // A whole, shortest-form UTF-8 sequence outside the C1 controls passes; anything else
        // is escaped byte by byte.
        size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        bool whole = length > 0 && i + length <= text.size();
        uint32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        // Testing whole first keeps the read inside the text and ends the loop at the first byte
        // that is no continuation.
        for (size_t k = 1; whole && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (whole) {
            bool shortest = length == 2 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
            // C2 9B decodes to 0x9B, a C1 control, so it is refused and comes out as \xC2\x9B.
            whole =
                shortest && !(code >= 0x80 && code < 0xA0) && !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF;
        }
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            // One byte is consumed here, so the scan can pick up a good sequence that starts at
            // the next one.
            escape(c);
            ++i;
        }
    }
    return out;
}

std::string Excerpt(const std::string& text) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The cut falls where character 101 starts, never inside a sequence; exactly 100
        // characters come back unchanged.
        if (characters++ == kMaxQuotedCharacters)
            return text.substr(0, i) + "... (" + std::to_string(text.size()) + " bytes)";
    }
    return text;
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }
