/*
 * Finds the running program's path through Linux's /proc link, or returns an empty string.
 */
#include <unistd.h>

#include <climits>

#include "platform/Module.h"

namespace plat {

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    return std::string(buffer, size_t(n));
}

}  // namespace plat
