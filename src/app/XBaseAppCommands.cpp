// The application's console commands: the console variables, sound, the display mode and
// quitting. Lines the framework does not know go to the message hub as MSG_CONSOLE_COMMAND,
// so a game can add commands of its own.
#include <cstdint>
#include <limits>

#include "app/XBaseApp.h"
#include "events/Message.h"
#include "sound/CSoundSystem.h"

namespace {

// Latin-1 text, as the console font draws it.
constexpr const char* kHelpLines[] = {
    "set",
    " -gesetzte Variablen anzeigen",
    "set [Variable] [Wert]",
    " -Variable setzen",
    "erase [Variable]",
    " -Variable l\xF6schen",
    "images",
    " -dumpt alle (\xFC"
    "ber den Frame) geladenen Bilder",
    "sounds",
    " -dumpt alle (\xFC"
    "ber den Frame) geladenen Sounds",
    "play [Nummer]",
    " -spielt Sound Nr. Nummer",
    "loop [Nummer]",
    " -loop Sound Nr. Nummer",
    "stop [Nummer]",
    " -spielt Sound Nr. Nummer, ohne Nummer werden alle Sounds gestoppt",
    "toggle",
    " -schaltet zwischen Windowed/Fullscreen um",
    "quit",
    " -beendet das Programm",
};

// The token at index has the type; a missing token matches nothing.
bool TokenIs(const TokenList& tokens, size_t index, int type) {
    return index < tokens.size() && tokens[index].type == type;
}

}  // namespace

void XBaseApp::Step(const std::string& name, int delta) {
    // A console variable holds a 32-bit number: at either end it stays where it is rather
    // than wrap round to the other end.
    const int32_t value = GetInt(name);
    const int32_t limit = delta > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    if (value == limit) {
        Print("%s stays %d: that is the %s a console variable holds; set it to another value first.", name.c_str(),
              int(value), delta > 0 ? "largest" : "smallest");
        return;
    }
    SetInt(name, value + delta);
}

void XBaseApp::HandleCommand(const TokenList& tokens, const std::string& line) {
    if (tokens.empty()) return;
    const int command = tokens[0].type;
    const bool wordSecond = TokenIs(tokens, 1, TOKEN_WORD);
    const std::string name = wordSecond ? tokens[1].text : std::string();
    const bool numberSecond = TokenIs(tokens, 1, TOKEN_INTEGER);
    const int number = numberSecond ? tokens[1].value : 0;

    if (command == setCommand) {
        if (tokens.size() == 1) {
            for (const auto& [variable, value] : Values()) Print("%s = %s", variable.c_str(), value.c_str());
        } else if (wordSecond && tokens.size() == 2) {
            Print("%s=%s", name.c_str(), GetString(name).c_str());
        } else if (wordSecond) {
            SetString(name, tokens[2].text);
        }
    } else if (command == incCommand || command == decCommand) {
        if (wordSecond) Step(name, command == incCommand ? 1 : -1);
    } else if (command == eraseCommand) {
        if (wordSecond) {
            Erase(name);
            Print("%s removed.", name.c_str());
        }
    } else if (command == helpCommand) {
        for (const char* text : kHelpLines) Print("%s", text);
    } else if (command == infoCommand) {
        Print("Info available on IMAGES, SOUND.");
    } else if (command == soundCommand) {
        Print("%d sounds loaded", GetSoundSystem().SoundCount());
    } else if (command == toggleCommand) {
        ToggleFullscreen();
    } else if (command == playCommand) {
        if (numberSecond) GetSoundSystem().Play(number, 0);
    } else if (command == stopCommand) {
        if (tokens.size() == 1)
            GetSoundSystem().StopAll();
        else if (numberSecond)
            GetSoundSystem().StopSound(number);
    } else if (command == loopCommand) {
        if (numberSecond) GetSoundSystem().Loop(number);
    } else if (command == quitCommand) {
        plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
    } else if (command == TOKEN_OTHER) {
        Print("Syntax error.");
    } else {
        PostAppMessage(line, MSG_CONSOLE_COMMAND, 0, 0, 0, 0);
    }
}
