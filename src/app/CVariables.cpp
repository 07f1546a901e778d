/*
 * Keeps every value as text in one map and converts it at each read, so a value set as text can be
 * read as a number and the reverse. The getters search with find, so reading an absent name does
 * not create it.
 */
#include "app/CVariables.h"

#include <cctype>
#include <cstdlib>

#include "app/ParseNumber.h"

namespace {
// The longest decimal floating-point prefix after leading white space, 0.0 if there is none.
// Hexadecimal, "inf" and "nan" forms are not numbers here.
double ParseDecimalFloat(const std::string& text) {
    // The prefix is measured by hand and strtod sees just that slice, which keeps the forms it
    // would otherwise accept, such as hexadecimal, away from it.
    size_t i = 0, n = text.size();
    auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = i;
    while (digit(i)) ++i;
    if (i < n && text[i] == '.') {
        ++i;
        while (digit(i)) ++i;
    }
    // No digit was seen: either nothing was consumed after the sign, or a lone point. ".5" and
    // "5." both pass.
    if (i == mantissa || (i == mantissa + 1 && text[mantissa] == '.')) return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
        // The exponent counts when a digit follows: "2e3" is 2000, while "2e+" stops before the
        // 'e' and is 2.
        if (digit(e)) {
            while (digit(e)) ++e;
            i = e;
        }
    }
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}
}  // namespace

std::string CVariables::GetString(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

void CVariables::SetString(const std::string& name, const std::string& value) { values[name] = value; }

int32_t CVariables::GetInt(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return 0;
    // Keeps the low 32 bits, so "4294967297" reads as 1.
    return int32_t(uint32_t(uint64_t(ParseNumber(it->second, 10))));
}

void CVariables::SetInt(const std::string& name, int32_t value) { values[name] = std::to_string(value); }

double CVariables::GetFloat(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return 0.0;
    return ParseDecimalFloat(it->second);
}

void CVariables::Erase(const std::string& name) { values.erase(name); }
