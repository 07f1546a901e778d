// The headless backend's controls: what tests, fuzz targets and the script harness use to
// play the desktop, the user, the clock, the display and the sound card. Framework code does
// not include this header; what it controls is described in the public header named with each
// group.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"
#include "platform/WindowSystem.h"

namespace plat::headless {

// ---- The virtual clock (platform/Clock.h) ----------------------------------------------------

// Moves the virtual clock on; tick count and performance counter follow.
void AdvanceClock(uint32_t ms);
// Sets the virtual tick count (the performance counter follows, in microseconds). The
// virtual clock starts at 0.
void SetClock(uint32_t ms);

// ---- The display (platform/Display.h) --------------------------------------------------------

// The last picture presented to a window or flipped in full screen, as the page held it.
struct Frame {
    PixelFormat format;
    const uint8_t* bits = nullptr;  // valid until the next present
    uint32_t palette[256] = {};
    uint64_t serial = 0;  // counts presents
};
const Frame& LastFrame();
// Whether the headless display grants full screen at a depth (tests of the fallback). Depth 8
// is always granted. All three are granted after start-up and after ResetDisplay.
void SetFullscreenDepths(bool allow15or16, bool allow24, bool allow32);
// The layout the headless display reports for a 15- or 16-bit request: 16 (5-6-5, the
// default) or 15 (5-5-5).
void SetFullscreen16BitLayout(int depth);
// The window that holds full screen, 0 when none does.
HWND FullscreenWindow();
// Takes the display away from the open full-screen surface, as losing the focus does: it
// reports IsLost, Lock answers null and Flip false until Restore.
void LoseFullscreen();
// Forgets the last frame and puts the switches above back to their defaults.
void ResetDisplay();

// ---- The desktop and the user, as tests and scripts play them (platform/WindowSystem.h) ------

// Forgets every window, class, queued message, pending quit and paint, the active window,
// the cursor and the settings below (back to a 1024 x 768 screen, delay 1, speed 31).
// No messages are sent. For tests, between cases.
void ResetWindowSystem();
void SetScreenSize(int width, int height);
// Overrides one system metric (SM_*).
void SetSystemMetric(int index, int value);
void SetKeyboardSettings(int delay, int speed);

// Called when PeekMessage or GetMessage find no posted message and no quit pending, before
// paint is looked at: the place where a script feeds its next events. Null removes it. The
// hook is not called again while it runs.
void SetIdleHook(std::function<void()> hook);

// Input as the user makes it; each posts what the SDL backend would post. Coordinates are
// client coordinates of the window (the page's pixels).
// A key by virtual-key code. WM_SYSKEY* while Alt (VK_MENU) is held or for Alt and F10
// themselves; a second down without an up is a repeat. extended sets lParam bit 24.
bool InjectKey(HWND window, int vk, bool down, bool extended = false);
// WM_CHAR for each character of a UTF-8 text that Latin-1 can hold; others are dropped.
bool InjectText(HWND window, const std::string& utf8);
// WM_SETCURSOR then WM_MOUSEMOVE; buttons and held Shift/Control give the MK_ flags.
bool InjectMouseMove(HWND window, int x, int y);
// button 0 left, 1 right, 2 middle; WM_SETCURSOR, then the button message.
bool InjectMouseButton(HWND window, int button, bool down, int x, int y);
// WM_MOUSEWHEEL with delta in the high word of wParam (120 per notch, positive away from
// the user) and the pointer in screen coordinates in lParam, as Windows sends it.
bool InjectMouseWheel(HWND window, int delta, int x, int y);
// The desktop gives (true) or takes (false) the focus: WM_ACTIVATE is posted to the window
// losing it and to the one gaining it.
bool InjectActivate(HWND window, bool active);
// The close button: WM_CLOSE is posted.
bool InjectClose(HWND window);
// The user drags the frame: the client becomes width x height and WM_SIZE is posted.
bool InjectResize(HWND window, int width, int height);

// The last message box shown, as "caption: text"; "" when none.
const std::string& LastMessageBox();

// ---- The input devices (platform/InputDevices.h) ---------------------------------------------

// Scripted devices. State changes show in the next GetDeviceState; nothing here posts window
// messages (the script runner posts those through the window system). Keyboard scan codes
// are DirectInput's; mouse buttons count from 0 (left, right, middle, fourth, fifth).
void PressKey(int scanCode);
void ReleaseKey(int scanCode);
// Motion since the last reading adds up, as a real mouse reports it.
void MoveMouse(int dx, int dy);
void SetMouseButton(int button, bool down);
// Wheel motion in window-system units: 120 per notch, positive away from the user.
void TurnWheel(int delta);

// Device set-up for tests. Changes take effect for input systems created afterwards.
struct JoystickLayout {
    std::string name = "Joystick";
    int axes = 2;  // X, Y, Z, Rx, Ry, Rz, then sliders; range 0 to 65535, centred at rest
    int buttons = 4;
    int hats = 0;
    // Objects of further types after the hats (0, force-feedback actuators, ...): listed with
    // data but no kind of control the input gives keys to. They read as 0.
    std::vector<uint32_t> otherTypes;
};
// Back to a keyboard and a three-button mouse without joysticks, nothing held, no motion.
void ResetInputDevices();
void SetKeyboardAttached(bool attached);
void SetMouseAttached(bool attached);
// 1 to 5 buttons.
void SetMouseButtonCount(int count);
// The new joystick's number from 0.
int AttachJoystick(const JoystickLayout& layout);
void SetJoystickAxis(int joystick, int axis, int32_t value);
void SetJoystickButton(int joystick, int button, bool down);
void SetJoystickHat(int joystick, int hat, uint32_t hundredthsOfDegrees);
// Makes CreateInputSystem fail (or work again), as a system without input would.
void SetInputSystemAvailable(bool available);

// ---- The sound card (platform/Audio.h) -------------------------------------------------------

// What the next CreateAudioDevice answers (DS_OK, DSERR_NODRIVER, DSERR_ALLOCATED, …); DS_OK by default.
void SetAudioOutcome(AudioResult result);
// Later headless devices capture their output into this WAV file; "" for the null device again.
void SetAudioCapture(const std::string& wavPath);
// Why the capture could not be written in full ("" while it is fine): the file cannot be
// created, a write failed, or the capture reached the 4 GB a WAV file can hold.
const std::string& AudioCaptureError();
// Test hook: the most bytes of sound a capture takes (by default the 4 GB a WAV file can hold).
void SetAudioCaptureLimit(uint64_t bytes);
// Brings every headless device up to the virtual clock now (devices also do so on each call).
void SyncAudio();

}  // namespace plat::headless
