// The browser backend's entry points, as web/WebBackend.cpp puts them into its driver table
// (platform/Backend.h), and what its parts tell one another. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"

namespace plat {

class WindowBackend;

namespace web {

// The selector of the page's canvas (trn6.html) everything is drawn into and read from.
constexpr const char* kCanvas = "#canvas";

WindowBackend& WebWindowBackend();
bool PresentToCanvas(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette);
FullscreenSurface* OpenCanvasFullscreen(HWND window, int width, int height, int depth);
AudioResult CreateWebAudioDevice(std::unique_ptr<AudioDevice>& device);
InputSystem* CreateWebInputSystem(HWND window);
// Offers a file of the in-memory file system as a download.
void OfferDownload(const char* path);
// The first click or key: browsers start sound only then.
void ResumeAudio();

// What the page's events did, for the input devices' next reading.
void NoteKey(uint8_t scanCode, bool down);
void NoteButton(int button, bool down);  // DirectInput's numbering: left, right, middle
void NoteMotion(int dx, int dy);
void NoteWheel(int units);

}  // namespace web
}  // namespace plat
