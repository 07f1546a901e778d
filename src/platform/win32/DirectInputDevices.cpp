// DirectInput 8 devices in the framework's device model: the keyboard, the mouse and the
// game controllers of every kind (joysticks, gamepads, wheels, flight sticks, ...) that
// DirectInput8Create's EnumDevices lists. Each device reads its DirectInput
// state in DirectInput's standard layout (c_dfDIKeyboard, c_dfDIMouse2, c_dfDIJoystick2) and
// hands the values to the shared object list, so the objects, offsets and key codes are the
// same as on the other backends; keyboard offsets are the scan codes either way.
#include <string>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/InputDeviceBase.h"
#include "platform/KeyboardLayout.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Windows.h"

#include <dinput.h>

namespace plat {
namespace {

constexpr int kMouseButtons = 5;
constexpr int kMaxJoystickAxes = 8, kMaxJoystickButtons = 32, kMaxJoystickHats = 4;
// Buffered items kept between two readings: the presses of a tap shorter than a step are
// counted from them (the state alone shows only where the buttons are now).
constexpr DWORD kBufferedItems = 128;
constexpr DWORD kItemsPerRead = 32;

// A DirectInput device and the acquisition the shared part keeps in step with it.
template <typename Base>
class DirectDevice : public Base {
public:
    // Takes over the caller's reference to the device; the destructor releases it.
    DirectDevice(IDirectInputDevice8A* device) : device(device) {}
    ~DirectDevice() override {
        device->Unacquire();
        device->Release();
    }
    HRESULT Acquire() override {
        // The shared part goes first, and any result but DI_OK returns before the native device is
        // touched. If the native device then refuses, the shared acquisition is taken back, so the
        // two never disagree.
        HRESULT result = InputDeviceBase::Acquire();
        if (result != DI_OK) return result;
        ::HRESULT native = device->Acquire();
        if (FAILED(native)) {
            InputDeviceBase::Unacquire();
            return HRESULT(native);
        }
        return DI_OK;
    }
    HRESULT Unacquire() override {
        device->Unacquire();
        return InputDeviceBase::Unacquire();
    }
    HRESULT Poll() override {
        HRESULT result = InputDeviceBase::Poll();
        if (result == DIERR_NOTACQUIRED) return result;
        ::HRESULT native = device->Poll();
        // Another program or the focus took the device: the framework acquires it again.
        if (native == ::HRESULT(DIERR_INPUTLOST) || native == ::HRESULT(DIERR_NOTACQUIRED)) {
            // Drops the shared acquisition as well, so that both sides count as not acquired.
            InputDeviceBase::Unacquire();
            return DIERR_NOTACQUIRED;
        }
        // A native success code is not passed on; the shared part's result stands.
        return FAILED(native) ? HRESULT(native) : result;
    }

    // Lets DirectInput keep the changes between two readings; without it only the state is read.
    void KeepChanges() {
        DIPROPDWORD buffer{};
        buffer.diph.dwSize = sizeof buffer;
        buffer.diph.dwHeaderSize = sizeof buffer.diph;
        buffer.diph.dwHow = DIPH_DEVICE;
        buffer.dwData = kBufferedItems;
        device->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph);
    }

protected:
    // Counts every button that went down in the buffered changes since the last call, by its
    // offset in the native state.
    template <typename Count>
    void CountPresses(Count count) {
        DIDEVICEOBJECTDATA items[kItemsPerRead];
        for (;;) {
            DWORD n = kItemsPerRead;
            if (FAILED(device->GetDeviceData(sizeof items[0], items, &n, 0)) || n == 0) return;
            for (DWORD i = 0; i < n; ++i)
                if (items[i].dwData & 0x80) count(items[i].dwOfs);
        }
    }
    // Reads the native state; false leaves the values at rest.
    bool Read(void* state, DWORD size) {
        ::HRESULT result = device->GetDeviceState(size, state);
        if (result == ::HRESULT(DIERR_INPUTLOST) || result == ::HRESULT(DIERR_NOTACQUIRED)) {
            if (SUCCEEDED(device->Acquire())) result = device->GetDeviceState(size, state);
        }
        return SUCCEEDED(result);
    }
    IDirectInputDevice8A* device;
};

class Keyboard : public DirectDevice<InputDeviceBase> {
public:
    using DirectDevice::DirectDevice;
    // Separate from the constructor: Wrap calls it once the data format is set, and the object
    // list has to exist before values are read.
    void Init() { AddKeyboardObjects(); }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        BYTE state[kKeyboardStateSize] = {};
        if (!Read(state, sizeof state)) return;
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) values[i++] = (state[key.scanCode] & 0x80) ? 0x80 : 0;
    }
    void ReadPresses(std::vector<uint32_t>& result) override {
        CountPresses([&](DWORD offset) {
            if (offset < kKeyboardStateSize) ++presses[offset];
        });
        size_t i = 0;
        for (const KeyboardKey& key : KeyboardKeys())
            if (key.name) result[i++] = presses[key.scanCode];
    }

