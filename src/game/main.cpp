// Entry point placeholder until the game's application exists: reports what the build holds.
#include <cstdio>

#include "platform/Module.h"
#include "text/Log.h"
#include "text/Stream.h"

int main(int argc, char** argv) {
    plat::SetProcessArguments(argc, argv);
    std::printf("TRN6 (Velkor framework) - foundation build.\n"
                "The game itself is not assembled yet; this build runs the framework's tests.\n"
                "Program folder: %s\n", ProgramPath("").c_str());
    LogInfo("TRN6 started: %s", plat::CommandLine().c_str());
    return 0;
}
