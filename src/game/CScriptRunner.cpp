/*
 * Turns script lines into mouse, keyboard and clock calls on the headless window system and
 * compares or saves what the page shows. Load runs before Attach: it parses the file once, then
 * opens it again for playing. Attach installs OnIdle, which reads and runs commands until one asks
 * for loop passes. Those passes are counted in passesLeft, which OnPass spends one at a time, and
 * OnIdle reads on when it reaches zero. Parse serves both the check and the playing, so both
 * accept the same language. Errors go through Fail, which prints and marks the run, while the
 * boolean results decide whether the script goes on.
 */
#include "game/CScriptRunner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "game/CScreenDecoder.h"
#include "game/CShaveApp.h"
#include "graphics/CGfxPage.h"
#include "graphics/PngExport.h"
#include "input/KeyTables.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "platform/Png.h"
#include "platform/WindowSystem.h"

namespace {

// This limit and the two limits below it that Parse uses must fit an int, because ParseInt narrows
// to the int fields of Command.
constexpr long kMaxFramesPerCommand = 10'000'000;
constexpr long kMaxPassMs = 86'400'000;  // a day: a recording may hold a long pause
// Pixel row where decoding starts in full screen, as the app shifts its text screen down there; in
// a window Run passes 0. It must match the origin the app draws with, or the decoder would read
// across cell borders.
constexpr int kFullscreenOriginY = 90;
// Idle calls a pass is waited for; no pass comes while the window is inactive.
constexpr int kMaxIdleCallsPerPass = 64;
constexpr long kMaxCoordinate = 10'000;

// Commands that set up the start; they come before everything that plays.
bool IsHeadVerb(const std::string& verb) { return verb == "seed" || verb == "display" || verb == "window-size"; }

// 64 bits on every system: long is 32 bits on Windows, too few for a seed.
bool ParseLong(const std::string& text, long long min, long long max, long long& value) {
    // Twenty characters are enough for the longest signed 64-bit decimal, -9223372036854775808. On
    // failure value keeps what it had.
    if (text.empty() || text.size() > 20) return false;
    char* end = nullptr;
    // Base 0 lets the prefix choose: 0x1C is 28, and a leading zero means octal, so 010 is 8.
    long long v = std::strtoll(text.c_str(), &end, 0);
    // Trailing characters such as the x in 12x are refused. A number too large for 64 bits comes
    // back as the type's limit, which lies outside the ranges Parse asks for.
    if (*end != 0 || v < min || v > max) return false;
    value = v;
    return true;
}

bool ParseInt(const std::string& text, long long min, long long max, int& value) {
    long long v = 0;
    if (!ParseLong(text, min, max, v)) return false;
    value = int(v);
    return true;
}

// The index is what Run hands to the mouse calls; -1 marks an unknown name, which Parse reports.
int ButtonIndex(const std::string& name) {
    static const std::map<std::string, int> kButtons = {{"left", 0}, {"right", 1}, {"middle", 2}};
    auto it = kButtons.find(name);
    return it == kButtons.end() ? -1 : it->second;
}

// The window-system key for a scan code: the first entry of the translation table that gives it.
int VirtualKeyOf(int scanCode) {
    // Searched upwards, so when several window keys share a scan code the lowest one wins.
    for (int vk = 1; vk < 240; ++vk)
        if (WindowKeyToKeyCode(vk) == scanCode) return vk;
    // Keys the table leaves out but the window system still reports.
    if (scanCode == 156) return plat::VK_RETURN;  // keypad Enter (extended)
    if (scanCode == 184) return plat::VK_MENU;    // right Alt
    if (scanCode == 157) return plat::VK_CONTROL;
    // With 0, Run still changes the keyboard device state but sends the window no key message.
    return 0;
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::string CScriptRunner::Printable(const std::string& text) {
    std::string out;
    // Works on an unsigned byte, so the shift cannot bring in sign bits: 0x1B becomes \x1B. A
    // backslash in the input is not escaped itself, so the result cannot be turned back reliably.
    auto escape = [&out](unsigned char c) {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // Tab and line feed count as controls here too, which keeps a message on one terminal
            // line.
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
        // The length test comes before the loop, so a sequence cut off by the end of the text is
        // never read past it.
        bool whole = length > 0 && i + length <= text.size();
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
        // gives 2, then 0x82, then 0x20AC.
        uint32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; whole && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (whole) {
            // Two-byte forms need no test, since the leads C0 and C1 already got length 0. E0 80
            // AF decodes to 0x2F, below 0x800, and is refused as overlong.
            bool shortest = length == 2 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
            // Refuses the C1 controls, the surrogates and values past the end of Unicode, such as
            // F4 90 80 80, which gives 0x110000.
            whole =
                shortest && !(code >= 0x80 && code < 0xA0) && !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF;
        }
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            escape(c);
            // Moves on by one byte only, so the bytes after a bad lead are judged afresh: E2
            // followed by the letter A gives \xE2 and then A.
            ++i;
        }
    }
    return out;
}

// The caller reuses one Command, so the fields are cleared first. The verb is stored last: after a
// failure it is empty, though the numbers may be half filled.
bool CScriptRunner::Parse(const std::string& raw, Command& c, std::string& error) {
    c.verb.clear();
    c.a = c.b = 0;
    c.text.clear();
    std::string line = raw;
    // The script is opened in binary mode, so a line with a Windows ending still carries its
    // carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    std::istringstream words(line.substr(start));
    std::string verb;
    words >> verb;
    // The text after the verb and one separating space, as it stands.
    size_t after = start + verb.size();
    // Only one separator is dropped, so "type", two spaces and "hi" types a space first. When the
    // line ends right after that separator, substr starts at the end and gives an empty text.
    std::string rest = after < line.size() ? line.substr(after + 1) : "";
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);

