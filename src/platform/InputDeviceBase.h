// What both input backends' devices share: the object list, the data format, acquiring and
// laying the values out in the caller's buffer. A backend only says which objects it has and
// what they read now. Used only inside the platform layer.
#pragma once

#include <vector>

#include "platform/InputDevices.h"

namespace plat {

class InputDeviceBase : public InputDevice {
public:
    std::vector<DeviceObject> EnumObjects() override;
    HRESULT GetRange(uint32_t type, int32_t& minimum, int32_t& maximum) override;
    HRESULT SetDataFormat(const std::vector<ObjectFormat>& objects, uint32_t dataSize) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT Poll() override;
    HRESULT GetDeviceState(uint32_t size, void* data) override;

protected:
    // The layouts both backends share, in enumeration order. Mouse: X, Y, wheel, buttons.
    // Joystick: axes (X, Y, Z, Rx, Ry, Rz, then sliders), buttons, hats.
    void AddKeyboardObjects();
    void AddMouseObjects(int buttons);
    void AddJoystickObjects(int axes, int buttons, int hats);

    // Absolute axes take the range of DirectInput's default.
    static constexpr int32_t kAxisMinimum = 0, kAxisMaximum = 65535;

    void AddObject(const std::string& name, ObjectGuid guid, uint32_t type, uint32_t offset);
    // One value per object in the order added: buttons 0x80 when down, absolute axes their
    // position, relative axes the motion since the previous call, hats hundredths of degrees.
    virtual void ReadValues(std::vector<uint32_t>& values) = 0;
    // Per object in the order added, how often a button has gone down so far (a running
    // count; other objects and backends that do not count leave 0). A button that went down
    // since the previous reading reads as down once, even when it is up again by now, so a
    // press and its release between two readings are not lost.
    virtual void ReadPresses(std::vector<uint32_t>& presses) {}
    // Called on acquiring: motion that happened while not acquired is dropped here.
    virtual void OnAcquire() {}

private:
    std::vector<DeviceObject> objects;
    std::vector<int> formatObject;       // object index per format entry
    std::vector<uint32_t> formatOffset;  // offset per format entry
    uint32_t formatSize = 0;
    bool hasFormat = false;
    bool acquired = false;
    std::vector<uint32_t> values;
    std::vector<uint32_t> presses;      // ReadPresses of this reading
    std::vector<uint32_t> seenPresses;  // ReadPresses of the previous reading (or of acquiring)
};

}  // namespace plat
