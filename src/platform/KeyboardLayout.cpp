#include "platform/KeyboardLayout.h"

#include <SDL.h>

#include <array>

namespace plat {

// The only place where a device's key numbering becomes the DirectInput scan code. SDL scan
// codes and DirectInput scan codes both name key positions, so the German layout's labels
// follow from the framework's key-code names, not from here.
const std::vector<KeyboardKey>& KeyboardKeys() {
    static const std::vector<KeyboardKey> keys = {
        {SDL_SCANCODE_ESCAPE, 1, "Esc"},
        {SDL_SCANCODE_1, 2, "1"}, {SDL_SCANCODE_2, 3, "2"}, {SDL_SCANCODE_3, 4, "3"},
        {SDL_SCANCODE_4, 5, "4"}, {SDL_SCANCODE_5, 6, "5"}, {SDL_SCANCODE_6, 7, "6"},
        {SDL_SCANCODE_7, 8, "7"}, {SDL_SCANCODE_8, 9, "8"}, {SDL_SCANCODE_9, 10, "9"},
        {SDL_SCANCODE_0, 11, "0"},
        {SDL_SCANCODE_MINUS, 12, "-"}, {SDL_SCANCODE_EQUALS, 13, "="},
        {SDL_SCANCODE_BACKSPACE, 14, "Backspace"}, {SDL_SCANCODE_TAB, 15, "Tab"},
        {SDL_SCANCODE_Q, 16, "Q"}, {SDL_SCANCODE_W, 17, "W"}, {SDL_SCANCODE_E, 18, "E"},
        {SDL_SCANCODE_R, 19, "R"}, {SDL_SCANCODE_T, 20, "T"}, {SDL_SCANCODE_Y, 21, "Y"},
        {SDL_SCANCODE_U, 22, "U"}, {SDL_SCANCODE_I, 23, "I"}, {SDL_SCANCODE_O, 24, "O"},
        {SDL_SCANCODE_P, 25, "P"},
        {SDL_SCANCODE_LEFTBRACKET, 26, "["}, {SDL_SCANCODE_RIGHTBRACKET, 27, "]"},
        {SDL_SCANCODE_RETURN, 28, "Enter"}, {SDL_SCANCODE_LCTRL, 29, "Left Ctrl"},
        {SDL_SCANCODE_A, 30, "A"}, {SDL_SCANCODE_S, 31, "S"}, {SDL_SCANCODE_D, 32, "D"},
        {SDL_SCANCODE_F, 33, "F"}, {SDL_SCANCODE_G, 34, "G"}, {SDL_SCANCODE_H, 35, "H"},
        {SDL_SCANCODE_J, 36, "J"}, {SDL_SCANCODE_K, 37, "K"}, {SDL_SCANCODE_L, 38, "L"},
        {SDL_SCANCODE_SEMICOLON, 39, ";"}, {SDL_SCANCODE_APOSTROPHE, 40, "'"},
        {SDL_SCANCODE_GRAVE, 41, "`"}, {SDL_SCANCODE_LSHIFT, 42, "Left Shift"},
        {SDL_SCANCODE_BACKSLASH, 43, "\\"}, {SDL_SCANCODE_NONUSHASH, 43, nullptr},
        {SDL_SCANCODE_Z, 44, "Z"}, {SDL_SCANCODE_X, 45, "X"}, {SDL_SCANCODE_C, 46, "C"},
        {SDL_SCANCODE_V, 47, "V"}, {SDL_SCANCODE_B, 48, "B"}, {SDL_SCANCODE_N, 49, "N"},
        {SDL_SCANCODE_M, 50, "M"},
        {SDL_SCANCODE_COMMA, 51, ","}, {SDL_SCANCODE_PERIOD, 52, "."}, {SDL_SCANCODE_SLASH, 53, "/"},
        {SDL_SCANCODE_RSHIFT, 54, "Right Shift"}, {SDL_SCANCODE_KP_MULTIPLY, 55, "Num *"},
        {SDL_SCANCODE_LALT, 56, "Left Alt"}, {SDL_SCANCODE_SPACE, 57, "Space"},
        {SDL_SCANCODE_CAPSLOCK, 58, "Caps Lock"},
        {SDL_SCANCODE_F1, 59, "F1"}, {SDL_SCANCODE_F2, 60, "F2"}, {SDL_SCANCODE_F3, 61, "F3"},
        {SDL_SCANCODE_F4, 62, "F4"}, {SDL_SCANCODE_F5, 63, "F5"}, {SDL_SCANCODE_F6, 64, "F6"},
        {SDL_SCANCODE_F7, 65, "F7"}, {SDL_SCANCODE_F8, 66, "F8"}, {SDL_SCANCODE_F9, 67, "F9"},
        {SDL_SCANCODE_F10, 68, "F10"},
        {SDL_SCANCODE_NUMLOCKCLEAR, 69, "Num Lock"}, {SDL_SCANCODE_SCROLLLOCK, 70, "Scroll Lock"},
        {SDL_SCANCODE_KP_7, 71, "Num 7"}, {SDL_SCANCODE_KP_8, 72, "Num 8"}, {SDL_SCANCODE_KP_9, 73, "Num 9"},
        {SDL_SCANCODE_KP_MINUS, 74, "Num -"},
        {SDL_SCANCODE_KP_4, 75, "Num 4"}, {SDL_SCANCODE_KP_5, 76, "Num 5"}, {SDL_SCANCODE_KP_6, 77, "Num 6"},
        {SDL_SCANCODE_KP_PLUS, 78, "Num +"},
        {SDL_SCANCODE_KP_1, 79, "Num 1"}, {SDL_SCANCODE_KP_2, 80, "Num 2"}, {SDL_SCANCODE_KP_3, 81, "Num 3"},
        {SDL_SCANCODE_KP_0, 82, "Num 0"}, {SDL_SCANCODE_KP_PERIOD, 83, "Num Del"},
        {SDL_SCANCODE_NONUSBACKSLASH, 86, "<"},
        {SDL_SCANCODE_F11, 87, "F11"}, {SDL_SCANCODE_F12, 88, "F12"},
        {SDL_SCANCODE_KP_ENTER, 156, "Num Enter"}, {SDL_SCANCODE_RCTRL, 157, "Right Ctrl"},
        {SDL_SCANCODE_KP_DIVIDE, 181, "Num /"}, {SDL_SCANCODE_PRINTSCREEN, 183, "Print Screen"},
        {SDL_SCANCODE_RALT, 184, "Right Alt"}, {SDL_SCANCODE_PAUSE, 197, "Pause"},
        {SDL_SCANCODE_HOME, 199, "Home"}, {SDL_SCANCODE_UP, 200, "Up"},
        {SDL_SCANCODE_PAGEUP, 201, "Page Up"}, {SDL_SCANCODE_LEFT, 203, "Left"},
        {SDL_SCANCODE_RIGHT, 205, "Right"}, {SDL_SCANCODE_END, 207, "End"},
        {SDL_SCANCODE_DOWN, 208, "Down"}, {SDL_SCANCODE_PAGEDOWN, 209, "Page Down"},
        {SDL_SCANCODE_INSERT, 210, "Insert"}, {SDL_SCANCODE_DELETE, 211, "Delete"},
        {SDL_SCANCODE_LGUI, 219, "Left Windows"}, {SDL_SCANCODE_RGUI, 220, "Right Windows"},
        {SDL_SCANCODE_APPLICATION, 221, "Application"},
    };
    return keys;
}

uint8_t ScanCodeOfSdl(int sdlScancode) {
    static const std::array<uint8_t, SDL_NUM_SCANCODES> table = [] {
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (const KeyboardKey& key : KeyboardKeys()) t[size_t(key.sdlScancode)] = key.scanCode;
        return t;
    }();
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return table[size_t(sdlScancode)];
}

}  // namespace plat
