// Splitting the process command line into arguments, and the option test of the display.
#pragma once

#include <string>
#include <vector>

// Quoted runs are taken whole (a closed pair gives an argument even when empty; an unclosed
// quote takes the rest of the line); spaces separate the other arguments.
std::vector<std::string> ParseCommandLine(const std::string& commandLine);

// True if some argument is "-" or "/" followed by exactly name (case-sensitive).
bool HasOption(const std::vector<std::string>& arguments, const std::string& name);
