// The 80 × 25 text screen the game draws on: one call per cell, colours 0-15.
// CShaveApp puts cells on the drawing page; tests record them as text.
#pragma once

#include <cstdint>
#include <string>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kCellWidth = 8;    // pixels
constexpr int kCellHeight = 12;  // pixels

class ITextScreen {
public:
    virtual ~ITextScreen() = default;
    // Draws character c at cell (x, y); cells off the screen are clipped, not refused.
    virtual void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) = 0;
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
