// The keyboard as both input backends present it: one object per DirectInput scan code, in
// scan-code order, and the SDL scan code that drives it. Used only inside the platform layer.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct KeyboardKey {
    int sdlScancode;   // SDL_Scancode value
    uint8_t scanCode;  // DirectInput scan code: the object's offset and the framework's key code
    const char* name;  // object name; null on a second SDL code for a scan code already listed
};

// Every row of the translation table, in scan-code order.
const std::vector<KeyboardKey>& KeyboardKeys();

// The DirectInput scan code of an SDL scan code, 0 for keys the keyboard does not offer.
uint8_t ScanCodeOfSdl(int sdlScancode);

// Size of the keyboard's native state: one byte per scan code.
constexpr uint32_t kKeyboardStateSize = 256;

}  // namespace plat
