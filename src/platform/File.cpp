// The part of the file layer that is the same on every system.
#include "platform/File.h"

namespace plat {

std::string NativePath(const char* path) {
    std::string native = path ? path : "";
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

}  // namespace plat
