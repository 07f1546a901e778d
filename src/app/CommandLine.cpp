/*
 * Scans the line once, gathering characters in current until a space, a closing quote or the end
 * of the line completes an argument.
 */
#include "app/CommandLine.h"

std::vector<std::string> ParseCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    size_t i = 0;
    while (i < commandLine.size()) {
        char c = commandLine[i];
        if (c == '"') {
            size_t close = commandLine.find('"', i + 1);
            if (close == std::string::npos) {
                current.append(commandLine, i + 1, std::string::npos);
                break;
            }
            // Text touching the opening quote joins the argument, but the closing quote ends it:
            // ab"c d"e gives "abc d" and "e".
            current.append(commandLine, i + 1, close - i - 1);
            arguments.push_back(current);
            current.clear();
            i = close + 1;
        } else if (c == ' ') {
            if (!current.empty()) arguments.push_back(current);
            current.clear();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    if (!current.empty()) arguments.push_back(current);
    return arguments;
}

bool HasOption(const std::vector<std::string>& arguments, const std::string& name) {
    // The empty test guards argument[0]; a lone "-" is valid for compare, as position 1 is then
    // its end.
    for (const std::string& argument : arguments)
        if (!argument.empty() && (argument[0] == '-' || argument[0] == '/') &&
            argument.compare(1, std::string::npos, name) == 0)
            return true;
    return false;
}