private:
    uint32_t presses[kKeyboardStateSize] = {};
};

class Mouse : public DirectDevice<InputDeviceBase> {
public:
    using DirectDevice::DirectDevice;
    void Init() { AddMouseObjects(kMouseButtons); }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        DIMOUSESTATE2 state{};
        if (!Read(&state, sizeof state)) return;
        // Relative mode: the motion and wheel turn since the last reading.
        values[0] = uint32_t(state.lX);
        values[1] = uint32_t(state.lY);
        values[2] = uint32_t(state.lZ);
        for (int b = 0; b < kMouseButtons; ++b) values[3 + size_t(b)] = state.rgbButtons[b] & 0x80;
    }
    void ReadPresses(std::vector<uint32_t>& result) override {
        CountPresses([&](DWORD offset) {
            if (offset >= DIMOFS_BUTTON0 && offset < DIMOFS_BUTTON0 + kMouseButtons) ++presses[offset - DIMOFS_BUTTON0];
        });
        for (int b = 0; b < kMouseButtons; ++b) result[3 + size_t(b)] = presses[b];
    }

private:
    uint32_t presses[kMouseButtons] = {};
};

class Joystick : public DirectDevice<InputDeviceBase> {
public:
    using DirectDevice::DirectDevice;
    void Init(int axes, int buttons, int hats) {
        // What exceeds the limits is left out: a device with 40 buttons offers 32. The members,
        // not the parameters, set how many values ReadValues writes.
        this->axes = std::min(axes, kMaxJoystickAxes);
        this->buttons = std::min(buttons, kMaxJoystickButtons);
        this->hats = std::min(hats, kMaxJoystickHats);
        AddJoystickObjects(this->axes, this->buttons, this->hats);
    }

protected:
    void ReadValues(std::vector<uint32_t>& values) override {
        DIJOYSTATE2 state{};
        device->Poll();
        if (!Read(&state, sizeof state)) return;
        const LONG axis[kMaxJoystickAxes] = {state.lX,  state.lY,  state.lZ,           state.lRx,
                                             state.lRy, state.lRz, state.rglSlider[0], state.rglSlider[1]};
        size_t i = 0;
        for (int a = 0; a < axes; ++a) values[i++] = uint32_t(axis[a]);
        for (int b = 0; b < buttons; ++b) values[i++] = state.rgbButtons[b] & 0x80;
        for (int h = 0; h < hats; ++h)
            values[i++] = LOWORD(state.rgdwPOV[h]) == 0xFFFF ? kPovCentered : uint32_t(state.rgdwPOV[h]);
    }
    void ReadPresses(std::vector<uint32_t>& result) override {
        CountPresses([&](DWORD offset) {
            if (offset >= DIJOFS_BUTTON0 && offset < DIJOFS_BUTTON(buttons)) ++presses[offset - DIJOFS_BUTTON0];
        });
        for (int b = 0; b < buttons; ++b) result[size_t(axes + b)] = presses[b];
    }

private:
    int axes = 0, buttons = 0, hats = 0;
    uint32_t presses[kMaxJoystickButtons] = {};
};

// Ties the id given to callers to the GUID that DirectInput needs to open the device.
struct Instance {
    GUID guid;
    DeviceInstance description;
};

BOOL CALLBACK CollectDevice(const DIDEVICEINSTANCEA* device, void* context) {
    auto* list = static_cast<std::vector<Instance>*>(context);
    DeviceInstance d;
    // The id is the position in the list plus one, so the first device found has id 1.
    d.id = uint32_t(list->size() + 1);
    // The low byte holds the device type; the subtype above it is cut off so that the type can be
    // compared directly.
    d.type = device->dwDevType & 0xFF;
    d.name = device->tszInstanceName;
    list->push_back(Instance{device->guidInstance, d});
    return DIENUM_CONTINUE;
}

