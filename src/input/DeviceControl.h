// The input's records of devices and their controls. Every control is kept twice: in its
// device's list (read each frame) and in the input's global list (named, and given keys).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputDevices.h"

// Category bits of a control.
constexpr uint32_t kCategoryKeyboard = 1, kCategoryMouse = 2, kCategoryJoystick1 = 4, kCategoryJoystick2 = 8,
                   kCategoryXAxis = 0x10000, kCategoryYAxis = 0x20000;

// What a control is read as; its type flags decide it once, when it is listed, and the
// key count, the key names and the reading all follow from that one answer.
enum class ControlKind { Other, Button, AbsoluteAxis, RelativeAxis, Hat, Wheel };

struct DeviceControl {
    std::string name;
    uint32_t type = 0;    // DIDFT_* flags; 0 for the two wheel controls
    uint32_t offset = 0;  // byte offset in the device state; keyboard: the scan code
    int32_t device = -1;  // index in the device list; -1 for the wheel controls
    int32_t globalIndex = -1;
    int32_t firstKey = 0;
    int32_t keyCount = 0;  // virtual keys from firstKey on; fixed when the control is listed
    int32_t indexInDevice = -1;
    uint32_t category = 0;
    ControlKind kind = ControlKind::Other;
    int32_t minimum = 0;  // axes: range minimum; relative axes: the value read last
    int32_t maximum = 65535;
};

struct InputDevice {
    std::string name;
    std::unique_ptr<plat::InputDevice> device;
    std::vector<uint8_t> state;  // 4 bytes per control
    std::vector<DeviceControl> controls;
};
