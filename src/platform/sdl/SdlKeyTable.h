// Virtual-key codes of SDL keys: the one place where SDL keys become Windows keys. The
// interface speaks SDL's numbers as plain ints, so tests need no SDL header.
#pragma once

#include "platform/WindowSystem.h"

namespace plat::sdl {

struct WindowsKey {
    int vk = 0;        // 0: the key has no virtual-key code
    int scanCode = 0;  // set-1 make code (lParam bits 16-23)
    bool extended = false;
};

// The key as Windows would report it. Letters and digits follow the keyboard layout (the
// key code); every other key goes by its position (the scan code), with the OEM keys where
// the German layout puts them, as the framework's key tables expect. With Num Lock off the
// keypad gives the navigation keys.
// scancode: SDL_Scancode; keycode: SDL_Keycode; mod: SDL_Keymod bits.
WindowsKey TranslateKey(int scancode, int keycode, unsigned mod);

}  // namespace plat::sdl
