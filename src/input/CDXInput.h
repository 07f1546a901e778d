// The concrete input: lists every control of every attached device at start, gives each its
// virtual keys and key codes, and reads the devices every frame.
#pragma once

#include <memory>

#include "input/XBasicInput.h"

class CDXInput : public XBasicInput {
public:
    CDXInput();
    ~CDXInput() override;

    bool Initialize(IEnvironment* environment, plat::HWND window) override;
    bool Release() override;
    // Same behaviour as the base; kept as its own entry point.
    bool LoadVKeyBindings(Stream& stream) override { return XBasicInput::LoadVKeyBindings(stream); }
    // Reads every device and drives the keys; false when not initialized.
    bool Update() override;
    // Acquires the devices when the window becomes active, lets go of them when it goes.
    plat::LRESULT WindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // Adds a control to its device and to the global list; its index in the device, or -1
    // for a device index outside the list.
    int AddDeviceControl(int device, DeviceControl control);

private:
    void EnumerateDevice(const plat::DeviceInstance& instance);
    void EnumerateObject(int device, uint32_t deviceType, const plat::DeviceObject& object);
    void SetDataFormat(InputDevice& device);
    void CreateVirtualKeys();
    // Drives the keys of devices[index] from its state; stops when the keys are made anew.
    void ReadDevice(size_t index, uint32_t generation);
    void AcquireAll(bool acquire);

    std::unique_ptr<plat::InputSystem> system;
    int joystickCount = 0;
};
