// Console lines, executed directly and typed key by key (byte 2 stands for F3).
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/CConsole.h"

namespace {
constexpr uint8_t kRecallKey = 2;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CConsole* console = new CConsole;
    std::string line(reinterpret_cast<const char*>(data), size);
    console->Execute(line);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == kRecallKey)
            console->RecallLastCommand();
        else
            console->TypeCharacter(data[i]);
    }
    console->TypeCharacter(13);
    if (console->GetOutput().size() > CConsole::kMaxOutputLines ||
        console->GetConsoleInput().size() > CConsole::kMaxInputLength)
        __builtin_trap();
    return 0;
}
