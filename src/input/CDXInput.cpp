/*
 * Turns the controls of the attached devices into numbered virtual keys and, once a frame, their
 * state into key-down and key-up calls. Initialize lists devices and controls, giving each control
 * a run of key indexes as it is met, and builds the key array once the total is known. Update then
 * polls device after device, works out the new key states from the state buffer and passes them to
 * DriveVKey. keyGeneration ties the two halves together: it changes whenever the keys are built or
 * released, and a running Update stops reading when it sees that.
 */
#include "input/CDXInput.h"

#include <cstring>
#include <span>

#include "input/KeyCodes.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kDeviceTypeMask = 0xFF;
constexpr int kReservedDevices = 5;
constexpr uint32_t kCellSize = 4;  // bytes of the state buffer per control
constexpr uint32_t kButtonDown = 0x80;
constexpr uint32_t kHatCentredMask = 0xFFFF;

// Codes of the low and high end of an axis by category: X then Y.
struct AxisCodes {
    uint32_t category;
    int x, y;
};
// Each pair names the code of the low end; the high end is that code plus one, as with 219 for
// left and 220 for right. The codes in KeyCodes.h must stay adjacent for this.
constexpr AxisCodes kAbsoluteAxisCodes[] = {{kCategoryJoystick1, kKeyJoy1Left, kKeyJoy1Up},
                                            {kCategoryJoystick2, kKeyJoy2Left, kKeyJoy2Up}};
constexpr AxisCodes kRelativeAxisCodes[] = {{kCategoryMouse, kKeyMouseLeft, kKeyMouseUp}};

// Axes before buttons before hats, for types that carry more than one of the bits.
ControlKind KindOfType(uint32_t type) {
    if (type & plat::DIDFT_ABSAXIS) return ControlKind::AbsoluteAxis;
    if (type & plat::DIDFT_RELAXIS) return ControlKind::RelativeAxis;
    if (type & plat::DIDFT_BUTTON) return ControlKind::Button;
    if (type & plat::DIDFT_POV) return ControlKind::Hat;
    return ControlKind::Other;
}

// Button and wheel direction: one key; axis: low end, high end; hat: left, right, up, down.
int KeysOfKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::Wheel: return 1;
    case ControlKind::AbsoluteAxis:
    case ControlKind::RelativeAxis: return 2;
    case ControlKind::Hat: return 4;
    case ControlKind::Other: break;
    }
    return 0;
}

// A key of a control and whether it is down now.
struct KeyState {
    int vkey;
    bool down;
};

}  // namespace

// Starting active lets ReadDevice acquire a device when its first poll reports that it is not
// acquired, without waiting for an activation message.
CDXInput::CDXInput() { active = true; }

CDXInput::~CDXInput() { CDXInput::Release(); }

// A second call while initialized answers true and ignores its arguments. The flag is set as the
// last step, so a failure on the way has to undo its own work before it returns.
bool CDXInput::Initialize(IEnvironment* env, plat::HWND window) {
    if (initialized) return true;
    if (!XBasicInput::Initialize(env, window)) return false;
    LogFull("DXInput Initialize");
    system.reset(plat::CreateInputSystem(window));
    if (!system) {
        LogFull("DXInput DirectInput8Create failed");
        // Not initialized means Release does nothing, so the hook goes now.
        XBasicInput::Release();
        return false;
    }
    // A size hint; a sixth device still fits. Growth moves the records, which is why devices are
    // passed on by index while they are being listed.
    devices.reserve(kReservedDevices);
    joystickCount = 0;
    LogFull("DXInput Enumerating Devices");
    std::vector<plat::DeviceInstance> instances;
    if (system->EnumDevices(instances) < 0) {
        LogFull("DXInput Enumerating Devices failed");
        system.reset();
        devices.clear();
        controls.clear();
        XBasicInput::Release();
        return false;
    }
    for (const plat::DeviceInstance& instance : instances) EnumerateDevice(instance);
    LogFull("DXInput Enumerating Devices done");
    LogFull("DXInput Creating Virtual Keys");
    // This waits until all devices are listed, because the array is sized from the final vkeyCount
    // and the wheel keys take the indexes after the last device control.
    CreateVirtualKeys();
    LogFull("DXInput Creating Virtual Keys done");
    LogFull("DXInput Initialize done");
    initialized = true;
    return true;
}

