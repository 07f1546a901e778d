#include "platform/Module.h"
#include "platform/win32/Win32Api.h"

namespace plat {

std::string ExecutablePath() {
    // Paths longer than MAX_PATH are possible; grow until the name fits.
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return "";
        if (n < buffer.size()) return buffer.substr(0, n);
        if (buffer.size() >= 32768) return "";
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace plat
