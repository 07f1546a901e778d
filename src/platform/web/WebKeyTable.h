// Keys of the browser by KeyboardEvent.code: the one place where they become Windows keys.
// Internal to the platform layer.
#pragma once

namespace plat::web {

struct WebKey {
    const char* code = nullptr;  // KeyboardEvent.code
    int vk = 0;                  // virtual-key code
    int scanCode = 0;            // set-1 make code, the DirectInput scan code
    bool extended = false;
};

// The row of a KeyboardEvent.code; null for keys the game does not know.
const WebKey* KeyOfCode(const char* code);

// The key's DirectInput code, as the keyboard device reports it: the scan code with 0x80 for
// an extended key, but for Pause and Num Lock, whose make codes DirectInput swaps.
int DirectInputCode(const WebKey& key);

}  // namespace plat::web
