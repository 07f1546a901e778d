// Scripted input devices. Everything lives in one state that the script and the tests change
// and the devices read; motion is kept as running totals so that every device reports the
// motion since its own previous reading.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/InputDeviceBase.h"
#include "platform/KeyboardLayout.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessControls.h"

namespace plat {
namespace {

constexpr int kMaxMouseButtons = 5;
// Joystick n has the id 16 + n, so id 18 is the joystick with index 2.
constexpr uint32_t kKeyboardId = 1, kMouseId = 2, kFirstJoystickId = 16;
constexpr int32_t kAxisRest = 32767;

// AttachJoystick sizes the vectors from layout. buttons and buttonPresses must stay equally long,
// since one index serves both.
struct Joystick {
    headless::JoystickLayout layout;
    std::vector<int32_t> axes;
    std::vector<bool> buttons;
    std::vector<uint32_t> buttonPresses;  // times each button went down
    std::vector<uint32_t> hats;
};

// Used as a plain value: HeadlessInputSystem copies it whole and ResetInputDevices assigns a fresh
// one, so its members must stay copyable.
struct Devices {
    bool available = true;
    bool keyboard = true;
    bool mouse = true;
    int mouseButtons = 3;
    std::array<bool, 256> keys{};
    std::array<bool, kMaxMouseButtons> buttons{};
    // Times each key and button went down: a press and its release between two readings
    // still read as one press.
    std::array<uint32_t, 256> keyPresses{};
    std::array<uint32_t, kMaxMouseButtons> buttonPresses{};
    // Readings never reset these totals; each mouse subtracts what it has already seen, so one
    // device's reading takes no motion from another.
    int64_t totalX = 0, totalY = 0, totalWheel = 0;
    std::vector<Joystick> joysticks;
};

Devices& State() {
    static Devices devices;
    return devices;
}

class HeadlessKeyboard : public InputDeviceBase {
public:
    HeadlessKeyboard() { AddKeyboardObjects(); }

protected:
    // Slots count named keys only. ReadPresses walks the same table with the same filter, so a key
    // has the same slot in both vectors.
    void ReadValues(std::vector<uint32_t>& values) override {
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) values[i++] = State().keys[key.scanCode] ? 0x80 : 0;
    }
    void ReadPresses(std::vector<uint32_t>& presses) override {
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) presses[i++] = State().keyPresses[key.scanCode];
    }
};

class HeadlessMouse : public InputDeviceBase {
public:
    explicit HeadlessMouse(int buttons) : buttonCount(buttons) { AddMouseObjects(buttons); }

protected:
    // Motion is the difference from the totals at the last reading: with totalX 30 and seenX 10 it
    // reports 20, and 0 if read again at once. Negative motion keeps its sign as two's complement,
    // so -5 is stored as 0xFFFFFFFB.
    void ReadValues(std::vector<uint32_t>& values) override {
        Devices& s = State();
        values[0] = uint32_t(int32_t(s.totalX - seenX));
        values[1] = uint32_t(int32_t(s.totalY - seenY));
        values[2] = uint32_t(int32_t(s.totalWheel - seenWheel));
        // Marks the motion as seen; done before the subtractions, it would turn all three
        // differences into 0.
        OnAcquire();
        for (int b = 0; b < buttonCount; ++b) values[3 + size_t(b)] = s.buttons[size_t(b)] ? 0x80 : 0;
    }
    // Running counts, not differences as for motion. Slots 0 to 2 belong to the axes and the wheel
    // and are left alone.
    void ReadPresses(std::vector<uint32_t>& presses) override {
        for (int b = 0; b < buttonCount; ++b) presses[3 + size_t(b)] = State().buttonPresses[size_t(b)];
    }
    // Takes the current totals as the new starting point, so motion made before this call is not
    // reported.
    void OnAcquire() override {
        seenX = State().totalX;
        seenY = State().totalY;
        seenWheel = State().totalWheel;
    }

private:
    // Fixed at creation, as the number of value slots depends on it; SetMouseButtonCount does not
    // reach an existing mouse.
    int buttonCount;
    int64_t seenX = 0, seenY = 0, seenWheel = 0;
};

