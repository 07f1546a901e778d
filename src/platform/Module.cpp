// The command line as the framework reads it: the process arguments joined again, the same
// on every system, so that its own splitting gives back exactly the arguments main() got.
#include "platform/Module.h"

namespace plat {
namespace {
std::string g_commandLine;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& arg : arguments) {
        if (!line.empty()) line += ' ';
        // The splitter never keeps a double quote, so one inside an argument cannot be carried;
        // it is left out rather than letting it split the argument in two.
        std::string clean;
        for (char c : arg)
            if (c != '"') clean += c;
        bool plain = !clean.empty() && clean.find(' ') == std::string::npos;
        line += plain ? clean : "\"" + clean + "\"";
    }
    return line;
}

void SetProcessArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    g_commandLine = JoinCommandLine(arguments);
}

const std::string& CommandLine() { return g_commandLine; }

}  // namespace plat
