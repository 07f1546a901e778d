// Input devices in the DirectInput 8 model: a system that lists attached devices, devices
// that list their objects (type flags, data offsets, axis ranges), take a data format, are
// acquired and polled, and hand out their state as one buffer. The SDL backend offers the
// keyboard, the mouse and the joysticks; the headless backend a scripted keyboard and mouse
// (and joysticks when a test attaches them) with the same layout. Keyboard objects carry the
// DirectInput scan code as their offset on both backends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"

namespace plat {

using HRESULT = int32_t;
constexpr HRESULT DI_OK = 0, DI_NOEFFECT = 1;
constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000C), DIERR_INPUTLOST = HRESULT(0x8007001E),
                  DIERR_INVALIDPARAM = HRESULT(0x80070057), DIERR_UNSUPPORTED = HRESULT(0x80004001),
                  DIERR_NOTFOUND = HRESULT(0x80070002);

// Device type (low byte of DeviceInstance::type).
constexpr uint32_t DI8DEVTYPE_MOUSE = 0x12, DI8DEVTYPE_KEYBOARD = 0x13, DI8DEVTYPE_JOYSTICK = 0x14,
                   DI8DEVTYPE_GAMEPAD = 0x15, DI8DEVTYPE_DRIVING = 0x16, DI8DEVTYPE_FLIGHT = 0x17,
                   DI8DEVTYPE_1STPERSON = 0x18, DI8DEVTYPE_DEVICECTRL = 0x19, DI8DEVTYPE_SCREENPOINTER = 0x1A,
                   DI8DEVTYPE_REMOTE = 0x1B, DI8DEVTYPE_SUPPLEMENTAL = 0x1C;

// The device types DirectInput counts as game controllers (its DI8DEVCLASS_GAMECTRL): joysticks,
// gamepads, wheels, flight sticks, first-person controllers and supplemental devices (pedals,
// throttles). The framework reads each of them as a joystick. Takes the whole type or its low byte.
constexpr bool IsGameControllerType(uint32_t type) {
    const uint32_t kind = type & 0xFF;
    return (kind >= DI8DEVTYPE_JOYSTICK && kind <= DI8DEVTYPE_1STPERSON) || kind == DI8DEVTYPE_SUPPLEMENTAL;
}

// Object type flags; bits 8 to 23 hold the instance number of the object within its kind.
constexpr uint32_t DIDFT_RELAXIS = 0x01, DIDFT_ABSAXIS = 0x02, DIDFT_AXIS = 0x03, DIDFT_PSHBUTTON = 0x04,
                   DIDFT_TGLBUTTON = 0x08, DIDFT_BUTTON = 0x0C, DIDFT_POV = 0x10, DIDFT_NODATA = 0x80;
constexpr uint32_t DidftInstance(uint32_t n) { return (n & 0xFFFF) << 8; }

// A hat's value in hundredths of degrees clockwise from up, or this when centred.
constexpr uint32_t kPovCentered = 0xFFFFFFFF;

// What an object measures (DirectInput's object type GUIDs).
enum class ObjectGuid { Unknown, XAxis, YAxis, ZAxis, RxAxis, RyAxis, RzAxis, Slider, Button, Key, Pov };

struct DeviceInstance {
    uint32_t id = 0;  // stands for the instance GUID; unique while the system lives
    uint32_t type = 0;
    std::string name;
};

struct DeviceObject {
    std::string name;
    ObjectGuid guid = ObjectGuid::Unknown;
    uint32_t type = 0;    // DIDFT_* with the instance number
    uint32_t offset = 0;  // byte offset in the device's native state; keyboard: the scan code
};

// One object of a data format: where the object named by its type flags goes in the state.
struct ObjectFormat {
    uint32_t offset = 0;
    uint32_t type = 0;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Every object in enumeration order; objects without data carry DIDFT_NODATA.
    virtual std::vector<DeviceObject> EnumObjects() = 0;
    // Range of the absolute axis with these type flags; DIERR_UNSUPPORTED for anything else.
    virtual HRESULT GetRange(uint32_t type, int32_t& minimum, int32_t& maximum) = 0;
    // Fixes the layout of GetDeviceState: buttons one byte (bit 7 = down), axes and hats four
    // bytes (axes in the device's own mode: absolute position or motion since the last
    // reading). DIERR_INVALIDPARAM when an object is unknown or does not fit in dataSize.
    virtual HRESULT SetDataFormat(const std::vector<ObjectFormat>& objects, uint32_t dataSize) = 0;
    // DI_NOEFFECT when already acquired; the headless devices always succeed.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // DIERR_NOTACQUIRED unless acquired.
    virtual HRESULT Poll() = 0;
    // Fills exactly size bytes; DIERR_NOTACQUIRED unless acquired, DIERR_INVALIDPARAM when size
    // is not the data format's.
    virtual HRESULT GetDeviceState(uint32_t size, void* data) = 0;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;
    // Attached devices: keyboard, mouse, then joysticks in the order the system numbers them.
    virtual HRESULT EnumDevices(std::vector<DeviceInstance>& devices) = 0;
    // A new device object for an instance of EnumDevices, owned by the caller; null when gone.
    virtual InputDevice* CreateDevice(uint32_t instanceId) = 0;
};

// The input system of the backend in use for the game window; null when it cannot start.
InputSystem* CreateInputSystem(HWND window);

}  // namespace plat
