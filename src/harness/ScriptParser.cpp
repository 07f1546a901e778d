/*
 * Turns script text into checked commands, one line at a time. ReadScriptLine takes a capped line
 * from the stream, and ParseScriptLine looks up its verb in the shared table, checks the number of
 * words and then the values by verb. Code that runs a command can therefore rely on its numbers
 * being in range and its hex digits being capitals. After a line that is too long, SkipScriptLine
 * moves the stream to the next one.
 */
#include "harness/ScriptParser.h"

#include <cctype>
#include <iterator>
#include <sstream>
#include <vector>

#include "harness/TerminalText.h"
#include "input/KeyCodes.h"
#include "textmode/ScreenGeometry.h"

namespace {

// What the recorder can write: a pass as long as the recorded clock's 32-bit step (a game
// left minimised for days records one long pass), client pixels as the 16-bit mouse and size
// messages carry them.
constexpr long long kMaxPassMs = 0xFFFFFFFFLL;
constexpr long long kMinCoordinate = -32'768, kMaxCoordinate = 32'767;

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
    // Refuses text with no digits: an empty string, a lone sign, or 0x with nothing after it.
    if (i == text.size()) return false;
    unsigned long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) return false;
        // Tested before multiplying, so v cannot wrap round 64 bits. In hexadecimal the largest v
        // let through is 2^58, and 2^58 * 16 + 15 is still only just above 2^62.
        if (v > (1ull << 62) / unsigned(base)) return false;  // far past every range: no overflow
        v = v * unsigned(base) + unsigned(digit);
    }
    // The last digit can carry v slightly past 2^62, so the limit is tested once more.
    if (v > (1ull << 62)) return false;
    long long signedValue = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    // The caller's value is written only on success. For example, -0x10 reads as 16 in base 16,
    // becomes -16, and passes only if min allows it.
    if (signedValue < min || signedValue > max) return false;
    value = signedValue;
    return true;
}

// The match is exact, including case: middle gives 2, Middle gives -1.
int ButtonIndex(const std::string& name) {
    for (int i = 0; i < int(std::size(kButtonWords)); ++i)
        if (name == kButtonWords[i]) return i;
    return -1;
}

}  // namespace

