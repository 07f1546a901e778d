#include "text/CConsole.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kFirstPrintable = 32;
// The cursor blinks with a period of 1024 ms, shown in the later half.
constexpr uint32_t kCursorPeriodMask = 1023;
constexpr uint32_t kCursorShownAfter = 512;
}  // namespace

CConsole::CConsole() {
    setCommand = RegisterCommand("set");
    incCommand = RegisterCommand("inc");
    decCommand = RegisterCommand("dec");
    eraseCommand = RegisterCommand("erase");
    toggleCommand = RegisterCommand("toggle");
    quitCommand = RegisterCommand("quit");
    helpCommand = RegisterCommand("help");
    soundCommand = RegisterCommand("sound");
    playCommand = RegisterCommand("play");
    stopCommand = RegisterCommand("stop");
    loopCommand = RegisterCommand("loop");
    infoCommand = RegisterCommand("info");
}

CConsole::~CConsole() = default;

int CConsole::RegisterCommand(const std::string& word) { return tokenizer.GetTokenId(word); }

void CConsole::Print(const char* format, ...) {
    char buffer[kMaxPrintLength + 1];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) buffer[0] = '\0';
    output.emplace_back(buffer);
    while (output.size() > kMaxOutputLines) output.pop_front();
    // Scrolled back, the view stays on the lines being read.
    if (scrollBack > 0) scrollBack = std::min(scrollBack + 1, output.size() - 1);
}

void CConsole::Execute(const std::string& line) {
    TokenList tokens = tokenizer.Tokenize(line);
    HandleCommand(tokens, line);
}

void CConsole::TypeCharacter(uint32_t code) {
    if (code == kEnter) {
        if (consoleInput.empty()) return;
        // Taken out first: the command may type or recall on its own.
        std::string line = std::move(consoleInput);
        consoleInput.clear();
        scrollBack = 0;  // the command's answer is to be seen
        Print(">%s", line.c_str());
        Execute(line);
        lastCommand = std::move(line);
    } else if (code == kBackspace) {
        if (!consoleInput.empty()) consoleInput.pop_back();
    } else if (code >= kFirstPrintable && code <= 0xFF) {
        // Console text is single-byte; codes past Latin-1 have no glyph to show.
        if (consoleInput.size() < kMaxInputLength) consoleInput += static_cast<char>(code);
    }
}

void CConsole::RecallLastCommand() { consoleInput = lastCommand; }

int CConsole::VisibleLines(int resy) {
    // A line starts at every kLineHeight from kFirstLineY while it starts above
    // resy - kOutputBottomGap; the first line is always drawn.
    int room = resy - kOutputBottomGap - kFirstLineY;
    return std::max(1, (room + kLineHeight - 1) / kLineHeight);
}

void CConsole::ScrollOutput(int lines, int resy) {
    // From the page on screen: output printed while scrolled back may have pushed the view
    // against the oldest page already.
    auto [first, end] = ShownLines(resy);
    size_t oldestPage = output.size() - (end - first);
    long long wanted = static_cast<long long>(output.size() - end) + lines;
    scrollBack = size_t(std::clamp<long long>(wanted, 0, static_cast<long long>(oldestPage)));
}

std::pair<size_t, size_t> CConsole::ShownLines(int resy) const {
    // The newest lines, as in any console; scrolled back, the page ending scrollBack earlier,
    // but never before the oldest page.
    size_t visible = std::min(output.size(), size_t(VisibleLines(resy)));
    size_t end = std::max(output.size() - std::min(scrollBack, output.size()), visible);
    return {end - visible, end};
}

void CConsole::DrawConsole(IConsoleCanvas& canvas, int resy, uint32_t tickCount) const {
    auto [first, end] = ShownLines(resy);
    int y = kFirstLineY;
    for (size_t i = first; i < end; ++i) {
        canvas.PrintLine(kMarginX, y, output[i].c_str(), false);
        y += kLineHeight;
    }
    std::string input = ">" + consoleInput;
    if ((tickCount & kCursorPeriodMask) > kCursorShownAfter) input += '_';
    canvas.PrintLine(kMarginX, resy - kInputLineGap, input.c_str(), true);
}