void CDXInput::EnumerateDevice(const plat::DeviceInstance& instance) {
    std::unique_ptr<plat::InputDevice> object(system->CreateDevice(instance.id));
    // A device that cannot be created is left out entirely: it gets no record and does not count
    // as a joystick.
    if (!object) return;
    LogFull("Enum Device %s", instance.name.c_str());
    InputDevice record;
    record.name = instance.name;
    record.device = std::move(object);
    // The record must be in the list before its objects are walked, since EnumerateObject and
    // AddDeviceControl reach it through its index.
    devices.push_back(std::move(record));
    int index = int(devices.size()) - 1;
    uint32_t type = instance.type & kDeviceTypeMask;
    for (const plat::DeviceObject& obj : devices.back().device->EnumObjects()) EnumerateObject(index, type, obj);
    // Counted after the device's own objects, so the controls of the first joystick see 0 and
    // those of the second see 1. Whatever is neither mouse nor keyboard counts as a joystick here.
    if (type != plat::DI8DEVTYPE_MOUSE && type != plat::DI8DEVTYPE_KEYBOARD) ++joystickCount;
    SetDataFormat(devices.back());
}

void CDXInput::EnumerateObject(int device, uint32_t deviceType, const plat::DeviceObject& object) {
    if (object.type & plat::DIDFT_NODATA) return;
    LogFull("Enum Object %s", object.name.c_str());
    DeviceControl control;
    control.name = object.name;
    control.type = object.type;
    control.offset = object.offset;
    control.device = device;
    // The run of keys starts at the current total, which grows by keyCount below. With vkeyCount
    // at 10, an axis takes keys 10 and 11 and the next control starts at 12.
    control.firstKey = vkeyCount;
    control.kind = KindOfType(object.type);
    control.keyCount = KeysOfKind(control.kind);
    if (deviceType == plat::DI8DEVTYPE_KEYBOARD) {
        control.category = kCategoryKeyboard;
    } else if (deviceType == plat::DI8DEVTYPE_MOUSE) {
        control.category = kCategoryMouse;
    } else if (joystickCount == 0) {
        control.category = kCategoryJoystick1;
    } else if (joystickCount == 1) {
        control.category = kCategoryJoystick2;
    } else {
        // Controls of a third or later joystick keep a category without a device bit. They still
        // get virtual keys and names, but CreateVirtualKeys finds no key codes for them.
        LogGeneral("Unknown Device Type found");
    }
    plat::InputDevice& input = *devices[size_t(device)].device;
    if (control.kind == ControlKind::AbsoluteAxis || control.kind == ControlKind::RelativeAxis) {
        if (object.guid == plat::ObjectGuid::XAxis) control.category |= kCategoryXAxis;
        if (object.guid == plat::ObjectGuid::YAxis) control.category |= kCategoryYAxis;
        int32_t minimum = 0, maximum = 0;
        plat::HRESULT hr = input.GetRange(object.type, minimum, maximum);
        // When the range cannot be read, the control keeps its defaults of 0 to 65535 and is still
        // listed.
        if (hr < 0) {
            LogGeneral("GetProperty failed %x", uint32_t(hr));
        } else {
            control.minimum = minimum;
            control.maximum = maximum;
            if (control.kind == ControlKind::AbsoluteAxis)
                LogFull("Absolute Axis found, Range %d bis %d", minimum, maximum);
            else
                LogFull("Relative Axis found, Range %d bis %d", minimum, maximum);
        }
    } else if (control.kind == ControlKind::Button) {
        LogFull("Pushbutton found");
    } else if (control.kind == ControlKind::Hat) {
        LogFull("POV found");
    } else {
        LogGeneral("Control Type found (%x)", object.type);
    }
    vkeyCount += control.keyCount;
    // A control of kind Other is added too: it owns no keys, but takes part in the data format and
    // adds four bytes to the state buffer.
    AddDeviceControl(device, control);
}

