// The SDL backend's entry points, as sdl/SdlBackend.cpp puts them into its driver table
// (platform/Backend.h). Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"

namespace plat {

class WindowBackend;
WindowBackend& SdlWindowBackend();
InputSystem* CreateSdlInputSystem(HWND window);

namespace sdl {

bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth);
AudioResult CreateSdlAudioDevice(std::unique_ptr<AudioDevice>& device);

}  // namespace sdl
}  // namespace plat
