// Input made up for tests on SDL's dummy video driver: mouse events pushed into SDL's queue as
// a real mouse would deliver them, and SDL's virtual joysticks. Everything goes the way of
// real input from there on: the event watch of the mouse device, the window backend's
// messages, SDL's joystick state. Not used by the program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/WindowSystem.h"

namespace plat::sdl {

// SDL's numbering of mouse buttons: 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
constexpr int kSdlButtonLeft = 1, kSdlButtonMiddle = 2, kSdlButtonRight = 3;
// SDL's hat bits; diagonals are two of them together, 0 is centred.
constexpr uint8_t kSdlHatUp = 1, kSdlHatRight = 2, kSdlHatDown = 4, kSdlHatLeft = 8;

// Positions are pixels of the window's output (what SDL reports), dx and dy the motion.
bool PushMouseMotion(HWND window, int x, int y, int dx, int dy);
bool PushMouseButton(HWND window, int sdlButton, bool down, int x, int y);
// Notches away from the user when positive; flipped as a "natural scrolling" desktop sends them.
bool PushMouseWheel(HWND window, int notches, bool flipped);
// Makes the window's output that size, as a desktop that does not honour the asked size would.
bool SetOutputSize(HWND window, int width, int height);

// A virtual joystick, seen by input systems created afterwards; its number for the calls
// below, or -1 when SDL offers none. Its axes rest at 0 (SDL's centre).
int AttachVirtualJoystick(const std::string& name, int axes, int buttons, int hats);
// SDL's axis values, -32768 to 32767.
bool SetVirtualJoystickAxis(int joystick, int axis, int16_t value);
bool SetVirtualJoystickButton(int joystick, int button, bool down);
bool SetVirtualJoystickHat(int joystick, int hat, uint8_t bits);
void DetachVirtualJoysticks();

}  // namespace plat::sdl
