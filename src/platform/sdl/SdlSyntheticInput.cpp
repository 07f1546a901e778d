/*
 * Feeds mouse events and virtual joysticks into SDL so that tests can drive the input code. The
 * mouse calls look up the SDL window of a handle, fill one event and push it, and whatever reads
 * SDL's queue or watches its events then sees it. The joystick calls share one list:
 * AttachVirtualJoystick appends to it and returns the position, the setters take that number, and
 * DetachVirtualJoysticks empties the list. Failures come back as false or -1.
 */
#include "platform/sdl/SdlSyntheticInput.h"

#include <SDL.h>

#include <vector>

#include "platform/sdl/SdlWindows.h"

namespace plat::sdl {
namespace {

struct Virtual {
    int deviceIndex;
    SDL_Joystick* joystick;  // held open so that values can be set
};

std::vector<Virtual>& Joysticks() {
    static std::vector<Virtual> joysticks;
    return joysticks;
}

SDL_Joystick* JoystickOf(int joystick) {
    if (joystick < 0 || size_t(joystick) >= Joysticks().size()) return nullptr;
    return Joysticks()[size_t(joystick)].joystick;
}

// Gives 0, which is no SDL window's id, for an unknown handle, so the push calls stop before they
// make an event.
uint32_t WindowId(HWND window) {
    SdlWindow* w = Find(window);
    return w && w->window ? SDL_GetWindowID(w->window) : 0;
}

}  // namespace

bool PushMouseMotion(HWND window, int x, int y, int dx, int dy) {
    uint32_t id = WindowId(window);
    if (!id) return false;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = id;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    // SDL_PushEvent gives 1 when the event is queued, 0 when an event filter dropped it and a
    // negative number on error; only the first counts as success.
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseButton(HWND window, int sdlButton, bool down, int x, int y) {
    uint32_t id = WindowId(window);
    if (!id) return false;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = id;
    event.button.button = uint8_t(sdlButton);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseWheel(HWND window, int notches, bool flipped) {
    uint32_t id = WindowId(window);
    if (!id) return false;
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = id;
    // The sign stays the caller's even when flipped: the window backend negates flipped wheels, so
    // 1 notch with flipped set arrives as minus one WHEEL_DELTA.
    event.wheel.y = notches;
    event.wheel.preciseY = float(notches);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&event) == 1;
}

bool SetOutputSize(HWND window, int width, int height) {
    SdlWindow* w = Find(window);
    if (!w || !w->window) return false;
    SDL_SetWindowSize(w->window, width, height);
    int shownWidth = 0, shownHeight = 0;
    // Read back because SDL_SetWindowSize returns nothing and the desktop may refuse or alter the
    // size.
    SDL_GetWindowSize(w->window, &shownWidth, &shownHeight);
    return shownWidth == width && shownHeight == height;
}

int AttachVirtualJoystick(const std::string& name, int axes, int buttons, int hats) {
    // Each attached joystick holds one count on the subsystem; the failure path below and
    // DetachVirtualJoysticks give it back.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
    // A test window need not have the focus for its joystick to move.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = uint16_t(axes);
    desc.nbuttons = uint16_t(buttons);
    desc.nhats = uint16_t(hats);
    desc.name = name.c_str();
    int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick) {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return -1;
    }
    Joysticks().push_back({index, joystick});
    return int(Joysticks().size()) - 1;
}

bool SetVirtualJoystickAxis(int joystick, int axis, int16_t value) {
    SDL_Joystick* j = JoystickOf(joystick);
    return j && SDL_JoystickSetVirtualAxis(j, axis, value) == 0;
}

bool SetVirtualJoystickButton(int joystick, int button, bool down) {
    SDL_Joystick* j = JoystickOf(joystick);
    return j && SDL_JoystickSetVirtualButton(j, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SetVirtualJoystickHat(int joystick, int hat, uint8_t bits) {
    SDL_Joystick* j = JoystickOf(joystick);
    return j && SDL_JoystickSetVirtualHat(j, hat, bits) == 0;
}

void DetachVirtualJoysticks() {
    // Last attached first: detaching renumbers the devices after it.
    while (!Joysticks().empty()) {
        Virtual v = Joysticks().back();
        Joysticks().pop_back();
        // Close, then detach, and the subsystem's count last, since the first two need it running.
        SDL_JoystickClose(v.joystick);
        SDL_JoystickDetachVirtual(v.deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace plat::sdl
