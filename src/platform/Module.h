// The running program: its executable path and its command line.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Absolute path of the executable (from /proc/self/exe); "" if it cannot be read.
std::string ExecutablePath();

// Records the process arguments; main() calls it first. Before that the command line is "".
void SetProcessArguments(int argc, const char* const* argv);

// The arguments joined into one line, each quoted where needed so that the framework's own
// splitting (quoted runs, spaces between arguments) gives back the same arguments.
const std::string& CommandLine();

// The quoting rule on its own, for tests.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace plat