// Stores two independent copies, so a later change to one does not reach the other. It hands out
// no keys: firstKey and keyCount must be set by the caller, which also has to advance vkeyCount.
int CDXInput::AddDeviceControl(int device, DeviceControl control) {
    LogFull("AddDeviceControl %d", device);
    // The unsigned cast lets one comparison catch both ends, as -1 becomes 4294967295.
    if (uint32_t(device) >= devices.size()) {
        LogGeneral("AddDeviceControl invalid device index %d", device);
        return -1;
    }
    InputDevice& record = devices[size_t(device)];
    control.globalIndex = int32_t(controls.size());
    control.indexInDevice = int32_t(record.controls.size());
    controls.push_back(control);
    record.controls.push_back(control);
    LogFull("AddDeviceControl done");
    return control.indexInDevice;
}

void CDXInput::SetDataFormat(InputDevice& device) {
    // The buffer is sized from the number of listed controls, so this runs after the device's last
    // object; ten controls give 40 bytes.
    uint32_t size = kCellSize * uint32_t(device.controls.size());
    device.state.assign(size, 0);
    std::vector<plat::ObjectFormat> format;
    for (const DeviceControl& control : device.controls) format.push_back({control.offset, control.type});
    plat::HRESULT hr = device.device->SetDataFormat(format, size);
    if (hr < 0)
        LogGeneral("SetDataFormat failed %x", uint32_t(hr));
    else
        LogFull("SetDataFormat succeeded (%d Bytes allocated)", int(size));
}

void CDXInput::CreateVirtualKeys() {
    static const char* const kWheelNames[] = {"Mousewheel up", "Mousewheel down"};
    for (uint32_t w = 0; w < 2; ++w) {
        DeviceControl wheel;
        wheel.name = kWheelNames[w];
        wheel.category = kCategoryMouse;
        wheel.kind = ControlKind::Wheel;
        wheel.keyCount = KeysOfKind(wheel.kind);
        // For a wheel control the offset is no byte position but the direction, 0 for up and 1 for
        // down, and it picks the key code below.
        wheel.offset = w;
        wheel.globalIndex = int32_t(controls.size());
        wheel.firstKey = vkeyCount;
        vkeyCount += wheel.keyCount;
        // The wheel controls go into the global list alone, so ReadDevice does not meet them in a
        // device's list.
        controls.push_back(wheel);
    }
    // Assigning fresh keys drops the old names, codes and states. Index 0 is the "No Key" entry,
    // which is also what a zero in keyMap leads to.
    vkeys.assign(size_t(vkeyCount), VKey());
    vkeys[0].name = "No Key";
    keyMap.fill(0);
    ++keyGeneration;

    // Every write goes through here: a key past the array is dropped, never written.
    auto key = [&](int index) -> VKey* { return ValidKey(index) ? &vkeys[size_t(index)] : nullptr; };
    auto name = [&](int index, const std::string& text) {
        if (VKey* k = key(index)) k->name = text;
    };
    // Links both directions at once, from code to key through MapKey and from key to code in the
    // key itself, so the two stay in step.
    auto give = [&](int index, int code) {
        if (VKey* k = key(index)) {
            MapKey(code, index);
            k->keyCode = code;
        }
    };

    // k walks the global list in the order in which firstKey was handed out, so it must start at 1
    // and advance by keyCount for all kinds, including those without codes.
    int k = 1, mouseCode = kKeyMouseButton1, joy1Code = kKeyJoy1Button1, joy2Code = kKeyJoy2Button1;
    for (const DeviceControl& control : controls) {
        uint32_t device = control.category & 0xFFFF;
        for (int i = 0; i < control.keyCount; ++i) {
            if (VKey* v = key(k + i)) {
                v->control = control.globalIndex;
                v->controlInDevice = control.indexInDevice;
            }
        }
        switch (control.kind) {
        case ControlKind::Wheel:
            name(k, control.name);
            give(k, control.offset == 0 ? kKeyWheelUp : kKeyWheelDown);
            break;
        case ControlKind::AbsoluteAxis:
        case ControlKind::RelativeAxis: {
            name(k, control.name + " down");
            name(k + 1, control.name + " up");
            bool absolute = control.kind == ControlKind::AbsoluteAxis;
            // The two tables differ in length, so both are turned into spans to give the choice
            // one type. An axis that is neither X nor Y matches no branch inside and stays without
            // key codes.
            for (const AxisCodes& codes : absolute ? std::span<const AxisCodes>(kAbsoluteAxisCodes)
                                                   : std::span<const AxisCodes>(kRelativeAxisCodes)) {
                if (codes.category != device) continue;
                if (control.category & kCategoryXAxis) {
                    give(k, codes.x);
                    give(k + 1, codes.x + 1);
                } else if (control.category & kCategoryYAxis) {
                    give(k, codes.y);
                    give(k + 1, codes.y + 1);
                }
            }
            break;
        }
        case ControlKind::Button:
            name(k, control.name);
            if (device == kCategoryKeyboard) {
                // A keyboard key's offset is its key code. Code 0 is left unmapped, as the code
                // range starts at 1.
                if (control.offset != 0) give(k, int(control.offset));
            } else if (device == kCategoryMouse) {
                // Buttons past the range keep their virtual key but get no code. A fourth mouse
                // button would otherwise take 219, which is the first joystick's left.
                if (mouseCode < kKeyMouseButtonEnd) give(k, mouseCode);
                ++mouseCode;
            } else if (device == kCategoryJoystick1) {
                if (joy1Code < kKeyJoy1ButtonEnd) give(k, joy1Code);
                ++joy1Code;
            } else if (device == kCategoryJoystick2) {
                if (joy2Code < kKeyJoy2ButtonEnd) give(k, joy2Code);
                ++joy2Code;
            }
            break;
        case ControlKind::Hat: {
            static const char* const kHatNames[] = {" left", " right", " up", " down"};
            for (int i = 0; i < 4; ++i) name(k + i, control.name + kHatNames[i]);
            break;
        }
        case ControlKind::Other: break;
        }
        k += control.keyCount;
    }
}

