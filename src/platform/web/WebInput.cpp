// Browser devices in the DirectInput model. The page's events (WebWindowBackend.cpp) tell the
// keys and buttons held, count their presses and add up the motion, so a tap whose release
// comes before the next reading still reads as a press. One thread: no locks.
#include <array>
#include <cstdint>

#include "platform/InputDeviceBase.h"
#include "platform/KeyboardLayout.h"
#include "platform/web/WebBackend.h"

namespace plat::web {
namespace {

// Keeps one shared record of keys, buttons and motion, which the page's event handlers write
// through the Note functions and the keyboard and mouse devices read. Held states and press counts
// are separate, so a reading can tell what is down now and what was pressed in between. The motion
// totals are never reset: a mouse remembers the totals it last saw and reports the difference, so
// two mice would each get the full movement.
constexpr uint32_t kKeyboardId = 1, kMouseId = 2;
constexpr int kMouseButtons = 3;

struct InputState {
    std::array<bool, kKeyboardStateSize> keyDown{};
    std::array<uint32_t, kKeyboardStateSize> keyPresses{};
    std::array<bool, kMouseButtons> buttonDown{};
    std::array<uint32_t, kMouseButtons> buttonPresses{};
    int64_t totalX = 0, totalY = 0, totalWheel = 0;
};

InputState& S() {
    static InputState state;
    return state;
}

class WebKeyboard : public InputDeviceBase {
public:
    WebKeyboard() { AddKeyboardObjects(); }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        // The index moves on only for keys with a name, and ReadPresses skips the same ones, so
        // both lists hold a given key at the same place.
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) values[i++] = S().keyDown[key.scanCode] ? 0x80 : 0;
    }
    void ReadPresses(std::vector<uint32_t>& presses) override {
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) presses[i++] = S().keyPresses[key.scanCode];
    }
};

class WebMouse : public InputDeviceBase {
public:
    WebMouse() {
        AddMouseObjects(kMouseButtons);
        // Starts from the current totals, so movement made before the device existed is not
        // reported.
        OnAcquire();
    }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        values[0] = uint32_t(int32_t(S().totalX - seenX));
        values[1] = uint32_t(int32_t(S().totalY - seenY));
        values[2] = uint32_t(int32_t(S().totalWheel - seenWheel));
        // Must come after the three subtractions, or they would all give 0. With seenX at 100 and
        // totalX at 97, X reads as -3 and seenX becomes 97.
        OnAcquire();
        for (int b = 0; b < kMouseButtons; ++b) values[3 + size_t(b)] = S().buttonDown[size_t(b)] ? 0x80 : 0;
    }
    void ReadPresses(std::vector<uint32_t>& presses) override {
        // Slots 0 to 2 are the axes, which get no press count here.
        for (int b = 0; b < kMouseButtons; ++b) presses[3 + size_t(b)] = S().buttonPresses[size_t(b)];
    }
    void OnAcquire() override {
        seenX = S().totalX;
        seenY = S().totalY;
        seenWheel = S().totalWheel;
    }

private:
    int64_t seenX = 0, seenY = 0, seenWheel = 0;
};

class WebInputSystem : public InputSystem {
public:
    HRESULT EnumDevices(std::vector<DeviceInstance>& devices) override {
        devices.clear();
        devices.push_back({kKeyboardId, DI8DEVTYPE_KEYBOARD, "Keyboard"});
        devices.push_back({kMouseId, DI8DEVTYPE_MOUSE, "Mouse"});
        return DI_OK;
    }
    InputDevice* CreateDevice(uint32_t id) override {
        if (id == kKeyboardId) return new WebKeyboard();
        if (id == kMouseId) return new WebMouse();
        return nullptr;
    }
};

}  // namespace

void NoteKey(uint8_t scanCode, bool down) {
    // A repeated keydown of a held key finds keyDown set and adds no press. The test needs the old
    // state, so it comes before the next line overwrites it.
    if (down && !S().keyDown[scanCode]) ++S().keyPresses[scanCode];
    S().keyDown[scanCode] = down;
}

void NoteButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    if (down) ++S().buttonPresses[size_t(button)];
    S().buttonDown[size_t(button)] = down;
}

void NoteMotion(int dx, int dy) {
    S().totalX += dx;
    S().totalY += dy;
}

void NoteWheel(int units) { S().totalWheel += units; }

InputSystem* CreateWebInputSystem(HWND) { return new WebInputSystem(); }

}  // namespace plat::web
