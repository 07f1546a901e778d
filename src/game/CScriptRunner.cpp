#include "game/CScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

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

constexpr int kMaxFramesPerCommand = 10'000'000;
constexpr int kFullscreenOriginY = 90;
constexpr int kMaxIdleCallsPerFrame = 64;

struct Verb {
    const char* name;
    int minArgs, maxArgs;  // -1: free text after the verb
};
const Verb kVerbs[] = {
    {"ms-per-frame", 1, 1}, {"frames", 1, 1}, {"mouse", 2, 2}, {"press", 1, 1},  {"release", 1, 1},
    {"key-down", 1, 1},     {"key-up", 1, 1}, {"type", -1, -1}, {"png", 1, 1},   {"text", 1, 1},
    {"sound", 1, 1},        {"expect", -1, -1}, {"quit", 0, 0},
};

bool ParseInt(const std::string& text, long min, long max, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != 0 || v < min || v > max) return false;
    value = int(v);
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

}  // namespace

bool CScriptRunner::Load(const std::string& scriptPath, std::string& error) {
    path = scriptPath;
    std::ifstream in(scriptPath);
    if (!in) {
        error = scriptPath + ": cannot read the script";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line.substr(start));
        Command c;
        c.line = number;
        words >> c.verb;
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (c.verb == v.name) verb = &v;
        auto where = scriptPath + ":" + std::to_string(number) + ": ";
        if (!verb) {
            error = where + "unknown command \"" + c.verb + "\"";
            return false;
        }
        if (c.verb == "png" && !plat::PngAvailable()) {
            error = where + "png is not available in this build (it has no PNG library); use text, or the Linux build";
            return false;
        }
        if (c.verb == "type") {
            size_t at = line.find("type", start) + 4;
            c.rest = at < line.size() ? line.substr(at + 1) : "";
        } else if (c.verb == "expect") {
            // expect ROW COL TEXT: the text (the rest of the line) shows at that row from that column.
            std::string row, col;
            words >> row >> col;
            int r, k;
            if (!ParseInt(row, 0, 24, r) || !ParseInt(col, 0, 79, k)) {
                error = where + "expect needs a row 0-24, a column 0-79 and a text";
                return false;
            }
            c.args = {row, col};
            std::getline(words, c.rest);
            if (!c.rest.empty() && c.rest[0] == ' ') c.rest.erase(0, 1);
            if (c.rest.empty()) {
                error = where + "expect needs a text after the row and column";
                return false;
            }
        } else {
            std::string arg;
            while (words >> arg) c.args.push_back(arg);
            if (int(c.args.size()) < verb->minArgs || int(c.args.size()) > verb->maxArgs) {
                error = where + c.verb + " takes " + std::to_string(verb->minArgs) +
                        (verb->minArgs == 1 ? " argument" : " arguments") + ", found " +
                        std::to_string(c.args.size());
                return false;
            }
        }
        int v;
        if ((c.verb == "frames" && !ParseInt(c.args[0], 0, kMaxFramesPerCommand, v)) ||
            (c.verb == "ms-per-frame" && !ParseInt(c.args[0], 1, 60'000, v))) {
            error = where + c.verb + " needs a whole number (frames 0 to 10000000, ms-per-frame 1 to 60000)";
            return false;
        }
        if (c.verb == "mouse" && (!ParseInt(c.args[0], -10000, 10000, v) || !ParseInt(c.args[1], -10000, 10000, v))) {
            error = where + "mouse needs two pixel coordinates";
            return false;
        }
        if ((c.verb == "press" || c.verb == "release") && ButtonIndex(c.args[0]) < 0) {
            error = where + c.verb + " needs left, right or middle";
            return false;
        }
        if ((c.verb == "key-down" || c.verb == "key-up") && !ParseInt(c.args[0], 1, 255, v)) {
            error = where + c.verb + " needs a keyboard scan code 1-255 (decimal or 0x..)";
            return false;
        }
        if (c.verb == "sound") {
            if (!soundCapture.empty() && soundCapture != c.args[0]) {
                error = where + "the sound of a run goes to one file; it already goes to " + soundCapture;
                return false;
            }
            soundCapture = c.args[0];
        }
        commands.push_back(c);
    }
    return true;
}

void CScriptRunner::Attach(CShaveApp& target) {
    app = &target;
    plat::headless::SetIdleHook([this] { OnIdle(); });
}

void CScriptRunner::Fail(const Command& c, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), c.line, message.c_str());
    failed = true;
}

