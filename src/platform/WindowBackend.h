// What the shared window system (WindowSystem.cpp) needs of a backend, and what it offers
// the backends in return. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"

namespace plat {

// One window as the shared part keeps it; the backends mirror it on their display.
struct WindowRecord {
    std::string className;
    std::string title;
    uint32_t style = 0;
    RECT outer;  // screen coordinates, frame included
    RECT frame;  // thickness of the frame on each side (caption included in top)
    WNDPROC procedure = nullptr;
    HWND parent = 0;
    int iconResource = 0;
    bool visible = false;
    bool minimized = false;
    bool invalid = false;  // a WM_PAINT is due

    int ClientWidth() const { return outer.right - outer.left - frame.left - frame.right; }
    int ClientHeight() const { return outer.bottom - outer.top - frame.top - frame.bottom; }
    POINT ClientOrigin() const { return POINT{outer.left + frame.left, outer.top + frame.top}; }
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual bool Start(std::string& reason) = 0;
    // Makes the display's side of a new (hidden) window; false when it cannot.
    virtual bool CreateNative(HWND window, const WindowRecord& record) = 0;
    virtual void DestroyNative(HWND window) = 0;
    virtual void TitleChanged(HWND window, const WindowRecord& record) = 0;
    // Outer rectangle, frame or style changed.
    virtual void GeometryChanged(HWND window, const WindowRecord& record) = 0;
    // Visible or minimised changed.
    virtual void VisibilityChanged(HWND window, const WindowRecord& record) = 0;
    // Whether showing a window makes it the active one at once (else the desktop tells later).
    virtual bool ActivatesOnShow() const = 0;
    // Turns pending display events into messages; waits up to waitMs for one when waitMs > 0
    // and the backend can wait at all.
    virtual void Pump(int waitMs) = 0;
    virtual bool CanWait() const = 0;
    virtual int SystemMetric(int index) = 0;
    virtual void CursorChanged(HCURSOR cursor) = 0;
    virtual int KeyboardDelay() = 0;
    virtual int KeyboardSpeed() = 0;
    virtual void ShowMessageBox(HWND window, const std::string& text, const std::string& caption) = 0;
};

// ---- Services of the shared part for the backends ------------------------------------------
namespace ws {

// The record of a live window, or null. Valid until the window is destroyed.
WindowRecord* Find(HWND window);
std::vector<HWND> AllWindows();
// Frame thickness of a style from the backend's system metrics.
RECT FrameOf(uint32_t style);
// Makes window the active one (0: none of ours). WM_ACTIVATE goes to the window losing and
// the one gaining activation, posted or sent.
void Activate(HWND window, bool post);
// The pointer is at a client point of window (remembered for GetCursorPos).
void PointerAt(HWND window, POINT client);
// The display changed the client size or position on its own; WM_SIZE / WM_MOVE are posted.
void NativeResized(HWND window, int clientWidth, int clientHeight);
void NativeMoved(HWND window, int clientX, int clientY);
void NativeMinimized(HWND window, bool minimized);
// lParam of a key message.
LPARAM KeyLParam(int scanCode, bool extended, bool altDown, bool wasDown, bool releasing);

// While one lives, what is posted is the user's input (the input hook sees it): held around
// the backend's pumps and by the headless Inject calls.
struct InputScope {
    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
};

}  // namespace ws

namespace headless {
// Clears the shared part's windows, classes, queue, activation, cursor and idle hook.
void ResetSharedWindowState();
}  // namespace headless

namespace ws {
// Sets the shared part's idle hook (see headless::SetIdleHook, which forwards here).
void SetSharedIdleHook(std::function<void()> hook);
}  // namespace ws

}  // namespace plat
