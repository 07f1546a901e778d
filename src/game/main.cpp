// The program's entry point: options, the backend, then the one application object runs.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/CLevel.h"
#include "game/CShaveApp.h"
#include "harness/CScriptSession.h"
#include "harness/TerminalText.h"
#include "platform/File.h"
#include "platform/Module.h"
#include "text/Stream.h"

// The one application object, made before anything else of the program.
CShaveApp theApp;

namespace {

// The comma expression runs RegisterGameStates during static initialisation, before main. Being
// defined below theApp in the same source, it runs after the application object is constructed.
const bool kStatesRegistered = (RegisterGameStates(), true);

// Paths in the usage text are written as the platform writes them.
#ifdef _WIN32
#define PATH_SEPARATOR "\\"
#else
// A macro instead of a constant, because the usage text joins it with its neighbours as adjacent
// string literals.
#define PATH_SEPARATOR "/"
#endif

constexpr const char* kUsage =
    "Usage: trn6 [options]\n"
    "TRN6: lather and shave your customers' armpits, in a text-mode window.\n"
    "\n"
    "  -f                 start in full screen\n"
    "  -w                 start in a window (wins over -f)\n"
    "  --headless         run without a display (virtual clock, no window, no sound output);\n"
    "                     needs --script, which plays it\n"
    "  --script FILE      play the commands of FILE on the headless backend (implies --headless);\n"
    "                     the exit code is 1 when an expectation of the script fails\n"
    "  --record FILE      write the game as it is played to FILE, a script that --script replays\n"
    "                     (in a window, or headless with --script)\n"
    "  --frames DIR       with --script: write every frame drawn as DIR" PATH_SEPARATOR
    "frame-000001.png, ...\n"
    "  --scale N          start the window N times 640 x 300 (1 to 8, default 1); it can be resized\n"
    "                     and maximised, the picture keeps its shape\n"
    "  --base DIR         read data" PATH_SEPARATOR
    "level*.txt and the waves from DIR instead of the program's folder\n"
    "  --help             this text\n"
    "  --version          the program's version\n"
    "\n"
    "In the game: the left mouse button uses the brush or razor, the right one switches;\n"
    "P plays, Escape returns to the title or quits. F3 saves a screenshot, F11 opens the debug\n"
    "console, Alt+Enter switches between window and full screen.\n";

}  // namespace

