/*
 * Converts between UTF-8 and Latin-1 with one shared decoder that returns 0 for a malformed
 * sequence. Utf8ToLatin1 answers that by skipping a byte and going on, while ToUtf8 takes a single
 * failure as the sign that the whole text is Latin-1.
 */
#include "platform/Latin1.h"

#include <cstdint>

namespace plat {
namespace {

// Length of the UTF-8 sequence starting at i and its code point; 0 when malformed.
size_t DecodeUtf8(const std::string& text, size_t i, uint32_t& codePoint) {
    auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t lead = byte(i);
    size_t length;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the following bytes are read, so a sequence cut off by the end of the text
    // counts as malformed.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, which is below 0x80 and so refused.
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return 0;  // overlong or too large
    return length;
}

}  // namespace

std::string Utf8ToLatin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t codePoint = 0;
        size_t length = DecodeUtf8(utf8, i, codePoint);
        if (length == 0) {
            // Only one byte is skipped, so a good character after a broken lead survives: C3 41
            // gives "A".
            ++i;
            continue;
        }
        if (codePoint <= 0xFF) out += char(codePoint);
        i += length;
    }
    return out;
}

std::string ToUtf8(const std::string& text) {
    bool valid = true;
    for (size_t i = 0; i < text.size() && valid;) {
        uint32_t codePoint = 0;
        size_t length = DecodeUtf8(text, i, codePoint);
        valid = length != 0;
        i += length;
    }
    if (valid) return text;
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // The top two bits go into the lead byte and the low six into the next: E9 becomes C3
            // A9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace plat
