// The Win32 side of our windows, shared by the window backend, the display, DirectInput and
// DirectSound. Include the platform headers before this one: windows.h defines many of the
// names they declare.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/win32/Win32Api.h"

namespace plat::win32 {

struct NativeWindow {
    ::HWND hwnd = nullptr;
    // The picture last presented, kept in a DIB section so that WM_PAINT can show it again.
    HDC memoryDc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    void* dibBits = nullptr;
    int dibDepth = 0, dibWidth = 0, dibHeight = 0;
    // Size of the picture last shown: mouse positions are reported in its pixels.
    int pictureWidth = 0, pictureHeight = 0;
    bool fullscreen = false;  // a full-screen surface covers the display with this window
    LONG_PTR savedStyle = 0;
    // Full screen over a maximised window: how to maximise it again afterwards.
    bool zoomedBeforeFullscreen = false;
    ::WINDOWPLACEMENT placementBeforeFullscreen{};
    DWORD lastPresentMs = 0;  // for pacing: GDI has no vertical sync to wait for
};

NativeWindow* Find(HWND window);
// The native window of one of ours, or null.
::HWND NativeOf(HWND window);
// Puts the window back to the size, place and frame the shared window system holds for it.
void ApplyGeometry(HWND window);
// Shows the window's DIB section in its client area, scaled with the aspect ratio kept.
void Blit(NativeWindow& window, HDC target);

}  // namespace plat::win32
