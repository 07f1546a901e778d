// SDL devices in the DirectInput model. The keyboard reads SDL's key state, the joysticks
// SDL's joystick state; the mouse adds up the motion and wheel events it watches, because SDL
// keeps no wheel state and the window system takes the events out of the queue. The key and
// button presses are counted as they are watched too: a click or a tap whose release comes
// before the next reading (a touchpad tap, xdotool) still reads as a press.
#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/InputDeviceBase.h"
#include "platform/KeyboardLayout.h"
#include "platform/sdl/SdlBackend.h"

namespace plat {
namespace {

// Feeds readings of keyboard, mouse and joysticks to the shared device base, one class per kind of
// device. An event watch adds motion, wheel notches and presses to process-wide counters; the
// keyboard and mouse devices switch it on while at least one of them exists. A reading combines
// SDL's present state with those counters, and each mouse subtracts its own marks to get the
// motion since its last reading. The input system lists devices under numeric ids and creates a
// device from such an id, so the numbering must agree in both places.
constexpr uint32_t kKeyboardId = 1, kMouseId = 2, kFirstJoystickId = 16;
constexpr int kMouseButtons = 5;
constexpr int kWheelUnitsPerNotch = 120;

// Atomic, because SDL may run an event watch on the thread that adds the event. Nothing resets the
// totals, so several mice can read them independently.
std::atomic<int64_t> g_totalX{0}, g_totalY{0}, g_totalWheel{0};
// Times each key (by DirectInput scan code) and mouse button (DirectInput's numbering) went down.
std::array<std::atomic<uint32_t>, kKeyboardStateSize> g_keyPresses{};
std::array<std::atomic<uint32_t>, kMouseButtons> g_buttonPresses{};
int g_watchers = 0;

// DirectInput numbers left, right, middle; SDL numbers left, middle, right.
constexpr int kSdlButton[kMouseButtons] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                           SDL_BUTTON_X2};

int WatchInput(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN) {
        // Auto-repeat would count one held key as many presses. Code 0 stands for a key without a
        // DirectInput code and is not counted.
        if (!event->key.repeat)
            if (uint8_t code = ScanCodeOfSdl(event->key.keysym.scancode)) ++g_keyPresses[code];
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        for (int b = 0; b < kMouseButtons; ++b)
            if (event->button.button == kSdlButton[b]) ++g_buttonPresses[size_t(b)];
    } else if (event->type == SDL_MOUSEMOTION) {
        g_totalX += event->motion.xrel;
        g_totalY += event->motion.yrel;
    } else if (event->type == SDL_MOUSEWHEEL) {
        int notches = event->wheel.y;
        if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // A flipped event with y = 1 becomes -1 notch and adds -120.
        g_totalWheel += int64_t(notches) * kWheelUnitsPerNotch;
    }
    // SDL ignores the result of an event watch; the event stays in the queue either way.
    return 1;
}

// Registers the watch for the first device only: a second registration would count each event
// twice. Every call needs one StopWatching, which the devices make in their destructors.
void StartWatching() {
    if (g_watchers++ == 0) SDL_AddEventWatch(WatchInput, nullptr);
}
void StopWatching() {
    if (--g_watchers == 0) SDL_DelEventWatch(WatchInput, nullptr);
}

class SdlKeyboard : public InputDeviceBase {
public:
    SdlKeyboard() {
        AddKeyboardObjects();
        StartWatching();
    }
    ~SdlKeyboard() override { StopWatching(); }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        // Gathered by scan code first, so that several SDL keys sharing one code give a single
        // state: any of them held sets it.
        std::array<bool, kKeyboardStateSize> down{};
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.sdlScancode < count && state[key.sdlScancode]) down[key.scanCode] = true;
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) values[i++] = down[key.scanCode] ? 0x80 : 0;
    }
    void ReadPresses(std::vector<uint32_t>& presses) override {
        // Slots go to the named keys in table order, the same walk as in ReadValues, so both lists
        // line up.
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) presses[i++] = g_keyPresses[key.scanCode];
    }
};

