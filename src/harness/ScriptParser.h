// Reading a script: its lines, capped, and each line checked into a command.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "harness/ScriptVerbs.h"

// A script line holds one command; a longer line is refused, not read.
constexpr size_t kMaxScriptLineLength = 4096;
// The most passes one frames or pass command waits, and the largest window side it takes
// (what the 16-bit size messages carry); the recorder writes within them.
constexpr long long kMaxScriptPasses = 10'000'000;
constexpr long long kMaxScriptWindowSide = 65'535;
// The most inputs (a typed character or a mouse, button, key, focus or window line each) that
// wait for one pass: each becomes a queued message, about a hundred bytes, so a script of type
// lines alone would take a hundred times its size. A recording queues what one pass saw.
constexpr long long kMaxInputsBeforeAPass = 65'536;

// One command of the language, checked.
struct ScriptCommand {
    int line = 0;
    ScriptVerb verb = ScriptVerb::None;  // None for a blank or comment line
    long long a = 0, b = 0;              // numbers, by verb: frames/ms-per-frame/pass/key/button/row/seed, count/column
    std::string text;                    // file, typed text, expected text, display mode
};

// Reads one line; false with what is wrong (without file and line) in error.
bool ParseScriptLine(const std::string& line, ScriptCommand& command, std::string& error);

enum class LineRead { kLine, kEnd, kTooLong };
// One line without its '\n', read up to kMaxScriptLineLength and no further: a line past it
// is refused before it costs memory.
LineRead ReadScriptLine(std::istream& in, std::string& line);
// Skips the rest of a line that was too long.
void SkipScriptLine(std::istream& in);
// What is wrong with line number, read as kTooLong.
std::string LineTooLong(int number);
