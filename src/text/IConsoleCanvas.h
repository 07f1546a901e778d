// Where the debug console draws its overlay: one line of text at a time. The application
// provides it over its page and console font, so the console's text keeping needs no graphics.
#pragma once

class IConsoleCanvas {
public:
    virtual ~IConsoleCanvas() = default;
    // Draws text with its top-left corner at pixel (x, y). keyed: the font's background is
    // left out (the input line); otherwise the glyphs are put as they are (the output lines).
    virtual void PrintLine(int x, int y, const char* text, bool keyed) = 0;
};
