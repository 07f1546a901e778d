// KeyboardEvent.code names keys by their place on a US keyboard, as the set-1 scan codes do,
// so every key goes by its position; letters and digits keep their own virtual-key codes and
// the OEM keys sit where the German layout puts them, as the framework's key tables expect
// (the same rows as the desktop's). The keypad gives digits (Num Lock on).
#include "platform/web/WebKeyTable.h"

#include <cstring>

#include "platform/WindowSystem.h"

namespace plat::web {
namespace {

// Turns a browser key name into the codes the game works with, through a fixed table with one row
// per key. The window backend finds the row with KeyOfCode, posts its window messages from the
// row's virtual key, scan code and extended flag, and passes the row to DirectInputCode for the
// input devices. The flag matters because scan codes repeat: Enter and NumpadEnter share both
// VK_RETURN and 0x1C, and only the flag tells them apart.
const WebKey kKeys[] = {
    {"KeyA", 'A', 0x1E, false},
    {"KeyB", 'B', 0x30, false},
    {"KeyC", 'C', 0x2E, false},
    {"KeyD", 'D', 0x20, false},
    {"KeyE", 'E', 0x12, false},
    {"KeyF", 'F', 0x21, false},
    {"KeyG", 'G', 0x22, false},
    {"KeyH", 'H', 0x23, false},
    {"KeyI", 'I', 0x17, false},
    {"KeyJ", 'J', 0x24, false},
    {"KeyK", 'K', 0x25, false},
    {"KeyL", 'L', 0x26, false},
    {"KeyM", 'M', 0x32, false},
    {"KeyN", 'N', 0x31, false},
    {"KeyO", 'O', 0x18, false},
    {"KeyP", 'P', 0x19, false},
    {"KeyQ", 'Q', 0x10, false},
    {"KeyR", 'R', 0x13, false},
    {"KeyS", 'S', 0x1F, false},
    {"KeyT", 'T', 0x14, false},
    {"KeyU", 'U', 0x16, false},
    {"KeyV", 'V', 0x2F, false},
    {"KeyW", 'W', 0x11, false},
    {"KeyX", 'X', 0x2D, false},
    {"KeyY", 'Y', 0x15, false},
    {"KeyZ", 'Z', 0x2C, false},
    {"Digit1", '1', 0x02, false},
    {"Digit2", '2', 0x03, false},
    {"Digit3", '3', 0x04, false},
    {"Digit4", '4', 0x05, false},
    {"Digit5", '5', 0x06, false},
    {"Digit6", '6', 0x07, false},
    {"Digit7", '7', 0x08, false},
    {"Digit8", '8', 0x09, false},
    {"Digit9", '9', 0x0A, false},
    {"Digit0", '0', 0x0B, false},
    {"Enter", VK_RETURN, 0x1C, false},
    {"Escape", VK_ESCAPE, 0x01, false},
    {"Backspace", VK_BACK, 0x0E, false},
    {"Tab", VK_TAB, 0x0F, false},
    {"Space", VK_SPACE, 0x39, false},
    {"Minus", VK_OEM_4, 0x0C, false},
    {"Equal", VK_OEM_6, 0x0D, false},
    {"BracketLeft", VK_OEM_1, 0x1A, false},
    {"BracketRight", VK_OEM_PLUS, 0x1B, false},
    {"Backslash", VK_OEM_2, 0x2B, false},
    {"Semicolon", VK_OEM_3, 0x27, false},
    {"Quote", VK_OEM_7, 0x28, false},
    {"Backquote", VK_OEM_5, 0x29, false},
    {"Comma", VK_OEM_COMMA, 0x33, false},
    {"Period", VK_OEM_PERIOD, 0x34, false},
    {"Slash", VK_OEM_MINUS, 0x35, false},
    {"IntlBackslash", VK_OEM_102, 0x56, false},
    {"CapsLock", VK_CAPITAL, 0x3A, false},
    {"F1", VK_F1, 0x3B, false},
    {"F2", VK_F2, 0x3C, false},
    {"F3", VK_F3, 0x3D, false},
    {"F4", VK_F4, 0x3E, false},
    {"F5", VK_F5, 0x3F, false},
    {"F6", VK_F6, 0x40, false},
    {"F7", VK_F7, 0x41, false},
    {"F8", VK_F8, 0x42, false},
    {"F9", VK_F9, 0x43, false},
    {"F10", VK_F10, 0x44, false},
    {"F11", VK_F11, 0x57, false},
    {"F12", VK_F12, 0x58, false},
    {"PrintScreen", VK_SNAPSHOT, 0x37, true},
    {"ScrollLock", VK_SCROLL, 0x46, false},
    {"Pause", VK_PAUSE, 0x45, false},
    {"Insert", VK_INSERT, 0x52, true},
    {"Home", VK_HOME, 0x47, true},
    {"PageUp", VK_PRIOR, 0x49, true},
    {"Delete", VK_DELETE, 0x53, true},
    {"End", VK_END, 0x4F, true},
    {"PageDown", VK_NEXT, 0x51, true},
    {"ArrowRight", VK_RIGHT, 0x4D, true},
    {"ArrowLeft", VK_LEFT, 0x4B, true},
    {"ArrowDown", VK_DOWN, 0x50, true},
    {"ArrowUp", VK_UP, 0x48, true},
    {"NumLock", VK_NUMLOCK, 0x45, true},
    {"NumpadDivide", VK_DIVIDE, 0x35, true},
    {"NumpadMultiply", VK_MULTIPLY, 0x37, false},
    {"NumpadSubtract", VK_SUBTRACT, 0x4A, false},
    {"NumpadAdd", VK_ADD, 0x4E, false},
    {"NumpadEnter", VK_RETURN, 0x1C, true},
    {"Numpad1", VK_NUMPAD0 + 1, 0x4F, false},
    {"Numpad2", VK_NUMPAD0 + 2, 0x50, false},
    {"Numpad3", VK_NUMPAD0 + 3, 0x51, false},
    {"Numpad4", VK_NUMPAD0 + 4, 0x4B, false},
    {"Numpad5", VK_NUMPAD0 + 5, 0x4C, false},
    {"Numpad6", VK_NUMPAD0 + 6, 0x4D, false},
    {"Numpad7", VK_NUMPAD0 + 7, 0x47, false},
    {"Numpad8", VK_NUMPAD0 + 8, 0x48, false},
    {"Numpad9", VK_NUMPAD0 + 9, 0x49, false},
    {"Numpad0", VK_NUMPAD0, 0x52, false},
    {"NumpadDecimal", VK_DECIMAL, 0x53, false},
    {"ContextMenu", VK_APPS, 0x5D, true},
    {"ControlLeft", VK_CONTROL, 0x1D, false},
    {"ShiftLeft", VK_SHIFT, 0x2A, false},
    {"AltLeft", VK_MENU, 0x38, false},
    {"MetaLeft", VK_LWIN, 0x5B, true},
    {"ControlRight", VK_CONTROL, 0x1D, true},
    {"ShiftRight", VK_SHIFT, 0x36, false},
    {"AltRight", VK_MENU, 0x38, true},
    {"MetaRight", VK_RWIN, 0x5C, true},
};

}  // namespace

// The table's scan codes all lie below 0x80, so adding that bit loses nothing and the result fits
// the uint8_t that NoteKey takes. ArrowUp, 0x48 and extended, gives 0xC8, while Numpad8, also 0x48
// but not extended, stays 0x48.
int DirectInputCode(const WebKey& key) {
    constexpr int kExtended = 0x80;
    // Pause and NumLock share 0x45, and their flags in the table are the ones the window messages
    // carry, so both are picked out by virtual key before the general rule. Pause is not flagged
    // there, yet becomes 0xC5.
    if (key.vk == VK_PAUSE) return key.scanCode | kExtended;
    // NumLock is flagged as extended and would also come out as 0xC5 if it reached the last line,
    // so the two keys would share one state. Here it stays 0x45.
    if (key.vk == VK_NUMLOCK) return key.scanCode;
    return key.extended ? key.scanCode | kExtended : key.scanCode;
}

// Compares whole names, case included, and returns a pointer into the static table, so the caller
// may keep it and must not free it. The window backend looks up Backquote here too, but then uses
// its own F11 row instead.
const WebKey* KeyOfCode(const char* code) {
    for (const WebKey& key : kKeys)
        if (std::strcmp(key.code, code) == 0) return &key;
    // A key without a row, such as F13, ends here: the key handler then posts nothing and returns
    // false, which leaves the key to the browser.
    return nullptr;
}

}  // namespace plat::web