    // Must succeed before a branch reads args by index. For "pass" without arguments the message
    // is "pass takes 1 or 2 arguments, found 0".
    auto count = [&](size_t min, size_t max) {
        if (args.size() >= min && args.size() <= max) return true;
        error =
            verb + " takes " +
            (min == max ? Plural(int(min), "argument") : std::to_string(min) + " or " + Plural(int(max), "argument")) +
            ", found " + std::to_string(args.size());
        return false;
    };
    long long value = 0;
    if (verb == "type") {
        c.text = rest;
    } else if (verb == "expect") {
        // expect ROW COL TEXT: the text (the rest of the line) shows at that row from that column.
        if (args.size() < 2 || !ParseInt(args[0], 0, 24, c.a) || !ParseInt(args[1], 0, 79, c.b)) {
            error = "expect needs a row 0-24, a column 0-79 and a text";
            return false;
        }
        // Reads from rest and not from args, because splitting into words would lose the runs of
        // spaces inside the expected text.
        std::istringstream fields(rest);
        std::string row, col;
        fields >> row >> col;
        std::getline(fields, c.text);
        // Drops just the separator after the column; further spaces belong to the text and are
        // compared with cells.
        if (!c.text.empty() && c.text[0] == ' ') c.text.erase(0, 1);
        if (c.text.empty()) {
            error = "expect needs a text after the row and column";
            return false;
        }
    } else if (verb == "expect-colors") {
        // expect-colors ROW COL PAIRS: foreground/background hex digits of the cells from COL.
        if (!count(3, 3)) return false;
        const std::string& pairs = args[2];
        // Two digits describe one cell, so an odd count cannot be right.
        bool hex = pairs.size() % 2 == 0 && pairs.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        // The last test keeps Run's cell index inside the row: from column 78, two pairs reach
        // column 79 and pass, three are refused.
        if (!ParseInt(args[0], 0, 24, c.a) || !ParseInt(args[1], 0, 79, c.b) || !hex ||
            c.b + int(pairs.size() / 2) > kScreenColumns) {
            error =
                "expect-colors needs a row 0-24, a column 0-79 and foreground/background hex "
                "digit pairs (e.g. 08) for cells up to column 79";
            return false;
        }
        c.text = pairs;
        // Run builds its digits in upper case and compares strings, so 0f has to become 0F.
        for (char& ch : c.text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    } else if (verb == "frames" || verb == "ms-per-frame") {
        if (!count(1, 1)) return false;
        // Zero frames is allowed: it leaves no pass to wait for, and the next command runs at
        // once.
        if ((verb == "frames" && !ParseInt(args[0], 0, kMaxFramesPerCommand, c.a)) ||
            (verb == "ms-per-frame" && !ParseInt(args[0], 1, 60'000, c.a))) {
            error = verb + " needs a whole number (frames 0 to 10000000, ms-per-frame 1 to 60000)";
            return false;
        }
    } else if (verb == "pass") {
        if (!count(1, 2)) return false;
        // Without a second argument one pass is played. The time may be 0, which plays a pass with
        // the clock standing still.
        c.b = 1;
        if (!ParseInt(args[0], 0, kMaxPassMs, c.a) ||
            (args.size() == 2 && !ParseInt(args[1], 1, kMaxFramesPerCommand, c.b))) {
            error =
                "pass needs the milliseconds the clock moves (0 to 86400000) and optionally a count of passes (1 to "
                "10000000)";
            return false;
        }
    } else if (verb == "mouse") {
        if (!count(2, 2)) return false;
        // Negative values are accepted, so the pointer can be put left of or above the window's
        // origin.
        if (!ParseInt(args[0], -kMaxCoordinate, kMaxCoordinate, c.a) ||
            !ParseInt(args[1], -kMaxCoordinate, kMaxCoordinate, c.b)) {
            error = "mouse needs two pixel coordinates";
            return false;
        }
    } else if (verb == "press" || verb == "release") {
        if (!count(1, 1)) return false;
        if ((c.a = ButtonIndex(args[0])) < 0) {
            error = verb + " needs left, right or middle";
            return false;
        }
    } else if (verb == "key-down" || verb == "key-up") {
        if (!count(1, 1)) return false;
        if (!ParseInt(args[0], 1, 255, c.a)) {
            error = verb + " needs a keyboard scan code 1-255 (decimal or 0x..)";
            return false;
        }
    } else if (verb == "png" || verb == "text" || verb == "sound") {
        // The name is a single word; one with a space in it fails the argument count.
        if (!count(1, 1)) return false;
        c.text = args[0];
    } else if (verb == "quit") {
        if (!count(0, 0)) return false;
    } else if (verb == "focus") {
        if (!count(1, 1)) return false;
        if (args[0] != "in" && args[0] != "out") {
            error = "focus needs in or out";
            return false;
        }
        c.a = args[0] == "in";
    } else if (verb == "seed") {
        if (!count(1, 1)) return false;
        if (!ParseLong(args[0], 0, 0xFFFFFFFFLL, value)) {
            error = "seed needs the random generator's state, 0 to 4294967295";
            return false;
        }
        // The 32 bits travel through the int field and Load casts them back: 4294967295 is held as
        // -1 and returns unchanged.
        c.a = int(uint32_t(value));
    } else if (verb == "display") {
        if (!count(1, 1)) return false;
        if (args[0] != "window" && args[0] != "fullscreen") {
            error = "display needs window or fullscreen";
            return false;
        }
        c.text = args[0];
    } else if (verb == "window-size") {
        if (!count(2, 2)) return false;
        if (!ParseInt(args[0], 1, kMaxCoordinate, c.a) || !ParseInt(args[1], 1, kMaxCoordinate, c.b)) {
            error = "window-size needs a width and a height in pixels, 1 to 10000";
            return false;
        }
    } else {
        error = "unknown command \"" + verb + "\"";
        return false;
    }
    c.verb = verb;
    return true;
}

bool CScriptRunner::Load(const std::string& scriptPath, std::string& error) {
    path = scriptPath;
    std::error_code code;
    // The error_code overloads report through code and do not throw, so a path that cannot be
    // examined ends in the messages below.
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
    // Becomes true at the first command other than sound and the head verbs. A sound line may
    // therefore stand anywhere, even before a seed.
    bool playing = false;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(check, line); ++number) {
        auto where = scriptPath + ":" + std::to_string(number) + ": ";
        if (!Parse(line, c, problem)) {
            error = where + problem;
            return false;
        }
        if (c.verb.empty()) continue;
        // Tested here so that a long run does not stop only when it reaches its first picture.
        if (c.verb == "png" && !plat::PngAvailable()) {
            error = where + "png is not available in this build (it has no PNG library); use text, or the Linux build";
            return false;
        }
        if (IsHeadVerb(c.verb) && playing) {
            error = where + c.verb +
                    " sets up the start: it belongs at the head of the script, before the first command that plays";
            return false;
        }
        // A repeated seed or display replaces the earlier one. window-size is only checked here;
        // it needs the window, so Run carries it out.
        if (c.verb == "seed") {
            hasSeed = true;
            seed = uint32_t(c.a);
        } else if (c.verb == "display") {
            display = c.text == "fullscreen" ? Display::Fullscreen : Display::Window;
        } else if (c.verb == "sound") {
            // Naming the same file twice is fine; a second, different name is an error.
            if (!soundCapture.empty() && soundCapture != c.text) {
                error = where + "the sound of a run goes to one file; it already goes to " + soundCapture;
                return false;
            }
            soundCapture = c.text;
        } else if (!IsHeadVerb(c.verb)) {
            playing = true;
        }
    }
    // The loop ends the same way at the end of the file and on a read error; only bad() tells them
    // apart.
    if (check.bad()) {
        error = scriptPath + ": cannot read the script to its end";
        return false;
    }
    // A fresh stream starts again at the first line, in step with lineNumber, which Next counts
    // from 0.
    in.open(scriptPath, std::ios::binary);
    if (!in) {
        error = scriptPath + ": cannot read the script";
        return false;
    }
    return true;
}

void CScriptRunner::Attach(CShaveApp& target) {
    // A plain pointer is kept and the hook captures this, so the app and the runner must both stay
    // where they are for as long as the hook can be called.
    app = &target;
    plat::headless::SetIdleHook([this] { OnIdle(); });
}

void CScriptRunner::Fail(int line, const std::string& message) {
    // The path and the message can hold text from the script or the screen, so the whole line goes
    // through Printable.
    std::fprintf(stderr, "%s\n", Printable(path + ":" + std::to_string(line) + ": " + message).c_str());
    failed = true;
}

void CScriptRunner::Quit() {
    // Set before the window is asked to close, so an OnIdle or OnPass call that follows reads no
    // further command and moves no clock.
    finished = true;
    passesLeft = 0;
    if (plat::IsWindow(app->GetWindow()))
        plat::headless::InjectClose(app->GetWindow());
    else
        app->RequestQuit();
}

bool CScriptRunner::Next(Command& c) {
    std::string line, error;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!Parse(line, c, error)) {
            // The file changed after it was checked.
            Fail(lineNumber, error);
            return false;
        }
        // Parse leaves the line number alone, so it is filled in here for the messages of Run.
        c.line = lineNumber;
        if (!c.verb.empty()) return true;
    }
    if (in.bad()) Fail(lineNumber, "cannot read the script further");
    return false;
}

