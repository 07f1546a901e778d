/*
 * Plays a script of timed input and screen checks against the program through the headless
 * platform layer. The script is read twice: Load checks it from the top and stops at the first bad
 * line, then Next reads the same file again one command at a time. The idle hook drives the run:
 * OnIdle executes commands until one asks for passes, and OnPass uses those up, moving the virtual
 * clock before each. Load has to come before CheckOutputs, which relies on the path and sound file
 * it stores, and Attach before any command can run. ProgramEnded reports the commands the run did
 * not reach.
 */
#include "harness/CScriptRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "graphics/CGfxPage.h"
#include "graphics/PngExport.h"
#include "harness/IScriptTarget.h"
#include "harness/ScreenAssertions.h"
#include "harness/TerminalText.h"
#include "input/KeyTables.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "platform/Png.h"
#include "platform/RecordFile.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"
#include "textmode/CScreenDecoder.h"

namespace {

// Idle calls a pass is waited for; no pass comes while the window is inactive.
constexpr int kMaxIdleCallsPerPass = 64;
// The window-system key for a scan code: the first entry of the translation table that gives it.
int VirtualKeyOf(int scanCode) {
    // Several virtual keys may share a scan code; the lowest one wins, so the same script line
    // gives the same key message on each run.
    for (int vk = 1; vk < 240; ++vk)
        if (WindowKeyToKeyCode(vk) == scanCode) return vk;
    // Keys the table leaves out but the window system still reports.
    if (scanCode == kKeyPadEnter) return plat::VK_RETURN;  // keypad Enter (extended)
    if (scanCode == kKeyRightAlt) return plat::VK_MENU;    // right Alt
    if (scanCode == kKeyRightControl) return plat::VK_CONTROL;
    // Zero means no window key stands for the code; the caller then leaves out the key message.
    return 0;
}

// A frame file --frames writes: FOLDER/frame-NNNNNN.png.
bool IsFrameFile(const std::string& path, const std::string& folder) {
    std::filesystem::path p(path);
    std::string name = p.filename().string();
    // 16 is "frame-" (6) plus six digits plus ".png" (4). Testing the size first also keeps the
    // compare positions inside the name.
    if (name.size() < 16 || name.compare(0, 6, "frame-") != 0 || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    // The first character after the prefix that is not a digit must be the dot of ".png". In
    // frame-000012.png that is index 12, which equals 16 - 4; a letter among the digits gives a
    // smaller index.
    if (name.find_first_not_of("0123456789", 6) != name.size() - 4) return false;
    std::string parent = p.parent_path().string();
    // A bare file name has an empty parent, which stands for the current folder.
    return plat::IsSameFile(parent.empty() ? "." : parent, folder);
}

}  // namespace

// Checks the script before the program plays any of it, so a mistake on the last line is reported
// before the first input. On success it leaves the stream for Next open at the start of the file,
// and the seed, display and sound settings filled in for the start of the program.
bool CScriptRunner::Load(const std::string& scriptPath, std::string& error) {
    path = scriptPath;
    std::error_code code;
    if (!std::filesystem::is_regular_file(scriptPath, code)) {
        error = scriptPath + (std::filesystem::exists(scriptPath, code)
                                  ? ": not a script file (a folder or a device?); give the path of a text file"
                                  : ": cannot read the script (no such file)");
        return false;
    }
    // The checking pass keeps nothing of the lines but the head and the sound file.
    std::ifstream check(scriptPath, std::ios::binary);
    if (!check) {
        error = scriptPath + ": cannot read the script";
        return false;
    }
    std::string line, problem;
    ScriptCommand c;
    bool playing = false;
    long long waiting = 0;  // inputs queued since the last command that runs passes
    for (int number = 1;; ++number) {
        auto where = scriptPath + ":" + std::to_string(number) + ": ";
        LineRead read = ReadScriptLine(check, line);
        if (read == LineRead::kEnd) break;
        if (read == LineRead::kTooLong) {
            error = where + LineTooLong(number);
            return false;
        }
        if (!ParseScriptLine(line, c, problem)) {
            error = where + problem;
            return false;
        }
        if (c.verb == ScriptVerb::None) continue;
        if (c.verb == ScriptVerb::Png && !plat::PngAvailable()) {
            error = where + "png is not available in this build (it has no PNG library); use text, or the Linux build";
            return false;
        }
        // Only a command that really runs passes lets the queued inputs drain, so "frames 0" does
        // not reset the count. A type line counts one for each byte of its text, other input lines
        // count one.
        if ((c.verb == ScriptVerb::Frames && c.a > 0) || c.verb == ScriptVerb::Pass) {
            waiting = 0;
        } else if (IsInputVerb(c.verb) &&
                   (waiting += c.verb == ScriptVerb::Type ? (long long)c.text.size() : 1) > kMaxInputsBeforeAPass) {
            error = where + "more than " + std::to_string(kMaxInputsBeforeAPass) +
                    " inputs (typed characters, mouse, button, key, focus and window lines) wait for one pass; put a "
                    "frames 1 among them";
            return false;
        }
        if (IsHeadVerb(c.verb) && playing) {
            error = where + VerbName(c.verb) +
                    " sets up the start: it belongs at the head of the script, before the first command that plays";
            return false;
        }
        // A second seed or display line in the head replaces the first. The sound file is
        // stricter: naming the same file again is accepted, a different one is an error.
        if (c.verb == ScriptVerb::Seed) {
            hasSeed = true;
            seed = uint32_t(c.a);
        } else if (c.verb == ScriptVerb::Display) {
            display = c.text == kDisplayWordFullscreen ? Display::Fullscreen : Display::Window;
        } else if (c.verb == ScriptVerb::Sound) {
            if (!soundCapture.empty() && soundCapture != c.text) {
                error = where + "the sound of a run goes to one file; it already goes to " + Excerpt(soundCapture);
                return false;
            }
            soundCapture = c.text;
        } else if (!IsHeadVerb(c.verb)) {
            playing = true;
        }
    }
    // Leaving the loop does not prove the file was read in full; the bad bit tells a read error
    // from a plain end.
    if (check.bad()) {
        error = scriptPath + ": cannot read the script to its end";
        return false;
    }
    in.open(scriptPath, std::ios::binary);
    if (!in) {
        error = scriptPath + ": cannot read the script";
        return false;
    }
    return true;
}

// The hook holds a bare pointer to this object, so the runner must neither move nor go away while
// the hook can still be called.
void CScriptRunner::Attach(IScriptTarget& target) {
    app = &target;
    plat::headless::SetIdleHook([this] { OnIdle(); });
}

// Reports and marks the run as failed but stops nothing. Callers that cannot go on return false
// after it; a failed expectation just carries on with the next command.
void CScriptRunner::Fail(int line, const std::string& message) {
    std::fprintf(stderr, "%s\n", Printable(path + ":" + std::to_string(line) + ": " + message).c_str());
    failed = true;
}

void CScriptRunner::Quit() {
    // Set before the close is injected, so that idle calls and passes that still come while the
    // program shuts down neither run commands nor move the clock.
    finished = true;
    passesLeft = 0;
    if (plat::IsWindow(app->GetWindow()))
        plat::headless::InjectClose(app->GetWindow());
    else
        app->RequestQuit();
}

// Refuses output paths that would overwrite the script, fall among the frame files or share a file
// with an output written all through the run. The first clash found goes into error and ends the
// check.
bool CScriptRunner::CheckOutputs(const std::string& record, const std::string& frames, std::string& error) {
    // The recording and the sound capture are written all through the run, so no other output
    // may share their file; text and png files are written whole at one moment, so a script
    // may write one of them again.
    struct Output {
        std::string path, what;
        bool wholeRun;
    };
    std::vector<Output> running;
    if (!record.empty()) running.push_back({record, "the recording (--record)", true});
    if (!soundCapture.empty()) running.push_back({soundCapture, "the sound capture", true});
    auto clash = [&](const std::string& out, const std::string& what, bool wholeRun, std::string& why) {
        if (plat::IsSameFile(out, path)) {
            why = what + " " + Excerpt(out) + " would overwrite the script it plays; write it to another file";
            return true;
        }
        if (!frames.empty() && (plat::IsSameFile(out, frames) || IsFrameFile(out, frames))) {
            why = what + " " + Excerpt(out) + " is a file of the frames (--frames " + Excerpt(frames) +
                  "); write it to another file";
            return true;
        }
        for (const Output& other : running) {
            // The running outputs are also checked against their own list, so each meets itself
            // there; path and description together pick out that entry.
            if (other.path == out && other.what == what) continue;  // the same output named twice
            if ((wholeRun || other.wholeRun) && plat::IsSameFile(out, other.path)) {
                why = what + " " + Excerpt(out) + " is the file of " + other.what +
                      " too: two outputs would write one file; give each its own";
                return true;
            }
        }
        return false;
    };
    std::string why;
    for (const Output& o : running)
        if (clash(o.path, o.what, true, why)) {
            error = why;
            return false;
        }
    if (!frames.empty() && plat::IsSameFile(frames, path)) {
        error = "--frames " + Excerpt(frames) + " is the script it plays; give a folder for the frames";
        return false;
    }
    // The text and png lines, read again (the checking pass kept none of them).
    std::ifstream check(path, std::ios::binary);
    std::string line, problem, previous;
    ScriptCommand c;
    for (int number = 1; ReadScriptLine(check, line) == LineRead::kLine; ++number) {
        // A file name equal to the one just checked is skipped, since it would give the same
        // answer; this spares the file comparisons when a script writes one file again and again.
        if (!ParseScriptLine(line, c, problem) || (c.verb != ScriptVerb::Text && c.verb != ScriptVerb::Png) ||
            c.text == previous)
            continue;
        if (clash(c.text, VerbName(c.verb), false, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        previous = c.text;
    }
    return true;
}

// Reads the play stream to its end, so Next finds nothing after this. Lines that are too long or
// do not parse count as commands; blank lines do not, nor do sound lines, which Load has already
// dealt with.
int CScriptRunner::CountCommandsLeft() {
    int count = 0;
    std::string line, error;
    ScriptCommand c;
    for (LineRead read; (read = ReadScriptLine(in, line)) != LineRead::kEnd;) {
        if (read == LineRead::kTooLong) {
            // The rest of the long line must be passed over, or its remainder would be read and
            // counted as further lines.
            SkipScriptLine(in);
            ++count;
        } else if (!ParseScriptLine(line, c, error) || (c.verb != ScriptVerb::None && c.verb != ScriptVerb::Sound)) {
            ++count;
        }
    }
    return count;
}

void CScriptRunner::ProgramEnded() {
    if (!app && lineNumber == 0 && !in.is_open()) return;  // no script was played
    if (finished && quitLine == 0) return;                 // the script ran out, or stopped on an error
    int left = CountCommandsLeft();
    if (left == 0) return;
    int line = quitLine ? quitLine : lineNumber;
    std::string how = quitLine ? "quit ends the program here" : "the program ended while this line ran";
    Fail(line, how + "; " + Plural(left, "command") +
                   " after it did not run (end the script where the program ends, or remove what follows)");
}

// False means either the end of the script or a line that could not be used; only the second has
// called Fail. Blank lines are counted before they are skipped, so the line number matches the
// file.
bool CScriptRunner::Next(ScriptCommand& c) {
    std::string line, error;
    for (LineRead read; (read = ReadScriptLine(in, line)) != LineRead::kEnd;) {
        ++lineNumber;
        if (read == LineRead::kTooLong) {
            Fail(lineNumber, LineTooLong(lineNumber));
            return false;
        }
        if (!ParseScriptLine(line, c, error)) {
            // The file changed after it was checked.
            Fail(lineNumber, error);
            return false;
        }
        c.line = lineNumber;
        if (c.verb != ScriptVerb::None) return true;
    }
    return false;
}

// Runs from both the pass and the idle call; the frame counter makes sure one frame is written
// only once, whichever comes first. The counter also names the file: frame 12 becomes
// frame-000012.png.
void CScriptRunner::SaveNewFrame() {
    if (framesFolder.empty() || !app || app->FramesDrawn() == framesSaved) return;
    CGfxPage* page = app->GetPage();
    if (!page) return;
    framesSaved = app->FramesDrawn();
    // Large enough for the widest counter: 7 characters of "/frame-", 20 digits, 4 of ".png" and
    // the closing zero make 32.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(framesSaved));
    if (!SavePagePng(*page, (framesFolder + name).c_str())) {
        Fail(lineNumber, "cannot write the frame to " + Excerpt(framesFolder + name));
        // Forgetting the folder turns saving off, so a full disk gives one failure and not one for
        // each later frame.
        framesFolder.clear();
    }
}

// The frame on the page is saved first, before the coming pass can draw over it. The clock then
// moves ahead of the pass, which therefore sees the new time.
void CScriptRunner::OnPass() {
    SaveNewFrame();
    if (finished || passesLeft == 0) return;
    plat::headless::AdvanceClock(passMs);
    --passesLeft;
    idleCallsWaiting = 0;
}

void CScriptRunner::OnIdle() {
    if (finished || !app) return;
    // Nothing happens before the window exists: the game is still setting up.
    if (!plat::IsWindow(app->GetWindow())) return;
    SaveNewFrame();
    if (passesLeft > 0) {
        // The loop runs the pass once the messages are taken (OnPass moves the clock). An
        // inactive window runs no pass: after a while the clock moves without one.
        if (++idleCallsWaiting < kMaxIdleCallsPerPass) return;
        // With 3 passes left and an inactive window, the 64th idle call moves the clock and leaves
        // 2, the 128th leaves 1, and the 192nd leaves 0 and goes straight on to the next command.
        idleCallsWaiting = 0;
        plat::headless::AdvanceClock(passMs);
        if (--passesLeft > 0) return;
    }
    ScriptCommand c;
    // Commands run back to back until one asks for passes, so a press and a release with no pass
    // between them are both queued before the program's next pass. "frames 0" leaves nothing to
    // wait for and the loop continues.
    while (!finished) {
        if (!Next(c)) break;
        if (!Run(c)) break;
        if (passesLeft > 0) return;
    }
    if (!finished) Quit();  // the script ran out, or stopped on an error
}

// Returns false only when the page is missing or an output cannot be written, which ends the
// script. A mismatch in an expect line returns true, so one run can report several of them.
bool CScriptRunner::Run(const ScriptCommand& command) {
    // The numbers as the calls take them (every range fits an int but a pass's milliseconds).
    const ScriptCommand& c = command;
    const int a = int(c.a), b = int(c.b);
    plat::HWND window = app->GetWindow();
    switch (c.verb) {
    case ScriptVerb::MsPerFrame: msPerFrame = a; break;
    // Both verbs only set the number and length of the passes; OnPass or OnIdle spends them. "pass
    // 16 4" asks for 4 passes of 16 ms, while a frames line takes its length from the last
    // MsPerFrame command.
    case ScriptVerb::Frames:
        passesLeft = c.a;
        passMs = uint32_t(msPerFrame);
        break;
    case ScriptVerb::Pass:
        passesLeft = c.b;
        passMs = uint32_t(c.a);
        break;
    case ScriptVerb::Mouse:
        // The device takes a movement, the window message a position. Going from 100,50 to 130,40
        // moves the device by 30,-10, so the difference must be taken before the stored position
        // changes.
        plat::headless::MoveMouse(a - mouseX, b - mouseY);
        mouseX = a;
        mouseY = b;
        plat::headless::InjectMouseMove(window, a, b);
        break;
    case ScriptVerb::Press:
    case ScriptVerb::Release: {
        bool down = c.verb == ScriptVerb::Press;
        plat::headless::SetMouseButton(a, down);
        // The message carries the position of the last mouse command, since a press or release
        // line names only the button.
        plat::headless::InjectMouseButton(window, a, down, mouseX, mouseY);
        break;
    }
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp: {
        bool down = c.verb == ScriptVerb::KeyDown;
        if (down)
            plat::headless::PressKey(a);
        else
            plat::headless::ReleaseKey(a);
        // The device state above has changed already, so a key without a virtual key still reaches
        // code that reads the device. The extended flag matters because keypad Enter and main
        // Enter share VK_RETURN and only the flag tells them apart.
        if (int vk = VirtualKeyOf(a))
            plat::headless::InjectKey(window, vk, down, a == kKeyPadEnter || a > kKeyExtended);
        break;
    }
    case ScriptVerb::Type: plat::headless::InjectText(window, c.text); break;
    case ScriptVerb::Focus: plat::headless::InjectActivate(window, c.a != 0); break;
    case ScriptVerb::WindowSize: {
        plat::RECT client;
        // GetClientRect fills client, so the size may be compared only after it succeeds. A window
        // that already has the size gets no resize.
        if (!app->IsFullscreen() && plat::GetClientRect(window, client) && (client.right != a || client.bottom != b))
            plat::headless::InjectResize(window, a, b);
        break;
    }
    case ScriptVerb::Text:
    case ScriptVerb::Expect:
    case ScriptVerb::ExpectColors: {
        CGfxPage* page = app->GetPage();
        if (!page) {
            Fail(c.line, "there is no page to read the screen from");
            return false;
        }
        CScreenDecoder decoder(app->FontImage());
        std::vector<DecodedCell> cells = decoder.DecodeShown(*page, app->IsFullscreen() ? kFullscreenOriginY : 0);
        if (c.verb == ScriptVerb::Text) {
            std::ofstream out(c.text, std::ios::binary);
            out << CScreenDecoder::Format(cells);
            // Closing flushes the buffer, so a write that fails only then still shows in the
            // stream's state tested next.
            out.close();
            if (!out) {
                Fail(c.line, "cannot write " + Excerpt(c.text));
                return false;
            }
        } else {
            std::string failure = c.verb == ScriptVerb::Expect ? ExpectShownText(cells, a, b, c.text)
                                                               : ExpectShownColors(cells, a, b, c.text);
            if (!failure.empty()) Fail(c.line, failure);
        }
        break;
    }
    case ScriptVerb::ExpectPixel: {
        CGfxPage* page = app->GetPage();
        if (!page) {
            Fail(c.line, "there is no page to read the pixel from");
            return false;
        }
        std::string failure = ExpectPagePixel(*page, a, b, c.text);
        if (!failure.empty()) Fail(c.line, failure);
        break;
    }
    case ScriptVerb::Png: {
        CGfxPage* page = app->GetPage();
        if (!page || !SavePagePng(*page, c.text.c_str())) {
            Fail(c.line, "cannot write the page to " + Excerpt(c.text));
            return false;
        }
        break;
    }
    case ScriptVerb::Quit:
        // Recorded before quitting: a nonzero line is how ProgramEnded tells a quit command from a
        // script that ran out or stopped on an error.
        quitLine = c.line;
        Quit();
        break;
    // Set up before the game starts.
    case ScriptVerb::Sound:
    case ScriptVerb::Seed:
    case ScriptVerb::Display:
    case ScriptVerb::None: break;
    }
    return true;
}