class HeadlessJoystick : public InputDeviceBase {
public:
    explicit HeadlessJoystick(int number) : number(number) {
        const headless::JoystickLayout& l = State().joysticks[size_t(number)].layout;
        AddJoystickObjects(l.axes, l.buttons, l.hats);
        // After the axes, hats and buttons, four bytes each.
        uint32_t offset = 4 * uint32_t(l.axes + l.hats) + uint32_t(l.buttons);
        // With 2 axes, 1 hat and 4 buttons the offset starts at 4 * 3 + 4 = 16, so the further
        // objects lie at 16, 20 and so on.
        for (size_t i = 0; i < l.otherTypes.size(); ++i, offset += 4)
            AddObject("Other " + std::to_string(i), ObjectGuid::Unknown, l.otherTypes[i], offset);
        others = l.otherTypes.size();
    }

protected:
    // Reads the live state, not the system's snapshot, so the joystick may be gone or replaced.
    // The slots run axes, buttons, hats, then the further objects, which are not written here.
    void ReadValues(std::vector<uint32_t>& values) override {
        if (number >= int(State().joysticks.size())) return;  // detached since: reads as nothing
        const Joystick& j = State().joysticks[size_t(number)];
        // The slot total was fixed when the objects were added: 2 axes, 4 buttons, 1 hat and 1
        // further object need 8. Writing a larger joystick's values would run past the end of the
        // vector.
        if (j.axes.size() + j.buttons.size() + j.hats.size() + others != values.size()) return;  // another one now
        size_t i = 0;
        for (int32_t axis : j.axes) values[i++] = uint32_t(axis);
        for (bool button : j.buttons) values[i++] = button ? 0x80 : 0;
        for (uint32_t hat : j.hats) values[i++] = hat;
    }
    void ReadPresses(std::vector<uint32_t>& presses) override {
        if (number >= int(State().joysticks.size())) return;
        const Joystick& j = State().joysticks[size_t(number)];
        if (j.axes.size() + j.buttons.size() + j.hats.size() + others != presses.size()) return;
        // Button slots start right after the axes, as in ReadValues: with 2 axes, button 0 is slot
        // 2.
        for (size_t b = 0; b < j.buttonPresses.size(); ++b) presses[j.axes.size() + b] = j.buttonPresses[b];
    }

private:
    int number;
    size_t others = 0;
};

class HeadlessInputSystem : public InputSystem {
public:
    HeadlessInputSystem() : snapshot(State()) {}

    HRESULT EnumDevices(std::vector<DeviceInstance>& devices) override {
        devices.clear();
        if (snapshot.keyboard) devices.push_back({kKeyboardId, DI8DEVTYPE_KEYBOARD, "Keyboard"});
        if (snapshot.mouse) devices.push_back({kMouseId, DI8DEVTYPE_MOUSE, "Mouse"});
        for (size_t j = 0; j < snapshot.joysticks.size(); ++j)
            devices.push_back({kFirstJoystickId + uint32_t(j), DI8DEVTYPE_JOYSTICK, snapshot.joysticks[j].layout.name});
        return DI_OK;
    }

    // Ids are checked against the snapshot, so this accepts just what EnumDevices lists and
    // answers null for the rest. The devices themselves then read the live state.
    InputDevice* CreateDevice(uint32_t id) override {
        if (id == kKeyboardId && snapshot.keyboard) return new HeadlessKeyboard();
        if (id == kMouseId && snapshot.mouse) return new HeadlessMouse(snapshot.mouseButtons);
        // The lower bound is tested first because the subtraction is unsigned: id 3 would wrap to
        // a huge number.
        if (id >= kFirstJoystickId && id - kFirstJoystickId < snapshot.joysticks.size())
            return new HeadlessJoystick(int(id - kFirstJoystickId));
        return nullptr;
    }

private:
    Devices snapshot;  // the device set is fixed when the system starts, as on a real system
};

}  // namespace

