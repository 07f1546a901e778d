// Fixed tables of key codes: display names and the window-system key translation.
#pragma once

#include "input/KeyCodes.h"

// Modifier mask bits.
constexpr int kModControl = 1, kModShift = 2, kModAlt = 4;

// The display name of a key code 0 to 239 ("na" where none is assigned, "" from 219 on);
// "" outside that range. UTF-8.
const char* KeyCodeName(int keyCode);

// The key code for a window-system virtual-key code; 0 for codes not in the table and for
// codes of 240 and above.
int WindowKeyToKeyCode(int windowCode);
