// Text of the outside world (options, script lines, file names) as the terminal and the
// messages show it.
#pragma once

#include <cstddef>
#include <string>

// Text quoted in a message: enough for a full screen row.
constexpr size_t kMaxQuotedCharacters = 100;

// Text for the terminal: control bytes, C1 controls and bytes that are no UTF-8 are written as
// \xNN, so a bad option or script line cannot drive the terminal.
std::string Printable(const std::string& text);
// Text quoted in a message, cut to kMaxQuotedCharacters (the cut says how long it was).
std::string Excerpt(const std::string& text);
// "1 command", "2 commands".
std::string Plural(int n, const char* word);