bool CDXInput::Update() {
    if (!initialized) return false;
    // A listener or handler may release the input (or release and initialize it again) while
    // this runs: the devices read here are then gone, and the frame ends.
    const uint32_t generation = keyGeneration;
    now = plat::GetTickCount();
    for (VKey& key : vkeys) key.hit = false;
    // The destructor runs EndUpdate on each way out from here on, including the early return when
    // BeginUpdate answers false.
    struct Reading {
        CDXInput& input;
        ~Reading() { input.EndUpdate(); }
    } reading{*this};
    if (!BeginUpdate()) return true;
    ReadMousePosition();
    if (active) Raise(kInputMouse, MouseWord(), MouseButtons());
    // The size is read again on each pass and the generation is compared before indexing, because
    // driving the keys of one device can empty or rebuild the list.
    for (size_t d = 0; d < devices.size() && generation == keyGeneration; ++d)
        if (devices[d].device) ReadDevice(d, generation);
    return true;
}

void CDXInput::ReadDevice(size_t index, uint32_t generation) {
    InputDevice& device = devices[index];
    plat::HRESULT hr = device.device->Poll();
    if (hr < 0) {
        if (hr == plat::DIERR_NOTACQUIRED) {
            if (active) {
                // Acquiring takes up this frame's turn: the function returns without driving any
                // key, and the state is read at a later Update.
                hr = device.device->Acquire();
                if (hr < 0) LogGeneral("Acquire failed %x", uint32_t(hr));
            }
        } else {
            LogGeneral("Poll failed %x", uint32_t(hr));
        }
        return;
    }
    hr = device.device->GetDeviceState(uint32_t(device.state.size()), device.state.data());
    if (hr < 0) {
        LogGeneral("GetDeviceState failed %x", uint32_t(hr));
        return;
    }
    // First every key's new state from the buffer, with no one called back; then the keys
    // are driven, which reaches listeners and handlers that may take the device away.
    std::vector<KeyState> changes;
    changes.reserve(device.controls.size());
    for (DeviceControl& control : device.controls) {
        // The cell at the offset; bytes past the end of the buffer read as 0.
        uint32_t v = 0;
        // Builds the value with the lowest byte first. The offset is widened to 64 bits so that
        // adding b cannot wrap round and pass the bounds test.
        for (uint32_t b = 0; b < kCellSize; ++b)
            if (uint64_t(control.offset) + b < device.state.size())
                v |= uint32_t(device.state[control.offset + b]) << (8 * b);
        int k = control.firstKey;
        switch (control.kind) {
        // The mask looks at the lowest byte alone, so neighbouring keys do not disturb it: the
        // cell at offset 30 also holds bytes 31 to 33.
        case ControlKind::Button: changes.push_back({k, (v & kButtonDown) != 0}); break;
        case ControlKind::AbsoluteAxis: {
            int64_t half = (int64_t(control.maximum) - control.minimum) / 2;
            int64_t value = int32_t(v);
            // With a range of 0 to 65535 half is 32767; a dead zone of 5000 then puts the low key
            // down below 27767 and the high key above 37767, with both up in between.
            changes.push_back({k, value < half - deadZone});
            changes.push_back({k + 1, value > half + deadZone});
            break;
        }
        case ControlKind::RelativeAxis: {
            // minimum holds the last reading. With a threshold of 4, going from 100 to 90 gives
            // -10 and puts the low key down; a second 90 gives 0 and both are up.
            int64_t d = int64_t(int32_t(v)) - control.minimum;
            bool moved = d > relativeThreshold || -d > relativeThreshold;
            changes.push_back({k, moved && d < 0});
            changes.push_back({k + 1, moved && d >= 0});
            // Stored even when the move was within the threshold, so slow movement does not add up
            // over several frames to a key press.
            control.minimum = int32_t(v);
            break;
        }
        case ControlKind::Hat:
            if ((v & kHatCentredMask) == kHatCentredMask) {
                for (int i = 0; i < 4; ++i) changes.push_back({k + i, false});
            } else {
                // The hat reports hundredths of a degree, clockwise from up. The ranges share
                // their borders so that diagonals press two keys: 4500 gives 45, which is both
                // right and up.
                uint32_t degrees = v / 100;
                changes.push_back({k, degrees >= 225 && degrees <= 315});
                changes.push_back({k + 1, degrees >= 45 && degrees <= 135});
                changes.push_back({k + 2, degrees <= 45 || degrees >= 315});
                changes.push_back({k + 3, degrees >= 135 && degrees <= 225});
            }
            break;
        case ControlKind::Wheel:
        case ControlKind::Other: break;
        }
    }
    for (const KeyState& change : changes) {
        // Checked before each key, since the previous DriveVKey may have rebuilt the array and the
        // remaining indexes would then belong to other keys.
        if (generation != keyGeneration) return;
        DriveVKey(change.vkey, change.down);
    }
}