// The verb is stored last, so a refused line leaves the command at None, though a and b may
// already hold numbers. The command's line field is not touched; numbering is left to the caller.
bool ParseScriptLine(const std::string& raw, ScriptCommand& c, std::string& error) {
    c.verb = ScriptVerb::None;
    c.a = c.b = 0;
    c.text.clear();
    if (raw.find('\0') != std::string::npos) {
        error = "the line holds a NUL byte (is this a binary file?); a script is text, one command a line";
        return false;
    }
    std::string line = raw;
    // Drops the carriage return of a CRLF line end, which would otherwise become part of a typed
    // or expected text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    std::istringstream words(line.substr(start));
    std::string verb;
    words >> verb;
    // The text after the verb and one separating space, as it stands.
    size_t after = start + verb.size();
    // Only one separator is dropped, so "type" followed by two spaces and "hi" types a space and
    // then "hi". The length test covers a verb with nothing after it, where substr would be asked
    // to start past the end and throw.
    std::string rest = after < line.size() ? line.substr(after + 1) : "";
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);

    const ScriptVerbInfo* known = FindVerb(verb);
    if (!known) {
        error = "unknown command \"" + Excerpt(verb) + "\"";
        return false;
    }
    // This count is what makes args[0] to args[2] valid in the cases below. Verbs with -1 in the
    // table skip it and must check for themselves, as expect does.
    if (known->minArgs >= 0 && (args.size() < size_t(known->minArgs) || args.size() > size_t(known->maxArgs))) {
        size_t min = size_t(known->minArgs), max = size_t(known->maxArgs);
        error =
            verb + " takes " +
            (min == max ? Plural(int(min), "argument") : std::to_string(min) + " or " + Plural(int(max), "argument")) +
            ", found " + std::to_string(args.size());
        return false;
    }
    switch (known->verb) {
    case ScriptVerb::Type: c.text = rest; break;
    case ScriptVerb::Expect: {
        // expect ROW COL TEXT: the text (the rest of the line) shows at that row from that column.
        if (args.size() < 2 || !ParseLong(args[0], 0, kScreenRows - 1, c.a) ||
            !ParseLong(args[1], 0, kScreenColumns - 1, c.b)) {
            error = "expect needs a row 0-24, a column 0-79 and a text";
            return false;
        }
        // Read again from the raw rest of the line, because args has lost the spacing inside the
        // text. One space after the column is the separator; further spaces belong to the expected
        // text.
        std::istringstream fields(rest);
        std::string row, col;
        fields >> row >> col;
        std::getline(fields, c.text);
        if (!c.text.empty() && c.text[0] == ' ') c.text.erase(0, 1);
        if (c.text.empty()) {
            error = "expect needs a text after the row and column";
            return false;
        }
        break;
    }
    case ScriptVerb::ExpectColors: {
        // expect-colors ROW COL PAIRS: foreground/background hex digits of the cells from COL.
        const std::string& pairs = args[2];
        bool hex = pairs.size() % 2 == 0 && pairs.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        // The column is parsed before the sum uses it. From column 78, 0818 covers two cells and
        // passes (78 + 2 = 80), while a third pair gives 81 and is refused.
        if (!ParseLong(args[0], 0, kScreenRows - 1, c.a) || !ParseLong(args[1], 0, kScreenColumns - 1, c.b) || !hex ||
            c.b + (long long)(pairs.size() / 2) > kScreenColumns) {
            error =
                "expect-colors needs a row 0-24, a column 0-79 and foreground/background hex "
                "digit pairs (e.g. 08) for cells up to column 79";
            return false;
        }
        c.text = pairs;
        // ExpectShownColors builds its string with capital digits and compares exactly, so lower
        // case would never match.
        for (char& ch : c.text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        break;
    }
    case ScriptVerb::ExpectPixel: {
        // expect-pixel X Y RRGGBB: the page's pixel at (X, Y) shows that colour.
        const std::string& colour = args[2];
        // The limit is the largest window side less one, as the page's real size is not known
        // while parsing; ExpectPagePixel tests that.
        if (!ParseLong(args[0], 0, kMaxScriptWindowSide - 1, c.a) ||
            !ParseLong(args[1], 0, kMaxScriptWindowSide - 1, c.b) || colour.size() != 6 ||
            colour.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
            error = "expect-pixel needs a column and a row of the page (0 to 65534) and a colour RRGGBB in hex digits";
            return false;
        }
        c.text = colour;
        // Capitals again, to match the digits PagePixelColour prints.
        for (char& ch : c.text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        break;
    }
    case ScriptVerb::MsPerFrame:
    case ScriptVerb::Frames:
        if ((known->verb == ScriptVerb::Frames && !ParseLong(args[0], 0, kMaxScriptPasses, c.a)) ||
            (known->verb == ScriptVerb::MsPerFrame && !ParseLong(args[0], 1, 60'000, c.a))) {
            error = verb + " needs a whole number (frames 0 to 10000000, ms-per-frame 1 to 60000)";
            return false;
        }
        break;
    case ScriptVerb::Pass:
        // The count is optional: "pass 500" gives a = 500, b = 1, and "pass 20 3" gives a = 20, b
        // = 3.
        c.b = 1;
        if (!ParseLong(args[0], 0, kMaxPassMs, c.a) ||
            (args.size() == 2 && !ParseLong(args[1], 1, kMaxScriptPasses, c.b))) {
            error =
                "pass needs the milliseconds the clock moves (0 to 4294967295) and optionally a count of passes (1 to "
                "10000000)";
            return false;
        }
        break;
    case ScriptVerb::Mouse:
        if (!ParseLong(args[0], kMinCoordinate, kMaxCoordinate, c.a) ||
            !ParseLong(args[1], kMinCoordinate, kMaxCoordinate, c.b)) {
            error = "mouse needs two pixel coordinates, -32768 to 32767";
            return false;
        }
        break;
    case ScriptVerb::Press:
    case ScriptVerb::Release:
        if ((c.a = ButtonIndex(args[0])) < 0) {
            error = verb + " needs left, right or middle";
            return false;
        }
        break;
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp:
        if (!ParseLong(args[0], 1, kMaxKeyboardCode, c.a)) {
            error = verb + " needs a keyboard scan code 1-255 (decimal or 0x..)";
            return false;
        }
        break;
    case ScriptVerb::Png:
    case ScriptVerb::Text:
    // A file name is a single word, so one containing a space fails the argument count above.
    case ScriptVerb::Sound: c.text = args[0]; break;
    case ScriptVerb::Focus:
        if (args[0] != kFocusWordIn && args[0] != kFocusWordOut) {
            error = "focus needs in or out";
            return false;
        }
        // 1 for in, 0 for out.
        c.a = args[0] == kFocusWordIn;
        break;
    case ScriptVerb::Seed:
        if (!ParseLong(args[0], 0, 0xFFFFFFFFLL, c.a)) {
            error = "seed needs the random generator's state, 0 to 4294967295";
            return false;
        }
        break;
    case ScriptVerb::Display:
        if (args[0] != kDisplayWordWindow && args[0] != kDisplayWordFullscreen) {
            error = "display needs window or fullscreen";
            return false;
        }
        c.text = args[0];
        break;
    case ScriptVerb::WindowSize:
        if (!ParseLong(args[0], 1, kMaxScriptWindowSide, c.a) || !ParseLong(args[1], 1, kMaxScriptWindowSide, c.b)) {
            error = "window-size needs a width and a height in pixels, 1 to 65535";
            return false;
        }
        break;
    case ScriptVerb::Quit:
    case ScriptVerb::None: break;
    }
    c.verb = known->verb;
    return true;
}

LineRead ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    // Reads the buffer directly, which leaves the stream's state unchanged, so eofbit is set by
    // hand below.
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without '\n' still counts as a line; the call after it returns kEnd.
            return line.empty() ? LineRead::kEnd : LineRead::kLine;
        }
        if (c == '\n') return LineRead::kLine;
        // Exactly 4096 bytes before the '\n' are accepted, a '\r' included. The next byte gives
        // kTooLong and is already consumed, with the rest of the line still in the stream.
        if (line.size() >= kMaxScriptLineLength) return LineRead::kTooLong;
        line += char(c);
    }
}

// Call only after kTooLong: after a complete line it would swallow the following one. It stops
// just past the '\n' or at the end of the input.
void SkipScriptLine(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
    }
}

std::string LineTooLong(int number) {
    return "line " + std::to_string(number) + " is too long (more than " + std::to_string(kMaxScriptLineLength) +
           " bytes); a script line holds one command";
}
