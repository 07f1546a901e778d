// The debug console: holds the last printed lines, tokenizes typed lines and hands them to
// HandleCommand, which the application overrides. Opening, closing and pausing belong to the
// application; the console only keeps text and draws it when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "text/IConsoleCanvas.h"
#include "text/Tokenizer.h"

class CConsole {
public:
    static constexpr size_t kMaxOutputLines = 49;
    static constexpr size_t kMaxInputLength = 200;   // characters of the line being typed
    static constexpr size_t kMaxPrintLength = 2999;  // a longer formatted line is cut

    // Overlay layout in pixels.
    static constexpr int kMarginX = 4;
    static constexpr int kFirstLineY = 4;
    static constexpr int kLineHeight = 15;
    static constexpr int kOutputBottomGap = 30;  // output stops at y >= resy - this
    static constexpr int kInputLineGap = 15;     // input line at y = resy - this

    // Registers the command words "set" ... "info" (types 28 to 39 of the tokenizer).
    CConsole();
    virtual ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Tokenizes the line and hands the tokens to HandleCommand.
    virtual void Execute(const std::string& line);
    // The application's commands; the console itself knows none.
    virtual void HandleCommand(const TokenList& tokens, const std::string& line) {}

    // Registers a command word as a tokenizer keyword; answers its token type.
    int RegisterCommand(const std::string& word);

    // Formats printf-style and appends one line; the oldest lines go beyond 49.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Typing (the window procedure forwards these only while the console is open).
    // A WM_CHAR code: printable codes append (up to 200 characters), 8 erases the last one,
    // 13 prints ">line", executes it and remembers it as the last command.
    void TypeCharacter(uint32_t code);
    // F3: the line being typed becomes the last executed one.
    void RecallLastCommand();
    // PageUp / PageDown: moves the view lines back towards older output (negative: towards
    // the newest), never past the oldest page nor below the newest line. resy as for drawing.
    void ScrollOutput(int lines, int resy);
    // How many output lines the overlay shows at that page height (at least one).
    static int VisibleLines(int resy);
    // Lines the view is moved back from the newest; 0 follows new output.
    size_t GetScrollBack() const { return scrollBack; }
    // Indices into GetOutput() of the lines the overlay shows at that page height: [first, end).
    std::pair<size_t, size_t> ShownLines(int resy) const;

    const std::deque<std::string>& GetOutput() const { return output; }
    const std::string& GetConsoleInput() const { return consoleInput; }
    const std::string& GetLastCommand() const { return lastCommand; }

    // Draws the overlay: the newest output lines that fit above resy - 30 (or, scrolled back,
    // the page ending that many lines earlier), oldest of them at (4, 4), 15 pixels apart; then ">" + input at (4, resy
    // - 15), keyed, with a cursor "_" shown while (tickCount & 1023) > 512.
    void DrawConsole(IConsoleCanvas& canvas, int resy, uint32_t tickCount) const;

protected:
    std::deque<std::string> output;  // oldest first

    // Token types of the built-in command words, in registration order.
    int setCommand = 0;
    int incCommand = 0;
    int decCommand = 0;
    int eraseCommand = 0;
    int toggleCommand = 0;
    int quitCommand = 0;
    int helpCommand = 0;
    int soundCommand = 0;
    int playCommand = 0;
    int stopCommand = 0;
    int loopCommand = 0;
    int infoCommand = 0;

    Tokenizer tokenizer;

    std::string consoleInput;  // the line being typed
    std::string lastCommand;   // the last line executed from the keyboard
    size_t scrollBack = 0;     // lines the view ends before the newest
};