class SdlMouse : public InputDeviceBase {
public:
    SdlMouse() {
        AddMouseObjects(kMouseButtons);
        StartWatching();
        // Sets the marks to the present totals; otherwise a new mouse would report all motion
        // counted before it existed.
        OnAcquire();
    }
    ~SdlMouse() override { StopWatching(); }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        // With a total of 130 and a mark of 100 this gives 30, and OnAcquire below moves the mark
        // up. Motion to the left is stored as the bits of a negative int32_t.
        values[0] = uint32_t(int32_t(g_totalX - seenX));
        values[1] = uint32_t(int32_t(g_totalY - seenY));
        values[2] = uint32_t(int32_t(g_totalWheel - seenWheel));
        OnAcquire();
        Uint32 mask = SDL_GetMouseState(nullptr, nullptr);
        // Slots 0 to 2 hold the axes, buttons follow. DirectInput button 1 (right) is SDL button
        // 3, so slot 4 tests mask bit 4.
        for (int b = 0; b < kMouseButtons; ++b) values[3 + size_t(b)] = (mask & SDL_BUTTON(kSdlButton[b])) ? 0x80 : 0;
    }
    void ReadPresses(std::vector<uint32_t>& presses) override {
        for (int b = 0; b < kMouseButtons; ++b) presses[3 + size_t(b)] = g_buttonPresses[size_t(b)];
    }
    void OnAcquire() override {
        seenX = g_totalX;
        seenY = g_totalY;
        seenWheel = g_totalWheel;
    }

private:
    int64_t seenX = 0, seenY = 0, seenWheel = 0;
};

class SdlJoystick : public InputDeviceBase {
public:
    // Takes over the opened joystick; the destructor closes it.
    explicit SdlJoystick(SDL_Joystick* joystick) : joystick(joystick) {
        AddJoystickObjects(SDL_JoystickNumAxes(joystick), SDL_JoystickNumButtons(joystick),
                           SDL_JoystickNumHats(joystick));
    }
    ~SdlJoystick() override { SDL_JoystickClose(joystick); }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        SDL_JoystickUpdate();  // the state is fresh even when no one pumped events this frame
        int axes = SDL_JoystickNumAxes(joystick), buttons = SDL_JoystickNumButtons(joystick),
            hats = SDL_JoystickNumHats(joystick);
        // The loops write one slot per axis, button and hat, so a different total would run past
        // the list or leave gaps. SDL's error count of -1 fails here too, and the values stay as
        // they were.
        if (size_t(axes + buttons + hats) != values.size()) return;  // unplugged
        // Axis -32768 becomes 0, the centre 0 becomes 32768, and 32767 becomes 65535.
        size_t i = 0;
        // SDL centres axes on 0; DirectInput's default range is 0 to 65535.
        for (int a = 0; a < axes; ++a) values[i++] = uint32_t(int32_t(SDL_JoystickGetAxis(joystick, a)) + 32768);
        for (int b = 0; b < buttons; ++b) values[i++] = SDL_JoystickGetButton(joystick, b) ? 0x80 : 0;
        for (int h = 0; h < hats; ++h) values[i++] = HatDegrees(SDL_JoystickGetHat(joystick, h));
    }

private:
    // Hundredths of a degree, clockwise from up. The centre and impossible pairs such as up with
    // down give the centred value.
    static uint32_t HatDegrees(Uint8 hat) {
        switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return kPovCentered;
        }
    }
    SDL_Joystick* joystick;
};

class SdlInputSystem : public InputSystem {
public:
    ~SdlInputSystem() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

    HRESULT EnumDevices(std::vector<DeviceInstance>& devices) override {
        devices.clear();
        devices.push_back({kKeyboardId, DI8DEVTYPE_KEYBOARD, "Keyboard"});
        devices.push_back({kMouseId, DI8DEVTYPE_MOUSE, "Mouse"});
        int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            // The id is built from the instance id, because SDL's device index shifts as joysticks
            // come and go. Instance 3 is listed as 16 + 3 = 19, clear of keyboard and mouse.
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (id < 0) continue;
            uint32_t type = SDL_JoystickGetDeviceType(i) == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? DI8DEVTYPE_GAMEPAD
                                                                                             : DI8DEVTYPE_JOYSTICK;
            const char* name = SDL_JoystickNameForIndex(i);
            devices.push_back({kFirstJoystickId + uint32_t(id), type, name ? name : "Joystick"});
        }
        return DI_OK;
    }

    InputDevice* CreateDevice(uint32_t id) override {
        if (id == kKeyboardId) return new SdlKeyboard();
        if (id == kMouseId) return new SdlMouse();
        int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            if (kFirstJoystickId + uint32_t(SDL_JoystickGetDeviceInstanceID(i)) != id) continue;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            return joystick ? new SdlJoystick(joystick) : nullptr;
        }
        return nullptr;
    }
};

}  // namespace

InputSystem* CreateSdlInputSystem(HWND window) {
    std::string unavailable;
    // SDL must be loaded before its first call. The destructor of SdlInputSystem gives back the
    // joystick subsystem started here.
    if (!sdl::LoadSdl(unavailable) || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
    return new SdlInputSystem();
}

}  // namespace plat
