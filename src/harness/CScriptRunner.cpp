#include "harness/CScriptRunner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "graphics/CGfxPage.h"
#include "graphics/PngExport.h"
#include "harness/IScriptTarget.h"
#include "input/KeyTables.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "platform/Png.h"
#include "platform/RecordFile.h"
#include "platform/WindowSystem.h"
#include "textmode/CScreenDecoder.h"

namespace {

constexpr long long kMaxFramesPerCommand = 10'000'000;
// What the recorder can write: a pass as long as the recorded clock's 32-bit step (a game
// left minimised for days records one long pass), client pixels as the 16-bit mouse and size
// messages carry them.
constexpr long long kMaxPassMs = 0xFFFFFFFFLL;
constexpr long long kMinCoordinate = -32'768, kMaxCoordinate = 32'767;
constexpr long long kMaxWindowSide = 65'535;
// Idle calls a pass is waited for; no pass comes while the window is inactive.
constexpr int kMaxIdleCallsPerPass = 64;
// Text of the script or the command line quoted in a message: enough for a full screen row.
constexpr size_t kMaxQuotedCharacters = 100;

// Commands that set up the start; they come before everything that plays.
bool IsHeadVerb(const std::string& verb) { return verb == "seed" || verb == "display" || verb == "window-size"; }

// Decimal, or hexadecimal after 0x; an optional sign first. No octal: a leading zero is a
// zero. 64 bits on every system: long is 32 bits on Windows, too few for a seed.
bool ParseLong(const std::string& text, long long min, long long max, long long& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return false;
    unsigned long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) return false;
        if (v > (1ull << 62) / unsigned(base)) return false;  // far past every range: no overflow
        v = v * unsigned(base) + unsigned(digit);
    }
    if (v > (1ull << 62)) return false;
    long long signedValue = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (signedValue < min || signedValue > max) return false;
    value = signedValue;
    return true;
}

int ButtonIndex(const std::string& name) {
    static const std::map<std::string, int> kButtons = {{"left", 0}, {"right", 1}, {"middle", 2}};
    auto it = kButtons.find(name);
    return it == kButtons.end() ? -1 : it->second;
}

// The window-system key for a scan code: the first entry of the translation table that gives it.
int VirtualKeyOf(int scanCode) {
    for (int vk = 1; vk < 240; ++vk)
        if (WindowKeyToKeyCode(vk) == scanCode) return vk;
    // Keys the table leaves out but the window system still reports.
    if (scanCode == 156) return plat::VK_RETURN;  // keypad Enter (extended)
    if (scanCode == 184) return plat::VK_MENU;    // right Alt
    if (scanCode == 157) return plat::VK_CONTROL;
    return 0;
}

enum class LineRead { kLine, kEnd, kTooLong };

// One line without its '\n', read up to the cap and no further: a line past it is refused
// before it costs memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::kEnd : LineRead::kLine;
        }
        if (c == '\n') return LineRead::kLine;
        if (line.size() >= CScriptRunner::kMaxLineLength) return LineRead::kTooLong;
        line += char(c);
    }
}

// Skips the rest of a line that was too long.
void SkipLine(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
    }
}

std::string TooLong(int number) {
    return "line " + std::to_string(number) + " is too long (more than " +
           std::to_string(CScriptRunner::kMaxLineLength) + " bytes); a script line holds one command";
}

// A frame file --frames writes: FOLDER/frame-NNNNNN.png.
bool IsFrameFile(const std::string& path, const std::string& folder) {
    std::filesystem::path p(path);
    std::string name = p.filename().string();
    if (name.size() < 16 || name.compare(0, 6, "frame-") != 0 || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    if (name.find_first_not_of("0123456789", 6) != name.size() - 4) return false;
    std::string parent = p.parent_path().string();
    return plat::IsSameFile(parent.empty() ? "." : parent, folder);
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::string CScriptRunner::Printable(const std::string& text) {
    std::string out;
    auto escape = [&out](unsigned char c) {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                escape(c);
            else
                out += char(c);
            ++i;
            continue;
        }
        // A whole, shortest-form UTF-8 sequence outside the C1 controls passes; anything else
        // is escaped byte by byte.
        size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        bool whole = length > 0 && i + length <= text.size();
        uint32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; whole && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (whole) {
            bool shortest = length == 2 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
            whole =
                shortest && !(code >= 0x80 && code < 0xA0) && !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF;
        }
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            escape(c);
            ++i;
        }
    }
    return out;
}

