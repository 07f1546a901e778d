#include "platform/sdl/SdlSyntheticInput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <vector>

#include "platform/sdl/SdlWindows.h"

namespace plat::sdl {
namespace {

// The calls only tests make are looked up here, in the library the backend has loaded: the
// backend's table holds what the game needs, so the game keeps running on older SDL releases
// that lack virtual joysticks. Null when the library has no such function.
template <class Function>
Function* Lookup(const char* name) {
    static void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}
#define VELKOR_TEST_SDL(name) Lookup<decltype(::name)>(#name)

// Calls the looked-up function, or answers `otherwise` when the library lacks it.
template <class Function, class Result, class... Args>
Result Call(Function* function, Result otherwise, Args... args) {
    return function ? function(args...) : otherwise;
}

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

uint32_t WindowId(HWND window) {
    SdlWindow* w = Find(window);
    return w && w->window ? Call(VELKOR_TEST_SDL(SDL_GetWindowID), Uint32(0), w->window) : 0;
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
    return Call(VELKOR_TEST_SDL(SDL_PushEvent), -1, &event) == 1;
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
    return Call(VELKOR_TEST_SDL(SDL_PushEvent), -1, &event) == 1;
}

bool PushMouseWheel(HWND window, int notches, bool flipped) {
    uint32_t id = WindowId(window);
    if (!id) return false;
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = id;
    event.wheel.y = notches;
    event.wheel.preciseY = float(notches);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return Call(VELKOR_TEST_SDL(SDL_PushEvent), -1, &event) == 1;
}

bool SetOutputSize(HWND window, int width, int height) {
    SdlWindow* w = Find(window);
    if (!w || !w->window) return false;
    SDL_SetWindowSize(w->window, width, height);
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(w->window, &shownWidth, &shownHeight);
    return shownWidth == width && shownHeight == height;
}

int AttachVirtualJoystick(const std::string& name, int axes, int buttons, int hats) {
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
    int index = Call(VELKOR_TEST_SDL(SDL_JoystickAttachVirtualEx), -1, static_cast<const SDL_VirtualJoystickDesc*>(&desc));
    SDL_Joystick* joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick) {
        if (index >= 0) Call(VELKOR_TEST_SDL(SDL_JoystickDetachVirtual), -1, index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return -1;
    }
    Joysticks().push_back({index, joystick});
    return int(Joysticks().size()) - 1;
}

bool SetVirtualJoystickAxis(int joystick, int axis, int16_t value) {
    SDL_Joystick* j = JoystickOf(joystick);
    return j && Call(VELKOR_TEST_SDL(SDL_JoystickSetVirtualAxis), -1, j, axis, Sint16(value)) == 0;
}

bool SetVirtualJoystickButton(int joystick, int button, bool down) {
    SDL_Joystick* j = JoystickOf(joystick);
    return j && Call(VELKOR_TEST_SDL(SDL_JoystickSetVirtualButton), -1, j, button, Uint8(down ? SDL_PRESSED : SDL_RELEASED)) == 0;
}

bool SetVirtualJoystickHat(int joystick, int hat, uint8_t bits) {
    SDL_Joystick* j = JoystickOf(joystick);
    return j && Call(VELKOR_TEST_SDL(SDL_JoystickSetVirtualHat), -1, j, hat, Uint8(bits)) == 0;
}

void DetachVirtualJoysticks() {
    // Last attached first: detaching renumbers the devices after it.
    while (!Joysticks().empty()) {
        Virtual v = Joysticks().back();
        Joysticks().pop_back();
        SDL_JoystickClose(v.joystick);
        Call(VELKOR_TEST_SDL(SDL_JoystickDetachVirtual), -1, v.deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    Call(VELKOR_TEST_SDL(SDL_ResetHint), SDL_FALSE, SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace plat::sdl
