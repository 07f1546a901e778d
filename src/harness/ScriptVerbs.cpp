/*
 * Holds the command table and the lookups that parsing and writing scripts share. Names, word
 * counts and the head flag come from the table, so reading and writing agree on them. Lookups scan
 * it from the top and return pointers into it, which stay valid for the whole run.
 */
#include "harness/ScriptVerbs.h"

// Each verb except None needs a row: without one its name is unknown to the parser and VerbName
// returns an empty string.
const ScriptVerbInfo kScriptVerbs[] = {
    {ScriptVerb::MsPerFrame, "ms-per-frame", 1, 1, false},
    {ScriptVerb::Frames, "frames", 1, 1, false},
    {ScriptVerb::Pass, "pass", 1, 2, false},
    {ScriptVerb::Mouse, "mouse", 2, 2, false},
    {ScriptVerb::Press, "press", 1, 1, false},
    {ScriptVerb::Release, "release", 1, 1, false},
    {ScriptVerb::KeyDown, "key-down", 1, 1, false},
    {ScriptVerb::KeyUp, "key-up", 1, 1, false},
    {ScriptVerb::Type, "type", -1, -1, false},
    {ScriptVerb::Focus, "focus", 1, 1, false},
    {ScriptVerb::Png, "png", 1, 1, false},
    {ScriptVerb::Text, "text", 1, 1, false},
    {ScriptVerb::Sound, "sound", 1, 1, false},
    {ScriptVerb::Expect, "expect", -1, -1, false},
    {ScriptVerb::ExpectColors, "expect-colors", 3, 3, false},
    {ScriptVerb::ExpectPixel, "expect-pixel", 3, 3, false},
    {ScriptVerb::Quit, "quit", 0, 0, false},
    {ScriptVerb::Seed, "seed", 1, 1, true},
    {ScriptVerb::Display, "display", 1, 1, true},
    {ScriptVerb::WindowSize, "window-size", 2, 2, true},
};
const size_t kScriptVerbCount = sizeof kScriptVerbs / sizeof kScriptVerbs[0];

const ScriptVerbInfo* FindVerb(ScriptVerb verb) {
    for (const ScriptVerbInfo& v : kScriptVerbs)
        if (v.verb == verb) return &v;
    return nullptr;
}

const ScriptVerbInfo* FindVerb(std::string_view name) {
    for (const ScriptVerbInfo& v : kScriptVerbs)
        if (name == v.name) return &v;
    return nullptr;
}

const char* VerbName(ScriptVerb verb) {
    const ScriptVerbInfo* info = FindVerb(verb);
    return info ? info->name : "";
}

bool IsHeadVerb(ScriptVerb verb) {
    const ScriptVerbInfo* info = FindVerb(verb);
    return info && info->head;
}

bool IsInputVerb(ScriptVerb verb) {
    // Kept apart from the table, so a new verb that queues input must be added here too, or it
    // counts as none.
    switch (verb) {
    case ScriptVerb::Mouse:
    case ScriptVerb::Press:
    case ScriptVerb::Release:
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp:
    case ScriptVerb::Type:
    case ScriptVerb::Focus:
    case ScriptVerb::WindowSize: return true;
    default: return false;
    }
}

// Mouse with the words 3 and 4 gives "mouse 3 4" and a line end. Words are not escaped, so a '\n'
// inside one would split the command in two.
std::string ScriptLine(ScriptVerb verb, std::initializer_list<std::string_view> words) {
    std::string line = VerbName(verb);
    for (std::string_view word : words) {
        line += ' ';
        line += word;
    }
    line += '\n';
    return line;
}
