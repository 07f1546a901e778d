// The commands of the script language, named once: the runner reads and runs them by this
// table and the recorder writes them from it, so a command added here is known to both.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

enum class ScriptVerb {
    None,  // a blank or comment line
    MsPerFrame,
    Frames,
    Pass,
    Mouse,
    Press,
    Release,
    KeyDown,
    KeyUp,
    Type,
    Focus,
    Png,
    Text,
    Sound,
    Expect,
    ExpectColors,
    ExpectPixel,
    Quit,
    Seed,
    Display,
    WindowSize,
};

// A command: its name, the number of words after it (-1: the rest of the line is its text),
// and whether it sets up the start (it then belongs at the head, before everything that plays).
struct ScriptVerbInfo {
    ScriptVerb verb;
    const char* name;
    int minArgs, maxArgs;
    bool head;
};
extern const ScriptVerbInfo kScriptVerbs[];
extern const size_t kScriptVerbCount;

// The entry of a verb; null for None.
const ScriptVerbInfo* FindVerb(ScriptVerb verb);
// The entry named so; null for an unknown name.
const ScriptVerbInfo* FindVerb(std::string_view name);
// The verb's name; "" for None.
const char* VerbName(ScriptVerb verb);
bool IsHeadVerb(ScriptVerb verb);
// Whether the verb queues input for the next pass (mouse, buttons, keys, typing, focus, window size).
bool IsInputVerb(ScriptVerb verb);

// The words of press and release (the index is the button: 0 left, 1 right, 2 middle), of
// focus and of display.
constexpr const char* kButtonWords[] = {"left", "right", "middle"};
constexpr const char* kFocusWordIn = "in";
constexpr const char* kFocusWordOut = "out";
constexpr const char* kDisplayWordWindow = "window";
constexpr const char* kDisplayWordFullscreen = "fullscreen";

// One line of a script: the verb, then its words (or its text) after one space each, and '\n'.
std::string ScriptLine(ScriptVerb verb, std::initializer_list<std::string_view> words = {});
