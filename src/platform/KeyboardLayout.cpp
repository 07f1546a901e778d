#include "platform/KeyboardLayout.h"

#include <array>
#include <cstddef>

namespace plat {
namespace {
// SDL scan codes are the USB HID keyboard usage ids; written as numbers so that the table
// serves the Windows build too, which has no SDL.
constexpr int kScancodeCount = 512;
}  // namespace

// The only place where a device's key numbering becomes the DirectInput scan code. SDL scan
// codes and DirectInput scan codes both name key positions, so the German layout's labels
// follow from the framework's key-code names, not from here.
const std::vector<KeyboardKey>& KeyboardKeys() {
    // clang-format off
    static const std::vector<KeyboardKey> keys = {
        {41, 1, "Esc"},
        {30, 2, "1"}, {31, 3, "2"}, {32, 4, "3"},
        {33, 5, "4"}, {34, 6, "5"}, {35, 7, "6"},
        {36, 8, "7"}, {37, 9, "8"}, {38, 10, "9"},
        {39, 11, "0"},
        {45, 12, "-"}, {46, 13, "="},
        {42, 14, "Backspace"}, {43, 15, "Tab"},
        {20, 16, "Q"}, {26, 17, "W"}, {8, 18, "E"},
        {21, 19, "R"}, {23, 20, "T"}, {28, 21, "Y"},
        {24, 22, "U"}, {12, 23, "I"}, {18, 24, "O"},
        {19, 25, "P"},
        {47, 26, "["}, {48, 27, "]"},
        {40, 28, "Enter"}, {224, 29, "Left Ctrl"},
        {4, 30, "A"}, {22, 31, "S"}, {7, 32, "D"},
        {9, 33, "F"}, {10, 34, "G"}, {11, 35, "H"},
        {13, 36, "J"}, {14, 37, "K"}, {15, 38, "L"},
        {51, 39, ";"}, {52, 40, "'"},
        {53, 41, "`"}, {225, 42, "Left Shift"},
        {49, 43, "\\"}, {50, 43, nullptr},
        {29, 44, "Z"}, {27, 45, "X"}, {6, 46, "C"},
        {25, 47, "V"}, {5, 48, "B"}, {17, 49, "N"},
        {16, 50, "M"},
        {54, 51, ","}, {55, 52, "."}, {56, 53, "/"},
        {229, 54, "Right Shift"}, {85, 55, "Num *"},
        {226, 56, "Left Alt"}, {44, 57, "Space"},
        {57, 58, "Caps Lock"},
        {58, 59, "F1"}, {59, 60, "F2"}, {60, 61, "F3"},
        {61, 62, "F4"}, {62, 63, "F5"}, {63, 64, "F6"},
        {64, 65, "F7"}, {65, 66, "F8"}, {66, 67, "F9"},
        {67, 68, "F10"},
        {83, 69, "Num Lock"}, {71, 70, "Scroll Lock"},
        {95, 71, "Num 7"}, {96, 72, "Num 8"}, {97, 73, "Num 9"},
        {86, 74, "Num -"},
        {92, 75, "Num 4"}, {93, 76, "Num 5"}, {94, 77, "Num 6"},
        {87, 78, "Num +"},
        {89, 79, "Num 1"}, {90, 80, "Num 2"}, {91, 81, "Num 3"},
        {98, 82, "Num 0"}, {99, 83, "Num Del"},
        {100, 86, "<"},
        {68, 87, "F11"}, {69, 88, "F12"},
        {88, 156, "Num Enter"}, {228, 157, "Right Ctrl"},
        {84, 181, "Num /"}, {70, 183, "Print Screen"},
        {230, 184, "Right Alt"}, {72, 197, "Pause"},
        {74, 199, "Home"}, {82, 200, "Up"},
        {75, 201, "Page Up"}, {80, 203, "Left"},
        {79, 205, "Right"}, {77, 207, "End"},
        {81, 208, "Down"}, {78, 209, "Page Down"},
        {73, 210, "Insert"}, {76, 211, "Delete"},
        {227, 219, "Left Windows"}, {231, 220, "Right Windows"},
        {101, 221, "Application"},
    };
    // clang-format on
    return keys;
}

uint8_t ScanCodeOfSdl(int sdlScancode) {
    static const std::array<uint8_t, kScancodeCount> table = [] {
        std::array<uint8_t, kScancodeCount> t{};
        for (const KeyboardKey& key : KeyboardKeys()) t[std::size_t(key.sdlScancode)] = key.scanCode;
        return t;
    }();
    if (sdlScancode < 0 || sdlScancode >= kScancodeCount) return 0;
    return table[std::size_t(sdlScancode)];
}

}  // namespace plat
