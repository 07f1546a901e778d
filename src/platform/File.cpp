// The part of the file layer that is the same on every system, built on the calls that
// posix/PosixFile.cpp and win32/Win32File.cpp implement.
#include "platform/File.h"

#include <string>

namespace plat {

std::string NativePath(const char* path) {
    std::string native = path ? path : "";
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

bool WriteWholeFile(const char* path, int mode, const void* data, size_t size, std::string& error) {
    FileHandle file = OpenFile(path, mode);
    if (file == kInvalidFile) {
        error = PathExists(path) ? "it exists and is not a plain file that may be replaced"
                                 : "the file cannot be created there";
        return false;
    }
    long written = size ? WriteFile(file, data, size) : 0;
    bool closed = CloseFile(file);
    if (written < 0 || size_t(written) != size) {
        error = "only " + std::to_string(written < 0 ? 0 : written) + " of " + std::to_string(size) +
                " bytes could be written; check the free space of the drive";
        return false;
    }
    if (!closed) {
        error = "the system could not store the file; check the free space of the drive";
        return false;
    }
    return true;
}

}  // namespace plat
