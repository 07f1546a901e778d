// The 80 × 25 text screen the game draws on: one call per cell, colours 0-15.
// CTextScreen puts the cells on the drawing page; tests record them as text.
#pragma once

#include <cstdint>
#include <string>

#include "textmode/ScreenGeometry.h"

// One cell's character and colours.
struct TextCell {
    uint8_t c = ' ', fg = 0, bg = 0;
};
// A cell of a block that is not put.
constexpr uint8_t kNoLook = 0xFF;

class ITextScreen {
public:
    virtual ~ITextScreen() = default;
    // Draws character c at cell (x, y); cells off the screen are clipped, not refused.
    virtual void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) = 0;
    // Puts a block of cells drawn from a few looks: the cell at (x0 + x, y0 + y) shows
    // looks[lookOf[x * rows + y]] (column by column), or is left as it is for kNoLook; every
    // other index is below lookCount. The same as a PutChar per cell in that order; a screen
    // may take the block at once (the armpit is 1,920 cells of a few dozen looks).
    virtual void PutBlock(int x0, int y0, int columns, int rows, const TextCell* looks, int lookCount,
                          const uint8_t* lookOf) {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) {
                const uint8_t look = lookOf[x * rows + y];
                if (look != kNoLook && look < lookCount)
                    PutChar(x0 + x, y0 + y, looks[look].c, looks[look].fg, looks[look].bg);
            }
    }
    // PutChar for each byte, from column x to the right.
    void PutString(int x, int y, const std::string& text, uint8_t fg, uint8_t bg) {
        for (size_t i = 0; i < text.size(); ++i) PutChar(x + int(i), y, uint8_t(text[i]), fg, bg);
    }
    // Starts at x minus half the length (unsigned halving: odd lengths lean left by one less).
    void PutStringCentered(int x, int y, const std::string& text, uint8_t fg, uint8_t bg) {
        PutString(x - int(text.size() >> 1), y, text, fg, bg);
    }
};
