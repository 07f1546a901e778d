// The parameter parser of state requests ("Name(key=value, ...)") over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/StateRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string name;
    std::map<std::string, std::string> params;
    ParseStateName(text, name, params);
    // The name is the text up to the first '(' and never holds one.
    if (text.compare(0, name.size(), name) != 0 || name.find('(') != std::string::npos) __builtin_trap();
    if (name.size() == text.size() && !params.empty()) __builtin_trap();
    for (const auto& [key, value] : params)
        if (key.find('=') != std::string::npos || key.find(',') != std::string::npos) __builtin_trap();
    return 0;
}
