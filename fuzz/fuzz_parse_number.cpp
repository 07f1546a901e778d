// Number conversions over arbitrary text: both parsers and the settings views must neither
// crash nor hit undefined behaviour (the 64-bit wrap is done in unsigned arithmetic).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/CVariables.h"
#include "app/ParseNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the radix; the rest is the text.
    int radix = data[0] & 1 ? 16 : 10;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    int64_t lenient = ParseNumber(text, radix);
    int64_t strict = ParseNumberStrict(text, radix);
    CVariables variables;
    variables.SetString("v", text);
    int32_t asInt = variables.GetInt("v");
    double asFloat = variables.GetFloat("v");
    // GetInt is ParseNumber in radix 10 cut to 32 bits.
    if (asInt != int32_t(uint32_t(uint64_t(ParseNumber(text, 10))))) __builtin_trap();
    (void)lenient;
    (void)strict;
    (void)asFloat;
    return 0;
}
