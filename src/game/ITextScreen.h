// The 80 × 25 text screen the game draws on: one call per cell, colours 0-15.
// CShaveApp puts cells on the drawing page; tests record them as text.
#pragma once

#include <cstdint>
#include <string>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kCellWidth = 8;    // pixels
constexpr int kCellHeight = 12;  // pixels

// One cell's character and colours, for runs of cells put at once.
struct TextCell {
    uint8_t c = ' ', fg = 0, bg = 0;
};

class ITextScreen {
public:
    virtual ~ITextScreen() = default;
    // Draws character c at cell (x, y); cells off the screen are clipped, not refused.
    virtual void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) = 0;
    // PutChar for count cells from row y downwards, in that order. A screen may take the run
    // at once where a call per cell costs more than the cell (the armpit is 1,920 cells).
    virtual void PutColumn(int x, int y, const TextCell* cells, int count) {
        for (int i = 0; i < count; ++i) PutChar(x, y + i, cells[i].c, cells[i].fg, cells[i].bg);
    }
    // PutChar for each byte, from column x to the right.
    void PutString(int x, int y, const std::string& text, uint8_t fg, uint8_t bg) {
        for (size_t i = 0; i < text.size(); ++i)
            PutChar(x + int(i), y, uint8_t(text[i]), fg, bg);
    }
    // Starts at x minus half the length (unsigned halving: odd lengths lean left by one less).
    void PutStringCentered(int x, int y, const std::string& text, uint8_t fg, uint8_t bg) {
        PutString(x - int(text.size() >> 1), y, text, fg, bg);
    }
};
