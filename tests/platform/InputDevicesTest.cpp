// Which DirectInput device types the input reads as joysticks: every kind of game controller,
// and nothing that is not one.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/InputDevices.h"

using namespace plat;

namespace {

struct DeviceTypeCase {
    const char* kind;
    uint32_t type;  // as DIDEVICEINSTANCE's dwDevType: sub-type in the second byte
    bool gameController;
};

const DeviceTypeCase kDeviceTypes[] = {
    {"device", 0x11, false},
    {"mouse", DI8DEVTYPE_MOUSE, false},
    {"keyboard", DI8DEVTYPE_KEYBOARD, false},
    {"joystick", DI8DEVTYPE_JOYSTICK, true},
    {"gamepad", DI8DEVTYPE_GAMEPAD, true},
    {"wheel", DI8DEVTYPE_DRIVING, true},
    {"wheel with pedals, HID", DI8DEVTYPE_DRIVING | 0x0300 | 0x10000, true},
    {"flight stick", DI8DEVTYPE_FLIGHT, true},
    {"first-person controller", DI8DEVTYPE_1STPERSON, true},
    {"device control", DI8DEVTYPE_DEVICECTRL, false},
    {"screen pointer", DI8DEVTYPE_SCREENPOINTER, false},
    {"remote", DI8DEVTYPE_REMOTE, false},
    {"supplemental (pedals, throttle)", DI8DEVTYPE_SUPPLEMENTAL, true},
};

TEST(InputDevices, EveryKindOfGameControllerIsAJoystick) {
    for (const DeviceTypeCase& c : kDeviceTypes) EXPECT_EQ(IsGameControllerType(c.type), c.gameController) << c.kind;
}

}  // namespace