void CScriptRunner::SaveNewFrame() {
    // Called from both hooks; the frame counter makes sure the same frame is not written twice.
    if (framesFolder.empty() || !app || app->FramesDrawn() == framesSaved) return;
    CGfxPage* page = app->GetPage();
    if (!page) return;
    // Noted before the write, so a failed frame is not tried again.
    framesSaved = app->FramesDrawn();
    char name[32];
    // The buffer just fits: 7 characters before the number, up to 20 digits, 4 for the extension
    // and the closing zero make 32.
    std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(framesSaved));
    if (!SavePagePng(*page, (framesFolder + name).c_str())) {
        Fail(lineNumber, "cannot write the frame to " + framesFolder + name);
        // An empty folder switches saving off, so one failure gives one message. The script plays
        // on, but the exit code is 1.
        framesFolder.clear();
    }
}

void CScriptRunner::OnPass() {
    // Comes before the test for finished, so a frame drawn before this pass is still saved after
    // Quit, and before the next one can replace it on the page.
    SaveNewFrame();
    if (finished || passesLeft == 0) return;
    // After "frames 3" at 20 ms, three calls move the clock by 60 ms in all; the next idle call
    // then reads on.
    plat::headless::AdvanceClock(passMs);
    --passesLeft;
    idleCallsWaiting = 0;
}