// Availability is looked at only here, so switching it off leaves running input systems working.
InputSystem* CreateHeadlessInputSystem(HWND window) { return State().available ? new HeadlessInputSystem() : nullptr; }

namespace headless {

void PressKey(int scanCode) {
    if (scanCode <= 0 || scanCode >= 256) return;
    // Counts only the change from up to down: press, press, release, press makes two. It must run
    // before the key is marked as held.
    if (!State().keys[size_t(scanCode)]) ++State().keyPresses[size_t(scanCode)];
    State().keys[size_t(scanCode)] = true;
}
// The press count stays, which lets a short tap show in ReadPresses after the key is up again.
void ReleaseKey(int scanCode) {
    if (scanCode > 0 && scanCode < 256) State().keys[size_t(scanCode)] = false;
}
void MoveMouse(int dx, int dy) {
    State().totalX += dx;
    State().totalY += dy;
}
// Takes any of the five buttons, even beyond mouseButtons; a mouse reads only as many as it was
// created with.
void SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMaxMouseButtons) return;
    if (down && !State().buttons[size_t(button)]) ++State().buttonPresses[size_t(button)];
    State().buttons[size_t(button)] = down;
}
void TurnWheel(int delta) { State().totalWheel += delta; }

// Also drops the press counts and motion totals and makes the input system available again.
void ResetInputDevices() { State() = Devices(); }
void SetKeyboardAttached(bool attached) { State().keyboard = attached; }
void SetMouseAttached(bool attached) { State().mouse = attached; }
// Clamped to 1 to 5: 0 becomes 1 and 9 becomes 5. This keeps the mouse's loops inside the button
// arrays.
void SetMouseButtonCount(int count) {
    State().mouseButtons = count < 1 ? 1 : count > kMaxMouseButtons ? kMaxMouseButtons : count;
}

// Negative counts are taken as 0. Axes start at the middle of their range and hats centred, so an
// untouched joystick reads as at rest. With two attached already, the new one gets number 2.
int AttachJoystick(const JoystickLayout& layout) {
    Joystick j;
    j.layout = layout;
    j.axes.assign(size_t(std::max(layout.axes, 0)), kAxisRest);
    j.buttons.assign(size_t(std::max(layout.buttons, 0)), false);
    j.buttonPresses.assign(j.buttons.size(), 0);
    j.hats.assign(size_t(std::max(layout.hats, 0)), kPovCentered);
    State().joysticks.push_back(std::move(j));
    return int(State().joysticks.size()) - 1;
}

// An unknown joystick or axis is ignored. The value is stored as given, without clamping to the
// axis range.
void SetJoystickAxis(int joystick, int axis, int32_t value) {
    auto& js = State().joysticks;
    if (joystick >= 0 && joystick < int(js.size()) && axis >= 0 && axis < int(js[size_t(joystick)].axes.size()))
        js[size_t(joystick)].axes[size_t(axis)] = value;
}
void SetJoystickButton(int joystick, int button, bool down) {
    auto& js = State().joysticks;
    if (joystick < 0 || joystick >= int(js.size()) || button < 0 || button >= int(js[size_t(joystick)].buttons.size()))
        return;
    Joystick& j = js[size_t(joystick)];
    // Compares with the old state, so it has to come before the assignment below; holding the
    // button adds no further presses.
    if (down && !j.buttons[size_t(button)]) ++j.buttonPresses[size_t(button)];
    j.buttons[size_t(button)] = down;
}
void SetJoystickHat(int joystick, int hat, uint32_t hundredthsOfDegrees) {
    auto& js = State().joysticks;
    if (joystick >= 0 && joystick < int(js.size()) && hat >= 0 && hat < int(js[size_t(joystick)].hats.size()))
        js[size_t(joystick)].hats[size_t(hat)] = hundredthsOfDegrees;
}
void SetInputSystemAvailable(bool available) { State().available = available; }

}  // namespace headless
}  // namespace plat