class DirectInputSystem : public InputSystem {
public:
    DirectInputSystem(IDirectInput8A* input, ::HWND window) : input(input), window(window) {}
    ~DirectInputSystem() override { input->Release(); }

    HRESULT EnumDevices(std::vector<DeviceInstance>& devices) override {
        instances.clear();
        ::HRESULT result = input->EnumDevices(DI8DEVCLASS_ALL, CollectDevice, &instances, DIEDFL_ATTACHEDONLY);
        if (FAILED(result)) return HRESULT(result);
        // Keyboard and mouse first, then the joysticks in DirectInput's order.
        devices.clear();
        for (uint32_t type : {DI8DEVTYPE_KEYBOARD, DI8DEVTYPE_MOUSE})
            for (const Instance& i : instances)
                if (i.description.type == type) devices.push_back(i.description);
        for (const Instance& i : instances)
            if (IsGameControllerType(i.description.type)) devices.push_back(i.description);
        return DI_OK;
    }

    InputDevice* CreateDevice(uint32_t id) override {
        for (const Instance& i : instances) {
            if (i.description.id != id) continue;
            IDirectInputDevice8A* device = nullptr;
            // Null for a device that cannot be opened, just as for an unknown id below.
            if (FAILED(input->CreateDevice(i.guid, &device, nullptr)) || !device) return nullptr;
            return Wrap(device, i.description.type);
        }
        return nullptr;
    }

private:
    InputDevice* Wrap(IDirectInputDevice8A* device, uint32_t type) {
        // Foreground and shared: the devices read only while the game has the focus, and
        // other programs keep theirs.
        device->SetCooperativeLevel(window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
        if (type == DI8DEVTYPE_KEYBOARD) {
            if (FAILED(device->SetDataFormat(&c_dfDIKeyboard))) return Refuse(device, "keyboard");
            auto* keyboard = new Keyboard(device);
            keyboard->KeepChanges();
            keyboard->Init();
            return keyboard;
        }
        if (type == DI8DEVTYPE_MOUSE) {
            if (FAILED(device->SetDataFormat(&c_dfDIMouse2))) return Refuse(device, "mouse");
            auto* mouse = new Mouse(device);
            mouse->KeepChanges();
            mouse->Init();
            return mouse;
        }
        if (FAILED(device->SetDataFormat(&c_dfDIJoystick2))) return Refuse(device, "joystick");
        // Every axis reports 0 to 65535, centred at rest, as the framework expects.
        DIPROPRANGE range{};
        range.diph.dwSize = sizeof range;
        range.diph.dwHeaderSize = sizeof range.diph;
        range.diph.dwHow = DIPH_DEVICE;
        range.lMin = 0;
        range.lMax = 65535;
        device->SetProperty(DIPROP_RANGE, &range.diph);
        DIDEVCAPS caps{};
        caps.dwSize = sizeof caps;
        if (FAILED(device->GetCapabilities(&caps))) return Refuse(device, "joystick");
        auto* joystick = new Joystick(device);
        joystick->KeepChanges();
        joystick->Init(int(caps.dwAxes), int(caps.dwButtons), int(caps.dwPOVs));
        return joystick;
    }

    static InputDevice* Refuse(IDirectInputDevice8A* device, const char* kind) {
        ReportWarning("DirectInput: the %s refuses its data format; left out", kind);
        device->Release();
        return nullptr;
    }

    IDirectInput8A* input;
    ::HWND window;
    std::vector<Instance> instances;
};

}  // namespace

InputSystem* CreateDirectInputSystem(HWND window) {
    ::HWND native = win32::NativeOf(window);
    if (!native) return nullptr;
    IDirectInput8A* input = nullptr;
    ::HRESULT result = ::DirectInput8Create(::GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                            reinterpret_cast<void**>(&input), nullptr);
    if (FAILED(result) || !input) {
        ReportError("DirectInput8Create failed (%lx)", static_cast<unsigned long>(result));
        return nullptr;
    }
    return new DirectInputSystem(input, native);
}

}  // namespace plat
