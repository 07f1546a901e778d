// Fixed tables of key codes: display names and the window-system key translation.
#pragma once

// Key codes are below this; queries by key code answer false for anything larger.
constexpr int kKeyCodeLimit = 293;
// Key codes of the mouse and the wheel, and the modifier keys.
constexpr int kKeyMouseLeft = 212, kKeyMouseRight = 213, kKeyMouseUp = 214, kKeyMouseDown = 215;
constexpr int kKeyMouseButton1 = 216, kKeyMouseButton2 = 217, kKeyMouseButton3 = 218;
constexpr int kKeyWheelUp = 291, kKeyWheelDown = 292;
constexpr int kKeyLeftShift = 42, kKeyRightShift = 54, kKeyLeftControl = 29, kKeyRightControl = 157, kKeyLeftAlt = 56,
              kKeyRightAlt = 184;
// Modifier mask bits.
constexpr int kModControl = 1, kModShift = 2, kModAlt = 4;

// The display name of a key code 0 to 239 ("na" where none is assigned, "" from 219 on);
// "" outside that range. UTF-8.
const char* KeyCodeName(int keyCode);

// The key code for a window-system virtual-key code; 0 for codes not in the table and for
// codes of 240 and above.
int WindowKeyToKeyCode(int windowCode);
