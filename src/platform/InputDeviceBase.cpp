/*
 * Keeps a device's object list and turns its current readings into the byte layout the caller
 * asked for. A derived device adds its objects first; their positions in the list then index the
 * values, the press counts and the stored format. A format must be set before acquiring, and state
 * can be read only while acquired. Each reading joins current values with press counts, so the
 * counts of the previous reading are kept between calls.
 */
#include "platform/InputDeviceBase.h"

#include <cstring>
#include <string>

#include "platform/Backend.h"
#include "platform/KeyboardLayout.h"

namespace plat {

namespace {
uint32_t ValueSize(uint32_t type) { return (type & DIDFT_BUTTON) ? 1 : 4; }
}  // namespace

void InputDeviceBase::AddObject(const std::string& name, ObjectGuid guid, uint32_t type, uint32_t offset) {
    objects.push_back(DeviceObject{name, guid, type, offset});
}

std::vector<DeviceObject> InputDeviceBase::EnumObjects() { return objects; }

// The type must match in full, instance number included. On failure the two outputs stay
// untouched.
HRESULT InputDeviceBase::GetRange(uint32_t type, int32_t& minimum, int32_t& maximum) {
    for (const DeviceObject& object : objects) {
        if (object.type != type) continue;
        if (!(object.type & DIDFT_ABSAXIS)) return DIERR_UNSUPPORTED;
        minimum = kAxisMinimum;
        maximum = kAxisMaximum;
        return DI_OK;
    }
    return DIERR_NOTFOUND;
}

HRESULT InputDeviceBase::SetDataFormat(const std::vector<ObjectFormat>& format, uint32_t dataSize) {
    if (acquired) return DIERR_INVALIDPARAM;  // DirectInput refuses a new format while acquired
    // Built in locals and stored only once every entry has passed, so a refused format leaves the
    // previous one in force.
    std::vector<int> indices;
    std::vector<uint32_t> offsets;
    for (const ObjectFormat& entry : format) {
        int found = -1;
        // The search runs to the end, so if two objects share a type the later one is taken.
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].type == entry.type && !(entry.type & DIDFT_NODATA)) found = int(i);
        if (found < 0) return DIERR_INVALIDPARAM;
        // Added in 64 bits so an offset near 2^32 cannot wrap and pass. With dataSize 16, an axis
        // at 12 fits exactly, while one at 13 would end at 17 and is refused.
        if (uint64_t(entry.offset) + ValueSize(entry.type) > dataSize) return DIERR_INVALIDPARAM;
        indices.push_back(found);
        offsets.push_back(entry.offset);
    }
    formatObject = std::move(indices);
    formatOffset = std::move(offsets);
    formatSize = dataSize;
    hasFormat = true;
    return DI_OK;
}

HRESULT InputDeviceBase::Acquire() {
    if (!hasFormat) return DIERR_INVALIDPARAM;
    if (acquired) return DI_NOEFFECT;
    acquired = true;
    OnAcquire();
    // Presses made while not acquired are dropped, as the motion is.
    seenPresses.assign(objects.size(), 0);
    ReadPresses(seenPresses);
    return DI_OK;
}

// The format survives, so the device can be acquired again without setting it anew.
HRESULT InputDeviceBase::Unacquire() {
    if (!acquired) return DI_NOEFFECT;
    acquired = false;
    return DI_OK;
}

