// The Win32 backend's entry points, as win32/Win32Backend.cpp puts them into its driver table
// (platform/Backend.h). Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"

namespace plat {

class WindowBackend;
WindowBackend& Win32WindowBackend();
InputSystem* CreateDirectInputSystem(HWND window);

namespace win32 {

bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth);
// Loads "dsound.dll" at run time and opens the default device; DSERR_NODRIVER when the
// library or a device is missing, so the program runs silent.
AudioResult CreateDirectSoundDevice(std::unique_ptr<AudioDevice>& device);

}  // namespace win32
}  // namespace plat