void CDXInput::AcquireAll(bool acquire) {
    for (InputDevice& device : devices) {
        if (!device.device) continue;
        if (acquire)
            device.device->Acquire();
        else
            device.device->Unacquire();
    }
}

plat::LRESULT CDXInput::WindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    plat::LRESULT result = XBasicInput::WindowProc(window, message, wParam, lParam);
    // Runs after the base has had the message, so active is read as the base leaves it.
    if (message == plat::WM_ACTIVATE) AcquireAll(active);
    return result;
}

bool CDXInput::Release() {
    if (!initialized) return true;
    LogFull("DXInput Release");
    // Keeps the "No Key" entry and puts the count back to 1, so that a later Initialize numbers
    // its keys from 1 again.
    vkeys.resize(1);
    vkeyCount = 1;
    keyMap.fill(0);
    // Tells an Update further up the call stack that its device and key indexes are no longer
    // valid.
    ++keyGeneration;
    for (InputDevice& device : devices) {
        device.state.clear();
        // Each device is let go before its object is destroyed, and all of them before the system
        // that created them.
        if (device.device) device.device->Unacquire();
        device.device.reset();
    }
    devices.clear();
    controls.clear();
    system.reset();
    XBasicInput::Release();
    LogFull("DXInput Release done");
    initialized = false;
    return true;
}