HRESULT InputDeviceBase::Poll() { return acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

HRESULT InputDeviceBase::GetDeviceState(uint32_t size, void* data) {
    // Both checks come before ReadValues, which uses up relative motion; a refused call therefore
    // loses none.
    if (!acquired) return DIERR_NOTACQUIRED;
    if (size != formatSize || !data) return DIERR_INVALIDPARAM;
    values.assign(objects.size(), 0);
    ReadValues(values);
    presses.assign(objects.size(), 0);
    ReadPresses(presses);
    seenPresses.resize(objects.size(), 0);
    // A count that moved from 3 to 4 sets 0x80 even if the button is up again. At the next reading
    // 4 equals 4, and the live value alone decides.
    for (size_t i = 0; i < objects.size(); ++i)
        if ((objects[i].type & DIDFT_BUTTON) && presses[i] != seenPresses[i]) values[i] |= 0x80;
    seenPresses.swap(presses);
    auto* bytes = static_cast<uint8_t*>(data);
    // Bytes that no format entry covers read as zero.
    std::memset(bytes, 0, size);
    for (size_t i = 0; i < formatObject.size(); ++i) {
        uint32_t value = values[size_t(formatObject[i])];
        uint32_t type = objects[size_t(formatObject[i])].type;
        if (type & DIDFT_BUTTON) {
            bytes[formatOffset[i]] = uint8_t(value & 0x80);
        } else {
            // Low byte first, without needing an aligned offset: a motion of -1 becomes four bytes
            // of 0xFF.
            for (int b = 0; b < 4; ++b) bytes[formatOffset[i] + b] = uint8_t(value >> (8 * b));
        }
    }
    return DI_OK;
}

}  // namespace plat

namespace plat {

void InputDeviceBase::AddKeyboardObjects() {
    for (const KeyboardKey& key : KeyboardKeys())
        if (key.name) AddObject(key.name, ObjectGuid::Key, DIDFT_PSHBUTTON | DidftInstance(key.scanCode), key.scanCode);
}

void InputDeviceBase::AddMouseObjects(int buttons) {
    // DirectInput's mouse state: three 32-bit axes, then one byte per button.
    AddObject("X-axis", ObjectGuid::XAxis, DIDFT_RELAXIS | DidftInstance(0), 0);
    AddObject("Y-axis", ObjectGuid::YAxis, DIDFT_RELAXIS | DidftInstance(1), 4);
    AddObject("Wheel", ObjectGuid::ZAxis, DIDFT_RELAXIS | DidftInstance(2), 8);
    for (int b = 0; b < buttons; ++b)
        AddObject("Button " + std::to_string(b), ObjectGuid::Button, DIDFT_PSHBUTTON | DidftInstance(uint32_t(b)),
                  12 + uint32_t(b));
}

void InputDeviceBase::AddJoystickObjects(int axes, int buttons, int hats) {
    static const struct {
        const char* name;
        ObjectGuid guid;
    } kAxes[] = {{"X Axis", ObjectGuid::XAxis},      {"Y Axis", ObjectGuid::YAxis},
                 {"Z Axis", ObjectGuid::ZAxis},      {"X Rotation", ObjectGuid::RxAxis},
                 {"Y Rotation", ObjectGuid::RyAxis}, {"Z Rotation", ObjectGuid::RzAxis}};
    constexpr int kNamedAxes = int(sizeof kAxes / sizeof kAxes[0]);
    for (int a = 0; a < axes; ++a) {
        std::string name = a < kNamedAxes ? kAxes[a].name : "Slider " + std::to_string(a - kNamedAxes);
        ObjectGuid guid = a < kNamedAxes ? kAxes[a].guid : ObjectGuid::Slider;
        AddObject(name, guid, DIDFT_ABSAXIS | DidftInstance(uint32_t(a)), 4 * uint32_t(a));
    }
    // Buttons are listed before hats but lie behind them in the data: with 2 axes and 1 hat, the
    // hat is at 8 and the buttons start at 12.
    uint32_t buttonBase = 4 * uint32_t(axes + hats);
    for (int b = 0; b < buttons; ++b)
        AddObject("Button " + std::to_string(b), ObjectGuid::Button, DIDFT_PSHBUTTON | DidftInstance(uint32_t(b)),
                  buttonBase + uint32_t(b));
    for (int h = 0; h < hats; ++h)
        AddObject(h == 0 ? std::string("Hat Switch") : "Hat Switch " + std::to_string(h), ObjectGuid::Pov,
                  DIDFT_POV | DidftInstance(uint32_t(h)), 4 * uint32_t(axes + h));
}

InputSystem* CreateInputSystem(HWND window) { return ActiveBackend().createInputSystem(window); }

}  // namespace plat
