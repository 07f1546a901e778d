// The playground's entry point: its options, then the one application object runs, played by
// a script or written down as one when asked (the framework's harness does both).
#include <cstdio>
#include <string>
#include <vector>

#include "CPlaygroundApp.h"
#include "harness/CScriptSession.h"
#include "harness/TerminalText.h"

// The one application object, made before anything else of the program.
CPlaygroundApp theApp;

namespace {
constexpr const char* kUsage =
    "Usage: playground [options]\n"
    "The Velkor playground: two windows, a ship, a looping sound, in a 640 x 400 window.\n"
    "\n"
    "  -f               start in full screen\n"
    "  -w               start in a window (wins over -f)\n"
    "  --script FILE    play the commands of FILE headless; the exit code is 1 when an\n"
    "                   expectation of the script fails\n"
    "  --record FILE    write the run as it is played to FILE, a script that --script replays\n"
    "  --frames DIR     with --script: write every frame drawn as a PNG file into DIR\n"
    "  --keys FILE      keep the key bindings in FILE (default: playground-keys.dat beside the program)\n"
    "  --help           this text\n"
    "\n"
    "A and D (or the joystick) turn the ship, I shows the info screen, Escape quits. The\n"
    "console (F11) knows \"bind left|right KEYCODE\". F3 saves a screenshot, Alt+Enter switches\n"
    "between window and full screen.\n";
}  // namespace

// Returns 2 for bad arguments or a failed Prepare, 1 when no window system opens, and otherwise
// the code from Finish. The order matters: options are parsed first, the session is prepared from
// them, and the application is configured and attached before Run.
int main(int argc, char** argv) {
    CScriptSession::SetArguments(argc, argv);
    std::string script, record, frames, keys;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Points at the string that receives the next argument, or is null for options that take
        // no value.
        std::string* value = arg == "--script"   ? &script
                             : arg == "--record" ? &record
                             : arg == "--frames" ? &frames
                             : arg == "--keys"   ? &keys
                                                 : nullptr;
        if (value) {
            // A missing or empty value is refused. Anything else is taken as it stands, even with
            // a leading dash: "--script --help" names a script called --help.
            if (i + 1 >= argc || argv[i + 1][0] == 0) {
                std::fprintf(stderr, "playground: %s needs a value; see playground --help\n", arg.c_str());
                return 2;
            }
            *value = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            // Arguments are handled left to right, so an error ahead of --help is reported instead
            // of the usage text.
            return 0;
        } else if (arg != "-f" && arg != "-w") {
            // Reached by neither -f nor -w: this loop accepts both but does nothing more with
            // them.
            std::fprintf(stderr, "playground: unknown option \"%s\"; see playground --help\n",
                         Printable(Excerpt(arg)).c_str());
            return 2;
        }
    }
    CScriptSession session("playground");
    std::string error;
    if (!session.Prepare(script, record, frames, error)) {
        std::fprintf(stderr, "playground: %s\n", Printable(error).c_str());
        return 2;
    }
    const CScriptRunner& runner = session.Runner();
    // Unset leaves the application's start display untouched; any value other than Fullscreen
    // selects a window.
    if (runner.StartDisplay() != CScriptRunner::Display::Unset)
        theApp.SetStartDisplay(runner.StartDisplay() == CScriptRunner::Display::Fullscreen
                                   ? XBaseApp::StartDisplay::Fullscreen
                                   : XBaseApp::StartDisplay::Window);
    // Empty can only mean that --keys was not given, since the loop rejects empty values.
    if (!keys.empty()) theApp.SetBindingsFile(keys);
    session.Attach(theApp);
    if (!session.OpenWindowSystem(error)) {
        std::fprintf(stderr,
                     "playground: cannot open a window: %s. Start it on a desktop, under xvfb-run -a, or "
                     "headless with --script FILE\n",
                     Printable(error).c_str());
        return 1;
    }
    theApp.Run();
    std::vector<std::string> errors;
    // Called once Run has returned. The reasons it collects are only printed; the exit code is the
    // one it returns.
    int code = session.Finish(errors);
    for (const std::string& reason : errors) std::fprintf(stderr, "playground: %s\n", Printable(reason).c_str());
    return code;
}