// Every command of the language, with the number of words after it (-1: the rest of the line
// is its text).
const CScriptRunner::Verb CScriptRunner::kVerbs[] = {
    {"ms-per-frame", 1, 1}, {"frames", 1, 1},   {"pass", 1, 2},    {"mouse", 2, 2},       {"press", 1, 1},
    {"release", 1, 1},      {"key-down", 1, 1}, {"key-up", 1, 1},  {"type", -1, -1},      {"focus", 1, 1},
    {"png", 1, 1},          {"text", 1, 1},     {"sound", 1, 1},   {"expect", -1, -1},    {"expect-colors", 3, 3},
    {"quit", 0, 0},         {"seed", 1, 1},     {"display", 1, 1}, {"window-size", 2, 2},
};
const size_t CScriptRunner::kVerbCount = sizeof kVerbs / sizeof kVerbs[0];

std::string CScriptRunner::Excerpt(const std::string& text) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == kMaxQuotedCharacters)
            return text.substr(0, i) + "... (" + std::to_string(text.size()) + " bytes)";
    }
    return text;
}

bool CScriptRunner::Parse(const std::string& raw, Command& c, std::string& error) {
    c.verb.clear();
    c.a = c.b = 0;
    c.text.clear();
    if (raw.find('\0') != std::string::npos) {
        error = "the line holds a NUL byte (is this a binary file?); a script is text, one command a line";
        return false;
    }
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    std::istringstream words(line.substr(start));
    std::string verb;
    words >> verb;
    // The text after the verb and one separating space, as it stands.
    size_t after = start + verb.size();
    std::string rest = after < line.size() ? line.substr(after + 1) : "";
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);

    const Verb* known = nullptr;
    for (const Verb& v : kVerbs)
        if (verb == v.name) known = &v;
    if (!known) {
        error = "unknown command \"" + Excerpt(verb) + "\"";
        return false;
    }
    if (known->minArgs >= 0 && (args.size() < size_t(known->minArgs) || args.size() > size_t(known->maxArgs))) {
        size_t min = size_t(known->minArgs), max = size_t(known->maxArgs);
        error =
            verb + " takes " +
            (min == max ? Plural(int(min), "argument") : std::to_string(min) + " or " + Plural(int(max), "argument")) +
            ", found " + std::to_string(args.size());
        return false;
    }
    if (verb == "type") {
        c.text = rest;
    } else if (verb == "expect") {
        // expect ROW COL TEXT: the text (the rest of the line) shows at that row from that column.
        if (args.size() < 2 || !ParseLong(args[0], 0, 24, c.a) || !ParseLong(args[1], 0, 79, c.b)) {
            error = "expect needs a row 0-24, a column 0-79 and a text";
            return false;
        }
        std::istringstream fields(rest);
        std::string row, col;
        fields >> row >> col;
        std::getline(fields, c.text);
        if (!c.text.empty() && c.text[0] == ' ') c.text.erase(0, 1);
        if (c.text.empty()) {
            error = "expect needs a text after the row and column";
            return false;
        }
    } else if (verb == "expect-colors") {
        // expect-colors ROW COL PAIRS: foreground/background hex digits of the cells from COL.
        const std::string& pairs = args[2];
        bool hex = pairs.size() % 2 == 0 && pairs.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        if (!ParseLong(args[0], 0, 24, c.a) || !ParseLong(args[1], 0, 79, c.b) || !hex ||
            c.b + (long long)(pairs.size() / 2) > kScreenColumns) {
            error =
                "expect-colors needs a row 0-24, a column 0-79 and foreground/background hex "
                "digit pairs (e.g. 08) for cells up to column 79";
            return false;
        }
        c.text = pairs;
        for (char& ch : c.text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    } else if (verb == "frames" || verb == "ms-per-frame") {
        if ((verb == "frames" && !ParseLong(args[0], 0, kMaxFramesPerCommand, c.a)) ||
            (verb == "ms-per-frame" && !ParseLong(args[0], 1, 60'000, c.a))) {
            error = verb + " needs a whole number (frames 0 to 10000000, ms-per-frame 1 to 60000)";
            return false;
        }
    } else if (verb == "pass") {
        c.b = 1;
        if (!ParseLong(args[0], 0, kMaxPassMs, c.a) ||
            (args.size() == 2 && !ParseLong(args[1], 1, kMaxFramesPerCommand, c.b))) {
            error =
                "pass needs the milliseconds the clock moves (0 to 4294967295) and optionally a count of passes (1 to "
                "10000000)";
            return false;
        }
    } else if (verb == "mouse") {
        if (!ParseLong(args[0], kMinCoordinate, kMaxCoordinate, c.a) ||
            !ParseLong(args[1], kMinCoordinate, kMaxCoordinate, c.b)) {
            error = "mouse needs two pixel coordinates, -32768 to 32767";
            return false;
        }
    } else if (verb == "press" || verb == "release") {
        if ((c.a = ButtonIndex(args[0])) < 0) {
            error = verb + " needs left, right or middle";
            return false;
        }
    } else if (verb == "key-down" || verb == "key-up") {
        if (!ParseLong(args[0], 1, 255, c.a)) {
            error = verb + " needs a keyboard scan code 1-255 (decimal or 0x..)";
            return false;
        }
    } else if (verb == "png" || verb == "text" || verb == "sound") {
        c.text = args[0];
    } else if (verb == "focus") {
        if (args[0] != "in" && args[0] != "out") {
            error = "focus needs in or out";
            return false;
        }
        c.a = args[0] == "in";
    } else if (verb == "seed") {
        if (!ParseLong(args[0], 0, 0xFFFFFFFFLL, c.a)) {
            error = "seed needs the random generator's state, 0 to 4294967295";
            return false;
        }
    } else if (verb == "display") {
        if (args[0] != "window" && args[0] != "fullscreen") {
            error = "display needs window or fullscreen";
            return false;
        }
        c.text = args[0];
    } else if (verb == "window-size") {
        if (!ParseLong(args[0], 1, kMaxWindowSide, c.a) || !ParseLong(args[1], 1, kMaxWindowSide, c.b)) {
            error = "window-size needs a width and a height in pixels, 1 to 65535";
            return false;
        }
    }
    c.verb = verb;
    return true;
}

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
    Command c;
    bool playing = false;
    for (int number = 1;; ++number) {
        auto where = scriptPath + ":" + std::to_string(number) + ": ";
        LineRead read = ReadLine(check, line);
        if (read == LineRead::kEnd) break;
        if (read == LineRead::kTooLong) {
            error = where + TooLong(number);
            return false;
        }
        if (!Parse(line, c, problem)) {
            error = where + problem;
            return false;
        }
        if (c.verb.empty()) continue;
        if (c.verb == "png" && !plat::PngAvailable()) {
            error = where + "png is not available in this build (it has no PNG library); use text, or the Linux build";
            return false;
        }
        if (IsHeadVerb(c.verb) && playing) {
            error = where + c.verb +
                    " sets up the start: it belongs at the head of the script, before the first command that plays";
            return false;
        }
        if (c.verb == "seed") {
            hasSeed = true;
            seed = uint32_t(c.a);
        } else if (c.verb == "display") {
            display = c.text == "fullscreen" ? Display::Fullscreen : Display::Window;
        } else if (c.verb == "sound") {
            if (!soundCapture.empty() && soundCapture != c.text) {
                error = where + "the sound of a run goes to one file; it already goes to " + Excerpt(soundCapture);
                return false;
            }
            soundCapture = c.text;
        } else if (!IsHeadVerb(c.verb)) {
            playing = true;
        }
    }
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

void CScriptRunner::Attach(IScriptTarget& target) {
    app = &target;
    plat::headless::SetIdleHook([this] { OnIdle(); });
}

void CScriptRunner::Fail(int line, const std::string& message) {
    std::fprintf(stderr, "%s\n", Printable(path + ":" + std::to_string(line) + ": " + message).c_str());
    failed = true;
}

void CScriptRunner::Quit() {
    finished = true;
    passesLeft = 0;
    if (plat::IsWindow(app->GetWindow()))
        plat::headless::InjectClose(app->GetWindow());
    else
        app->RequestQuit();
}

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
    Command c;
    for (int number = 1; ReadLine(check, line) == LineRead::kLine; ++number) {
        if (!Parse(line, c, problem) || (c.verb != "text" && c.verb != "png") || c.text == previous) continue;
        if (clash(c.text, c.verb, false, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        previous = c.text;
    }
    return true;
}

int CScriptRunner::CountCommandsLeft() {
    int count = 0;
    std::string line, error;
    Command c;
    for (LineRead read; (read = ReadLine(in, line)) != LineRead::kEnd;) {
        if (read == LineRead::kTooLong) {
            SkipLine(in);
            ++count;
        } else if (!Parse(line, c, error) || (!c.verb.empty() && c.verb != "sound")) {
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

bool CScriptRunner::Next(Command& c) {
    std::string line, error;
    for (LineRead read; (read = ReadLine(in, line)) != LineRead::kEnd;) {
        ++lineNumber;
        if (read == LineRead::kTooLong) {
            Fail(lineNumber, TooLong(lineNumber));
            return false;
        }
        if (!Parse(line, c, error)) {
            // The file changed after it was checked.
            Fail(lineNumber, error);
            return false;
        }
        c.line = lineNumber;
        if (!c.verb.empty()) return true;
    }
    return false;
}

void CScriptRunner::SaveNewFrame() {
    if (framesFolder.empty() || !app || app->FramesDrawn() == framesSaved) return;
    CGfxPage* page = app->GetPage();
    if (!page) return;
    framesSaved = app->FramesDrawn();
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(framesSaved));
    if (!SavePagePng(*page, (framesFolder + name).c_str())) {
        Fail(lineNumber, "cannot write the frame to " + Excerpt(framesFolder + name));
        framesFolder.clear();
    }
}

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
        idleCallsWaiting = 0;
        plat::headless::AdvanceClock(passMs);
        if (--passesLeft > 0) return;
    }
    Command c;
    while (!finished) {
        if (!Next(c)) break;
        if (!Run(c)) break;
        if (passesLeft > 0) return;
    }
    if (!finished) Quit();  // the script ran out, or stopped on an error
}

bool CScriptRunner::Run(const Command& command) {
    // The numbers as the calls take them (every range fits an int but a pass's milliseconds).
    const Command& c = command;
    const int a = int(c.a), b = int(c.b);
    plat::HWND window = app->GetWindow();
    if (c.verb == "ms-per-frame") {
        msPerFrame = a;
    } else if (c.verb == "frames") {
        passesLeft = c.a;
        passMs = uint32_t(msPerFrame);
    } else if (c.verb == "pass") {
        passesLeft = c.b;
        passMs = uint32_t(c.a);
    } else if (c.verb == "mouse") {
        plat::headless::MoveMouse(a - mouseX, b - mouseY);
        mouseX = a;
        mouseY = b;
        plat::headless::InjectMouseMove(window, a, b);
    } else if (c.verb == "press" || c.verb == "release") {
        bool down = c.verb == "press";
        plat::headless::SetMouseButton(a, down);
        plat::headless::InjectMouseButton(window, a, down, mouseX, mouseY);
    } else if (c.verb == "key-down" || c.verb == "key-up") {
        bool down = c.verb == "key-down";
        if (down)
            plat::headless::PressKey(a);
        else
            plat::headless::ReleaseKey(a);
        if (int vk = VirtualKeyOf(a)) plat::headless::InjectKey(window, vk, down, a == 156 || a > 0x80);
    } else if (c.verb == "type") {
        plat::headless::InjectText(window, c.text);
    } else if (c.verb == "focus") {
        plat::headless::InjectActivate(window, c.a != 0);
    } else if (c.verb == "window-size") {
        plat::RECT client;
        if (!app->IsFullscreen() && plat::GetClientRect(window, client) && (client.right != a || client.bottom != b))
            plat::headless::InjectResize(window, a, b);
    } else if (c.verb == "text" || c.verb == "expect" || c.verb == "expect-colors") {
        CGfxPage* page = app->GetPage();
        if (!page) {
            Fail(c.line, "there is no page to read the screen from");
            return false;
        }
        CScreenDecoder decoder(app->FontImage());
        std::vector<DecodedCell> cells = decoder.DecodeShown(*page, app->IsFullscreen() ? kFullscreenOriginY : 0);
        if (c.verb == "expect-colors") {
            static const char kHex[] = "0123456789ABCDEF";
            std::string shown;
            for (size_t i = 0; i < c.text.size() / 2; ++i) {
                const DecodedCell& cell = cells[size_t(a * kScreenColumns + b) + i];
                shown += kHex[cell.fg & 15];
                shown += kHex[cell.bg & 15];
            }
            if (shown != c.text)
                Fail(c.line, "expected the colours " + c.text + " at row " + std::to_string(c.a) + " column " +
                                 std::to_string(c.b) + ", the cells show " + shown);
        } else if (c.verb == "text") {
            std::ofstream out(c.text, std::ios::binary);
            out << CScreenDecoder::Format(cells);
            out.close();
            if (!out) {
                Fail(c.line, "cannot write " + Excerpt(c.text));
                return false;
            }
        } else {
            // The script is UTF-8: compare as many cells as it has characters.
            size_t characters = 0;
            for (unsigned char ch : c.text) characters += (ch & 0xC0) != 0x80;
            std::string shown, line;
            for (int x = 0; x < kScreenColumns; ++x) {
                std::string cell;
                CScreenDecoder::AppendUtf8(cell, CScreenDecoder::ToUnicode(cells[size_t(a * kScreenColumns + x)].c));
                line += cell;
                if (x >= b && size_t(x - b) < characters) shown += cell;
            }
            if (shown != c.text) {
                Fail(c.line, "expected \"" + Excerpt(c.text) + "\" at row " + std::to_string(c.a) + " column " +
                                 std::to_string(c.b) + ", the row shows \"" + line + "\"");
            }
        }
    } else if (c.verb == "png") {
        CGfxPage* page = app->GetPage();
        if (!page || !SavePagePng(*page, c.text.c_str())) {
            Fail(c.line, "cannot write the page to " + Excerpt(c.text));
            return false;
        }
    } else if (c.verb == "quit") {
        quitLine = c.line;
        Quit();
    }
    // sound, seed and display are set up before the game starts.
    return true;
}