void CScriptRunner::OnIdle() {
    if (finished || !app) return;
    // Nothing happens before the window exists: the game is still setting up.
    if (!plat::IsWindow(app->GetWindow())) return;
    // Saves the last pass's picture before a command below can change anything.
    SaveNewFrame();
    if (passesLeft > 0) {
        // The loop runs the pass once the messages are taken (OnPass moves the clock). An
        // inactive window runs no pass: after a while the clock moves without one.
        if (++idleCallsWaiting < kMaxIdleCallsPerPass) return;
        // Reached on the 64th idle call in a row without a pass. The count starts again for the
        // next one, so "frames 2" in an inactive window takes 128 idle calls.
        idleCallsWaiting = 0;
        plat::headless::AdvanceClock(passMs);
        if (--passesLeft > 0) return;
    }
    Command c;
    // Commands that ask for no pass run one after another within this call, so a mouse move and a
    // press written together both arrive before the next pass.
    while (!finished) {
        if (!Next(c)) break;
        if (!Run(c)) break;
        if (passesLeft > 0) return;
    }
    if (!finished) Quit();  // the script ran out, or stopped on an error
}

// False is kept for errors that make going on pointless, such as a file that cannot be written. A
// failed expectation returns true, so one run can report several.
bool CScriptRunner::Run(const Command& c) {
    plat::HWND window = app->GetWindow();
    if (c.verb == "ms-per-frame") {
        // Counts for later frames commands only; pass brings its own time.
        msPerFrame = c.a;
    } else if (c.verb == "frames") {
        passesLeft = c.a;
        passMs = uint32_t(msPerFrame);
    } else if (c.verb == "pass") {
        passesLeft = c.b;
        passMs = uint32_t(c.a);
    } else if (c.verb == "mouse") {
        // The mouse device takes a movement and the window message a position. After "mouse 100
        // 50", "mouse 90 60" moves by -10 and 10, so the old position must be used before it is
        // overwritten.
        plat::headless::MoveMouse(c.a - mouseX, c.b - mouseY);
        mouseX = c.a;
        mouseY = c.b;
        plat::headless::InjectMouseMove(window, c.a, c.b);
    } else if (c.verb == "press" || c.verb == "release") {
        bool down = c.verb == "press";
        // Both the device state and the window message are set, for code that polls and code that
        // listens. The message carries the position of the last mouse command.
        plat::headless::SetMouseButton(c.a, down);
        plat::headless::InjectMouseButton(window, c.a, down, mouseX, mouseY);
    } else if (c.verb == "key-down" || c.verb == "key-up") {
        bool down = c.verb == "key-down";
        if (down)
            plat::headless::PressKey(c.a);
        else
            plat::headless::ReleaseKey(c.a);
        // The device state above changes even for a key without a window code.
        if (int vk = VirtualKeyOf(c.a)) plat::headless::InjectKey(window, vk, down, c.a == 156 || c.a > 0x80);
    } else if (c.verb == "type") {
        plat::headless::InjectText(window, c.text);
    } else if (c.verb == "focus") {
        plat::headless::InjectActivate(window, c.a != 0);
    } else if (c.verb == "window-size") {
        plat::RECT client;
        // Does nothing in full screen or when the size already fits. A client rectangle starts at
        // 0,0, so right and bottom are its width and height.
        if (!app->IsFullscreen() && plat::GetClientRect(window, client) &&
            (client.right != c.a || client.bottom != c.b))
            plat::headless::InjectResize(window, c.a, c.b);
    } else if (c.verb == "text" || c.verb == "expect" || c.verb == "expect-colors") {
        CGfxPage* page = app->GetPage();
        if (!page) {
            Fail(c.line, "there is no page to read the screen from");
            return false;
        }
        CScreenDecoder decoder(app->FontImage());
        // The cells come row by row, so row 2, column 5 is index 2 * 80 + 5 = 165.
        std::vector<DecodedCell> cells = decoder.DecodeShown(*page, app->IsFullscreen() ? kFullscreenOriginY : 0);
        if (c.verb == "expect-colors") {
            static const char kHex[] = "0123456789ABCDEF";
            std::string shown;
            for (size_t i = 0; i < c.text.size() / 2; ++i) {
                // Parse has limited the row, the column and the number of pairs, which keeps this
                // index inside the 25 rows.
                const DecodedCell& cell = cells[size_t(c.a * kScreenColumns + c.b) + i];
                shown += kHex[cell.fg & 15];
                shown += kHex[cell.bg & 15];
            }
            if (shown != c.text)
                Fail(c.line, "expected the colours " + c.text + " at row " + std::to_string(c.a) + " column " +
                                 std::to_string(c.b) + ", the cells show " + shown);
        } else if (c.verb == "text") {
            std::ofstream out(c.text, std::ios::binary);
            out << CScreenDecoder::Format(cells);
            // Closing writes out what is still buffered, so the test below covers opening, writing
            // and the final flush together.
            out.close();
            if (!out) {
                Fail(c.line, "cannot write " + c.text);
                return false;
            }
        } else {
            // The script is UTF-8: compare as many cells as it has characters.
            size_t characters = 0;
            // Continuation bytes have the form 10xxxxxx and are left out: é is C3 A9 and counts
            // once.
            for (unsigned char ch : c.text) characters += (ch & 0xC0) != 0x80;
            std::string shown, line;
            // The whole row is gathered for the message and only the wanted cells for the
            // comparison. A text that runs past column 79 finds too few cells and so cannot match.
            for (int x = 0; x < kScreenColumns; ++x) {
                std::string cell;
                CScreenDecoder::AppendUtf8(cell, CScreenDecoder::ToUnicode(cells[size_t(c.a * kScreenColumns + x)].c));
                line += cell;
                if (x >= c.b && size_t(x - c.b) < characters) shown += cell;
            }
            if (shown != c.text) {
                Fail(c.line, "expected \"" + c.text + "\" at row " + std::to_string(c.a) + " column " +
                                 std::to_string(c.b) + ", the row shows \"" + line + "\"");
            }
        }
    } else if (c.verb == "png") {
        CGfxPage* page = app->GetPage();
        if (!page || !SavePagePng(*page, c.text.c_str())) {
            Fail(c.line, "cannot write the page to " + c.text);
            return false;
        }
    } else if (c.verb == "quit") {
        // Run still returns true here; OnIdle's loop stops because finished is set.
        Quit();
    }
    // sound, seed and display are set up before the game starts.
    return true;
}
