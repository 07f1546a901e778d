// The program's entry point: options, the backend, then the one application object runs.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/CScriptRunner.h"
#include "game/CShaveApp.h"
#include "platform/Audio.h"
#include "platform/File.h"
#include "platform/Module.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "text/Stream.h"

// The one application object, made before anything else of the program.
CShaveApp theApp;

namespace {

const bool kStatesRegistered = (RegisterGameStates(), true);

constexpr const char* kUsage =
    "Usage: trn6 [options]\n"
    "TRN6: lather and shave your customers' armpits, in a text-mode window.\n"
    "\n"
    "  -f                 start in full screen\n"
    "  -w                 start in a window (wins over -f)\n"
    "  --headless         run without a display (virtual clock, no window, no sound output)\n"
    "  --script FILE      play the commands of FILE on the headless backend (implies --headless);\n"
    "                     the exit code is 1 when an expectation of the script fails\n"
    "  --base DIR         read data\\level*.txt and the waves from DIR instead of the program's folder\n"
    "  --help             this text\n"
    "  --version          the program's version\n"
    "\n"
    "In the game: the left mouse button uses the brush or razor, the right one switches;\n"
    "P plays, Escape returns to the title or quits. F3 saves shot.igf, F11 opens the debug\n"
    "console, Alt+Enter switches between window and full screen.\n";

}  // namespace

int main(int argc, char** argv) {
    plat::SetProcessArguments(argc, argv);
    bool headless = false;
    std::string script, base;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* option) -> bool {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "trn6: %s needs a value; see trn6 --help\n", option);
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("TRN6 1.1 (Velkor V1.01)\n");
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--script") {
            if (!value("--script")) return 2;
            script = argv[++i];
            headless = true;
        } else if (arg == "--base") {
            if (!value("--base")) return 2;
            base = argv[++i];
        } else if (arg == "-f" || arg == "-w" || arg == "/f" || arg == "/w") {
            // read by the display set-up from the command line
        } else {
            std::fprintf(stderr, "trn6: unknown option \"%s\"; see trn6 --help\n", arg.c_str());
            return 2;
        }
    }
    if (!base.empty()) {
        if (!plat::PathExists(base.c_str())) {
            std::fprintf(stderr, "trn6: the folder \"%s\" given with --base does not exist\n", base.c_str());
            return 2;
        }
        SetProgramBaseFolder(base);
    }

    CScriptRunner runner;
    plat::SelectBackend(headless ? "headless" : plat::PlayBackendName());
    if (!script.empty()) {
        std::string error;
        if (!runner.Load(script, error)) {
            std::fprintf(stderr, "trn6: %s\n", error.c_str());
            return 2;
        }
        if (!runner.SoundCapture().empty()) plat::headless::SetAudioCapture(runner.SoundCapture());
        runner.Attach(theApp);
    }
    std::string reason;
    if (!plat::StartWindowSystem(reason)) {
        std::fprintf(stderr, "trn6: cannot open a window: %s (is a display available? try --headless)\n",
                     reason.c_str());
        return 1;
    }
    theApp.Run();
    return script.empty() ? 0 : runner.ExitCode();
}
