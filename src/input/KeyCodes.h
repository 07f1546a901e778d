// The key codes of the input system, named once: a keyboard key is its DirectInput scan code
// (128 added for the extended keys), the mouse, wheel and joysticks follow in their own ranges.
// Only the tables that translate a device's own codes (and tests of those tables) write the
// numbers.
#pragma once

// Keyboard, by the key's place on a US keyboard (the display names follow the German one).
constexpr int kKeyEscape = 1;
constexpr int kKey1 = 2, kKey2 = 3, kKey3 = 4, kKey4 = 5, kKey5 = 6, kKey6 = 7, kKey7 = 8, kKey8 = 9, kKey9 = 10,
              kKey0 = 11;
constexpr int kKeyMinus = 12, kKeyEquals = 13, kKeyBackspace = 14, kKeyTab = 15;
constexpr int kKeyQ = 16, kKeyW = 17, kKeyE = 18, kKeyR = 19, kKeyT = 20, kKeyY = 21, kKeyU = 22, kKeyI = 23,
              kKeyO = 24, kKeyP = 25;
constexpr int kKeyLeftBracket = 26, kKeyRightBracket = 27, kKeyEnter = 28, kKeyLeftControl = 29;
constexpr int kKeyA = 30, kKeyS = 31, kKeyD = 32, kKeyF = 33, kKeyG = 34, kKeyH = 35, kKeyJ = 36, kKeyK = 37,
              kKeyL = 38;
constexpr int kKeySemicolon = 39, kKeyApostrophe = 40, kKeyGrave = 41, kKeyLeftShift = 42, kKeyBackslash = 43;
constexpr int kKeyZ = 44, kKeyX = 45, kKeyC = 46, kKeyV = 47, kKeyB = 48, kKeyN = 49, kKeyM = 50;
constexpr int kKeyComma = 51, kKeyPeriod = 52, kKeySlash = 53, kKeyRightShift = 54, kKeyPadMultiply = 55,
              kKeyLeftAlt = 56, kKeySpace = 57, kKeyCapsLock = 58;
constexpr int kKeyF1 = 59, kKeyF2 = 60, kKeyF3 = 61, kKeyF4 = 62, kKeyF5 = 63, kKeyF6 = 64, kKeyF7 = 65, kKeyF8 = 66,
              kKeyF9 = 67, kKeyF10 = 68;
constexpr int kKeyNumLock = 69, kKeyScrollLock = 70;
constexpr int kKeyPad7 = 71, kKeyPad8 = 72, kKeyPad9 = 73, kKeyPadMinus = 74, kKeyPad4 = 75, kKeyPad5 = 76,
              kKeyPad6 = 77, kKeyPadPlus = 78, kKeyPad1 = 79, kKeyPad2 = 80, kKeyPad3 = 81, kKeyPad0 = 82,
              kKeyPadDecimal = 83;
constexpr int kKeyLessGreater = 86, kKeyF11 = 87, kKeyF12 = 88;
// The highest keyboard scan code (the script language's key-down and key-up take 1 to it).
constexpr int kMaxKeyboardCode = 255;
// The extended keys: the scan code of their plain twin with 128 added.
constexpr int kKeyExtended = 0x80;
constexpr int kKeyPadEnter = 156, kKeyRightControl = 157, kKeyPadDivide = 181, kKeyRightAlt = 184;
constexpr int kKeyHome = 199, kKeyUp = 200, kKeyPageUp = 201, kKeyLeft = 203, kKeyRight = 205, kKeyEnd = 207,
              kKeyDown = 208, kKeyPageDown = 209, kKeyInsert = 210, kKeyDelete = 211;

// The mouse: its movement as four keys, its buttons, the wheel's notches.
constexpr int kKeyMouseLeft = 212, kKeyMouseRight = 213, kKeyMouseUp = 214, kKeyMouseDown = 215;
constexpr int kKeyMouseButton1 = 216, kKeyMouseButton2 = 217, kKeyMouseButton3 = 218;  // left, right, middle
constexpr int kKeyMouseButtonEnd = 219;
constexpr int kKeyWheelUp = 291, kKeyWheelDown = 292;

// The joysticks' axes, each as its low and high end, X then Y.
constexpr int kKeyJoy1Left = 219, kKeyJoy1Right = 220, kKeyJoy1Up = 221, kKeyJoy1Down = 222;
constexpr int kKeyJoy2Left = 255, kKeyJoy2Right = 256, kKeyJoy2Up = 257, kKeyJoy2Down = 258;
// The joysticks' buttons: [first, end).
constexpr int kKeyJoy1Button1 = 223, kKeyJoy1ButtonEnd = 239;
constexpr int kKeyJoy2Button1 = 259, kKeyJoy2ButtonEnd = 275;

// Key codes are below this; queries by key code answer false for anything larger.
constexpr int kKeyCodeLimit = 293;