void CScriptRunner::Quit() {
    finished = true;
    if (plat::IsWindow(app->GetWindow()))
        plat::headless::InjectClose(app->GetWindow());
    else
        app->RequestQuit();
}

void CScriptRunner::OnIdle() {
    if (finished || !app) return;
    // Nothing happens before the window exists: the game is still setting up.
    if (!plat::IsWindow(app->GetWindow())) return;
    if (awaitingFrame) {
        // No frame comes while the window is inactive; do not wait for ever.
        if (app->FramesDrawn() == frameAtAdvance && ++idleCallsWaiting < kMaxIdleCallsPerFrame) return;
        awaitingFrame = false;
    }
    if (framesLeft > 0) {
        --framesLeft;
        plat::headless::AdvanceClock(uint32_t(msPerFrame));
        awaitingFrame = true;
        frameAtAdvance = app->FramesDrawn();
        idleCallsWaiting = 0;
        return;
    }
    while (next < commands.size()) {
        const Command& c = commands[next++];
        if (!Run(c)) {
            Quit();
            return;
        }
        if (framesLeft > 0 || finished) return;
    }
    Quit();  // the script ran out
}

bool CScriptRunner::Run(const Command& c) {
    plat::HWND window = app->GetWindow();
    int value = 0;
    if (c.verb == "ms-per-frame") {
        ParseInt(c.args[0], 1, 60'000, msPerFrame);
    } else if (c.verb == "frames") {
        ParseInt(c.args[0], 0, kMaxFramesPerCommand, framesLeft);
    } else if (c.verb == "mouse") {
        int x = 0, y = 0;
        ParseInt(c.args[0], -10000, 10000, x);
        ParseInt(c.args[1], -10000, 10000, y);
        plat::headless::MoveMouse(x - mouseX, y - mouseY);
        mouseX = x;
        mouseY = y;
        plat::headless::InjectMouseMove(window, x, y);
    } else if (c.verb == "press" || c.verb == "release") {
        bool down = c.verb == "press";
        int button = ButtonIndex(c.args[0]);
        plat::headless::SetMouseButton(button, down);
        plat::headless::InjectMouseButton(window, button, down, mouseX, mouseY);
    } else if (c.verb == "key-down" || c.verb == "key-up") {
        bool down = c.verb == "key-down";
        ParseInt(c.args[0], 1, 255, value);
        if (down)
            plat::headless::PressKey(value);
        else
            plat::headless::ReleaseKey(value);
        if (int vk = VirtualKeyOf(value)) plat::headless::InjectKey(window, vk, down, value == 156 || value > 0x80);
    } else if (c.verb == "type") {
        plat::headless::InjectText(window, c.rest);
    } else if (c.verb == "text" || c.verb == "expect") {
        CGfxPage* page = app->GetPage();
        if (!page) {
            Fail(c, "there is no page to read the screen from");
            return false;
        }
        CScreenDecoder decoder(app->FontImage());
        std::vector<DecodedCell> cells = decoder.Decode(*page, app->IsFullscreen() ? kFullscreenOriginY : 0);
        if (c.verb == "text") {
            std::ofstream out(c.args[0], std::ios::binary);
            out << CScreenDecoder::Format(cells);
            if (!out) {
                Fail(c, "cannot write " + c.args[0]);
                return false;
            }
        } else {
            int row = 0, col = 0;
            ParseInt(c.args[0], 0, 24, row);
            ParseInt(c.args[1], 0, 79, col);
            // The script is UTF-8: compare as many cells as it has characters.
            size_t characters = 0;
            for (unsigned char ch : c.rest) characters += (ch & 0xC0) != 0x80;
            std::string shown, line;
            for (int x = 0; x < kScreenColumns; ++x) {
                std::string cell;
                CScreenDecoder::AppendUtf8(cell, CScreenDecoder::ToUnicode(cells[size_t(row * kScreenColumns + x)].c));
                line += cell;
                if (x >= col && size_t(x - col) < characters) shown += cell;
            }
            if (shown != c.rest) {
                Fail(c, "expected \"" + c.rest + "\" at row " + c.args[0] + " column " + c.args[1] +
                            ", the row shows \"" + line + "\"");
            }
        }
    } else if (c.verb == "png") {
        CGfxPage* page = app->GetPage();
        if (!page || !SavePagePng(*page, c.args[0].c_str())) {
            Fail(c, "cannot write the page to " + c.args[0]);
            return false;
        }
    } else if (c.verb == "sound") {
        // The capture is set up before the game starts and completed when it ends.
    } else if (c.verb == "quit") {
        Quit();
    }
    return true;
}
