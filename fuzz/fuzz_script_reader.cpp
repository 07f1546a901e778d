// The script reader over arbitrary file contents, checked against a plain model: a line past
// the cap or with a NUL is refused, numbers are decimal unless 0x (no octal), a refusal says
// what is wrong in a message of bounded length, and a script that loads is one whose every
// line reads on its own.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "harness/CScriptRunner.h"
#include "platform/Platform.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path =
        "fuzz_script_reader." + std::to_string(reinterpret_cast<uintptr_t>(&path) & 0xFFFF) + ".txt";
    return path;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The model of a number word: an optional sign, then 0x and hex digits or decimal digits.
bool ModelNumber(std::string_view word, long long& value) {
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    int base = 10;
    if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty()) return false;
    unsigned long long v = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v, base);
    if (error != std::errc() || end != word.data() + word.size() || v > (1ull << 62)) return false;
    value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

void CheckLine(const std::string& line) {
    ScriptCommand c;
    std::string error;
    bool ok = ParseScriptLine(line, c, error);
    if (ok != error.empty()) __builtin_trap();
    // A message quotes at most a hundred characters of the line.
    if (error.size() > 700) __builtin_trap();
    if (line.find('\0') != std::string::npos && ok) __builtin_trap();
    if (!ok || c.verb == ScriptVerb::None) return;
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0] != VerbName(c.verb)) __builtin_trap();
    // The numbers read are the model's.
    auto number = [&](size_t index, long long read) {
        long long model = 0;
        if (index >= words.size() || !ModelNumber(words[index], model) || model != read) __builtin_trap();
    };
    const std::string v = VerbName(c.verb);
    if (v == "frames" || v == "ms-per-frame" || v == "key-down" || v == "key-up" || v == "seed") {
        number(1, c.a);
    } else if (v == "pass") {
        number(1, c.a);
        if (words.size() == 3) number(2, c.b);
        if (c.a < 0 || c.a > 0xFFFFFFFFLL) __builtin_trap();
    } else if (v == "mouse" || v == "window-size" || v == "expect" || v == "expect-colors") {
        number(1, c.a);
        number(2, c.b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (plat::SelectBackend("headless"), true);
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Each line on its own, as the reader splits them.
    bool tooLong = false;
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.size() > CScriptRunner::kMaxLineLength) {
            tooLong = true;
            break;  // the reader stops at the first line past the cap
        }
        lines.push_back(line);
        CheckLine(line);
        start = end + 1;
    }
    // The whole file: it loads only if every line before the first refusal reads.
    if (!WriteFile(ScratchFile(), data, size)) return 0;
    CScriptRunner runner;
    std::string error;
    bool loaded = runner.Load(ScratchFile(), error);
    if (loaded == !error.empty()) __builtin_trap();
    if (loaded && tooLong) __builtin_trap();
    if (tooLong && error.find("is too long") == std::string::npos && error.find(':') == std::string::npos)
        __builtin_trap();
    if (error.size() > ScratchFile().size() + 800) __builtin_trap();
    if (loaded) {
        for (const std::string& line : lines) {
            ScriptCommand c;
            std::string problem;
            if (!ParseScriptLine(line, c, problem)) __builtin_trap();
        }
    }
    return 0;
}
