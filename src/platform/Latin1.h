// Conversions between UTF-8 (what SDL and the desktop speak) and Latin-1 (the framework's
// 8-bit texts: typed characters, window titles, message boxes).
#pragma once

#include <string>

namespace plat {

// The characters of a UTF-8 text that Latin-1 can hold; others and malformed bytes are dropped.
std::string Utf8ToLatin1(const std::string& utf8);
// A text for the desktop: valid UTF-8 passes unchanged, anything else is read as Latin-1.
std::string ToUtf8(const std::string& text);

}  // namespace plat
