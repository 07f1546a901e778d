// Command-line splitting over arbitrary lines. Arguments that come out of a split hold no
// double quote, so joining them with the platform's quoting and splitting again must give
// the same arguments back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments = ParseCommandLine(line);
    for (const std::string& argument : arguments)
        if (argument.find('"') != std::string::npos) __builtin_trap();
    if (ParseCommandLine(plat::JoinCommandLine(arguments)) != arguments) __builtin_trap();
    HasOption(arguments, "f");
    HasOption(arguments, "");
    if (!arguments.empty()) HasOption(arguments, arguments.front());
    return 0;
}