// Exit codes: 0 after --help or --version, 2 for options or a session that cannot be used, 1 when
// the window system does not open, and otherwise what Finish returns. Options are read from left
// to right, so a mistake ahead of --help is reported first and a repeated option keeps its last
// value.
int main(int argc, char** argv) {
    CScriptSession::SetArguments(argc, argv);
    bool headless = false;
    std::string script, base, record, frames;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Only checks that a value follows; the caller takes it with argv[++i]. An empty value is
        // refused, so an empty string can mean "not given" later on. A value may begin with a
        // dash: --script --headless takes "--headless" as the file name.
        auto value = [&](const char* option) -> bool {
            if (i + 1 >= argc || argv[i + 1][0] == 0) {
                std::fprintf(stderr, "trn6: %s needs a value; see trn6 --help\n", option);
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("TRN6 %s (Velkor V1.01)\n", TRN6_VERSION);
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--script") {
            if (!value("--script")) return 2;
            script = argv[++i];
            headless = true;
        } else if (arg == "--frames") {
            if (!value("--frames")) return 2;
            frames = argv[++i];
        } else if (arg == "--record") {
            if (!value("--record")) return 2;
            record = argv[++i];
        } else if (arg == "--scale") {
            if (!value("--scale")) return 2;
            std::string n = argv[++i];
            // Accepts exactly one digit: "3" passes and becomes 3 by subtracting '0', while "12"
            // fails on its length. This form holds only while kMaxWindowScale is at most 9.
            if (n.size() != 1 || n[0] < '1' || n[0] > '0' + kMaxWindowScale) {
                std::fprintf(stderr,
                             "trn6: --scale takes a whole number from 1 to %d (the window as a multiple of its "
                             "640 x 300), not \"%s\"\n",
                             kMaxWindowScale, Printable(n).c_str());
                return 2;
            }
            theApp.SetWindowScale(n[0] - '0');
        } else if (arg == "--base") {
            if (!value("--base")) return 2;
            base = argv[++i];
        } else if (arg == "-f" || arg == "-w" || arg == "/f" || arg == "/w") {
            // read by the display set-up from the command line
        } else {
            std::fprintf(stderr, "trn6: unknown option \"%s\"; see trn6 --help\n", Printable(Excerpt(arg)).c_str());
            return 2;
        }
    }
#ifdef TRN6_INSTALLED_BASE
    // An installed game keeps its data apart from the program (share/games/trn6 beside games/);
    // a build folder has data/ beside the program and keeps using it.
    if (base.empty() && !plat::PathExists(ProgramPath("data").c_str())) {
        // The path is worked out as text: lexically_normal resolves ".." parts without looking at
        // the disk, so the check for its data folder comes before the path is used.
        std::string installed = std::filesystem::path(ProgramPath(TRN6_INSTALLED_BASE)).lexically_normal().string();
        if (plat::PathExists((installed + "/data").c_str())) SetProgramBaseFolder(installed);
    }
#endif
    // An explicit folder wins, as the search above runs only with base empty. Only its existence
    // is tested here, not whether it holds data.
    if (!base.empty()) {
        if (!plat::PathExists(base.c_str())) {
            std::fprintf(stderr, "trn6: the folder \"%s\" given with --base does not exist\n",
                         Printable(Excerpt(base)).c_str());
            return 2;
        }
        SetProgramBaseFolder(base);
    }

    // Tested after the loop because --script may follow --headless on the command line.
    if (headless && script.empty()) {
        std::fprintf(stderr,
                     "trn6: --headless needs --script FILE: a headless run has no player but its script; "
                     "see trn6 --help\n");
        return 2;
    }

    CScriptSession session("trn6");
    std::string error;
    // Prepare has to succeed before the runner's seed and display mode are read, and its failure
    // ends the program before a window is opened.
    if (!session.Prepare(script, record, frames, error)) {
        std::fprintf(stderr, "trn6: %s\n", Printable(error).c_str());
        return 2;
    }
    const CScriptRunner& runner = session.Runner();
    // Set before Run so that a script's game starts from its own random state; without a seed the
    // state is left as it is.
    if (runner.HasSeed()) SetRandomState(runner.Seed());
    // The script's display mode is the start's, over -f and -w.
    if (runner.StartDisplay() != CScriptRunner::Display::Unset)
        theApp.SetStartDisplay(runner.StartDisplay() == CScriptRunner::Display::Fullscreen
                                   ? XBaseApp::StartDisplay::Fullscreen
                                   : XBaseApp::StartDisplay::Window);
    session.Attach(theApp);
    if (!session.OpenWindowSystem(error)) {
        // The commands suggested name the program as it was started, so they work as printed.
        std::string self = Printable(argv[0]);
        std::fprintf(stderr,
                     "trn6: cannot open a window: %s. Start it on a desktop; without one, a virtual X server "
                     "runs it (xvfb-run -a %s, from the xvfb package) and a script plays it headless (%s --script "
                     "FILE, see %s --help)\n",
                     Printable(error).c_str(), self.c_str(), self.c_str(), self.c_str());
        return 1;
    }
    theApp.Run();
    std::vector<std::string> errors;
    // Called once Run has returned, so the whole run is over; its code becomes the exit status,
    // and the reasons go to stderr one per line.
    int code = session.Finish(errors);
    for (const std::string& reason : errors) std::fprintf(stderr, "trn6: %s\n", Printable(reason).c_str());
    return code;
}
