// The headless backend's entry points, as headless/HeadlessBackend.cpp puts them into its
// driver table (platform/Backend.h). Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"

namespace plat {

class WindowBackend;
WindowBackend& HeadlessWindowBackend();
InputSystem* CreateHeadlessInputSystem(HWND window);

namespace headless {

bool PresentToWindowInMemory(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenFullscreenInMemory(HWND window, int width, int height, int depth);
AudioResult CreateHeadlessAudioDevice(std::unique_ptr<AudioDevice>& device);

// The virtual clock: it starts at 0 and moves only when told.
uint32_t VirtualTickCount();
// Microseconds since the virtual start; the performance counter of the headless backend.
int64_t VirtualMicroseconds();

}  // namespace headless
}  // namespace plat
