/*
 * Builds a text by putting decimal arguments into its numbered placeholders. AddArgument returns a
 * longer copy, so calls can be chained and the first call supplies index 1. Format walks the text
 * once, switching between plain text and placeholder at each percent sign, and passes each closed,
 * non-empty placeholder to AppendArgument, which parses it, then converts, pads and cuts the
 * value.
 */
#include "game/CTextTemplate.h"

#include <cstdint>
#include <cstdio>

#include "app/ParseNumber.h"

CTextTemplate CTextTemplate::AddArgument(int value) const {
    CTextTemplate copy = *this;
    copy.arguments.push_back(std::to_string(value));
    return copy;
}

std::string CTextTemplate::Format() const {
    std::string out, placeholder;
    bool inside = false;
    for (char c : text) {
        if (c != '%') {
            (inside ? placeholder : out) += c;
        } else if (!inside) {
            placeholder.clear();
            inside = true;
        } else {
            inside = false;
            if (placeholder.empty())
                out += '%';
            else
                AppendArgument(out, placeholder);
        }
    }
    return out;  // a placeholder still open at the end is dropped
}

void CTextTemplate::AppendArgument(std::string& out, const std::string& placeholder) const {
    char pad = 0;
    bool hex = false;
    int fields[3] = {0, 0, 0};
    int fieldCount = 0;
    int number = 0;
    bool minus = false;
    auto endNumber = [&] {
        if (fieldCount < 3) fields[fieldCount] = minus ? -number : number;
        ++fieldCount;
        number = 0;
        minus = false;
    };
    // Only the first character can set a pad, so a later 0 is a digit. " 1:4" gives a space as
    // pad, index 1 and width 4, which turns 75 into two spaces and 75.
    for (size_t i = 0; i < placeholder.size(); ++i) {
        char c = placeholder[i];
        if (c >= '1' && c <= '9')
            number = number * 10 + (c - '0');
        else if (c == '0' && i == 0)
            pad = '0';
        else if (c == '0')
            number *= 10;
        else if (c == '-')
            minus = true;
        else if (c == ':')
            endNumber();
        else if (c == 'x')
            hex = true;
        else if (i == 0)
            pad = c;
    }
    endNumber();

    int index = fields[0];
    // Indexes count from 1; one without an argument adds nothing to the output.
    if (index <= 0 || size_t(index) > arguments.size()) return;
    std::string value = arguments[size_t(index) - 1];
    int width = fields[1];
    bool cut = false;
    if (width < 0) {
        width = -width;
        cut = true;
    }
    if (hex) {
        uint64_t bits = uint64_t(ParseNumberStrict(value, 10));
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(bits));
        std::string all = digits;
        // Keeps the low digits: 300 is 12C, and at width 2 it becomes 2C.
        if (width > 0 && width < 16) all = all.substr(size_t(16 - width));
        size_t first = all.find_first_not_of('0');
        value = first == std::string::npos ? "0" : all.substr(first);
    }
    if (width > 0 && value.size() < size_t(width)) {
        size_t missing = size_t(width) - value.size();
        // Zeros go in behind a minus sign, so -5 at width 4 becomes -005.
        if (!pad)
            value.append(missing, ' ');
        else if (pad == '0' && !value.empty() && value[0] == '-')
            value.insert(1, missing, '0');
        else
            value.insert(0, missing, pad);
    }
    if (cut && value.size() > size_t(width)) value = value.substr(value.size() - size_t(width));
    out += value;
}
