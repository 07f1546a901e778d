// The Win32 desktop: each of our windows is a real window of its class ("VelkorClass" for
// the game), made with CreateWindowExA. Its native window procedure hands the real Windows
// messages (same ids, wParam and lParam) on to the framework's queue, where the framework's
// own window procedures receive them; mouse positions are turned into the picture's pixels.
#include <algorithm>
#include <map>
#include <set>

#include "platform/Diagnostics.h"
#include "platform/Latin1.h"
#include "platform/PictureFit.h"
#include "platform/RecordFile.h"
#include "platform/WindowBackend.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Windows.h"

#include <mmsystem.h>

namespace plat {
namespace win32 {
namespace {

// Keyed by the framework's handle. Map entries do not move, so a pointer from Find stays good
// until DestroyNative erases that entry.
std::map<HWND, NativeWindow>& Windows() {
    static std::map<HWND, NativeWindow> windows;
    return windows;
}

HWND HandleOf(::HWND native) { return native ? HWND(::GetWindowLongPtrA(native, GWLP_USERDATA)) : 0; }

HCURSOR g_cursor = kArrowCursor;  // the shape asked for last; 0 hides the pointer

// Any cursor other than 0 is shown as the standard arrow.
void ApplyCursor() { ::SetCursor(g_cursor ? ::LoadCursorA(nullptr, IDC_ARROW) : nullptr); }

// The pointer as the picture's pixels: the letterbox scaling undone, kept inside the picture.
POINT PicturePoint(HWND handle, int x, int y) {
    NativeWindow* window = Find(handle);
    WindowRecord* record = ws::Find(handle);
    if (!window || !record) return POINT{x, y};
    ::RECT client;
    ::GetClientRect(window->hwnd, &client);
    int pictureWidth = window->pictureWidth > 0 ? window->pictureWidth : record->ClientWidth();
    int pictureHeight = window->pictureHeight > 0 ? window->pictureHeight : record->ClientHeight();
    if (client.right <= 0 || client.bottom <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return POINT{x, y};
    return OutputToPicture(FitPicture(client.right, client.bottom, pictureWidth, pictureHeight), pictureWidth,
                           pictureHeight, x, y);
}

// Keeps the order Windows itself uses: the pointer position is updated first, then the framework
// gets WM_SETCURSOR, then the mouse message. The native WM_SETCURSOR is answered in NativeProc and
// not passed on, so this one takes its place.
void PostMouse(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // The halves are signed: with the mouse captured, 5 pixels left of the client arrives as
    // 0xFFFB and must become -5, not 65531.
    POINT p = PicturePoint(handle, int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam))));
    ws::PointerAt(handle, p);
    PostMessage(handle, WM_SETCURSOR, WPARAM(handle), MakeLParam(HTCLIENT, int(message)));
    PostMessage(handle, message, wParam, MakeLParam(p.x, p.y));
}

::LRESULT CALLBACK NativeProc(::HWND native, UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    HWND handle = HandleOf(native);
    NativeWindow* window = handle ? Find(handle) : nullptr;
    if (!window) return ::DefWindowProcA(native, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        // The framework decides: its WM_CLOSE destroys the window through the window system.
        PostMessage(handle, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(native, &paint);
        Blit(*window, dc);
        ::EndPaint(native, &paint);
        InvalidateRect(handle, nullptr, false);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_ENDSESSION:
        // The session ends: the program may be ended without another message.
        if (wParam) EndRecordOnSessionEnd();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            ws::Activate(handle, true);
        else if (GetActiveWindow() == handle)
            ws::Activate(0, true);
        return 0;
    case WM_SIZE: {
        WindowRecord* record = ws::Find(handle);
        if (wParam == SIZE_MINIMIZED) {
            ws::NativeMinimized(handle, true);
        } else {
            ws::NativeMinimized(handle, false);
            // Only a frame the user may drag changes the client; other sizes are ours to keep.
            if (!window->fullscreen && record && (record->style & WS_THICKFRAME))
                ws::NativeResized(handle, LOWORD(lParam), HIWORD(lParam));
        }
        InvalidateRect(handle, nullptr, false);
        return 0;
    }
    case WM_MOVE:
        if (!window->fullscreen && !::IsIconic(native))
            ws::NativeMoved(handle, int(int16_t(LOWORD(lParam))), int(int16_t(HIWORD(lParam))));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: PostMessage(handle, message, wParam, lParam); return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        PostMessage(handle, message, wParam, lParam);
        // Alt+F4 still closes; Alt and F10 must not open the system menu, which would take
        // the keyboard from the game.
        if (message == WM_SYSKEYDOWN && wParam == VK_F4) return ::DefWindowProcA(native, message, wParam, lParam);
        return 0;
    case WM_CHAR:
        // Control characters come from the framework's own TranslateMessage.
        if (wParam >= 0x20 && wParam != 0x7F && wParam <= 0xFF) PostMessage(handle, WM_CHAR, wParam, lParam);
        return 0;
    case WM_SYSCHAR: return 0;  // no beep for Alt+key
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ApplyCursor();
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE: PostMouse(handle, message, wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Strokes that leave the window still end with their button-up.
        ::SetCapture(native);
        PostMouse(handle, message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ::ReleaseCapture();
        PostMouse(handle, message, wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: PostMouse(handle, message, wParam, lParam); return 0;
    case WM_MOUSEWHEEL: PostMessage(handle, WM_MOUSEWHEEL, wParam, lParam); return 0;
    default: break;
    }
    return ::DefWindowProcA(native, message, wParam, lParam);
}

// The outer rectangle of a native window whose client sits where the record has it.
::RECT OuterFor(const WindowRecord& record, DWORD style) {
    // A client of 640 by 480 at (100, 100) gives the rectangle 100, 100, 740, 580, which is then
    // grown outwards by the frame of this style. An empty client counts as one pixel each way.
    POINT origin = record.ClientOrigin();
    ::RECT rect{origin.x, origin.y, origin.x + std::max(record.ClientWidth(), 1),
                origin.y + std::max(record.ClientHeight(), 1)};
    ::AdjustWindowRectEx(&rect, style, FALSE, 0);
    return rect;
}

// Visibility and the minimized state are set through ShowWindow in VisibilityChanged, so a window
// is created hidden.
DWORD NativeStyle(uint32_t style) {
    // Our style values are the Windows ones; a popup without frame bits is still a popup.
    return DWORD(style) & ~DWORD(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
}

class Win32Backend : public WindowBackend {
public:
    // Class names already registered. The icon belongs to the class, so it comes from the first
    // record seen with that name.
    std::set<std::string> registered;

    bool Start(std::string& reason) override {
        // Sleep and the tick count to the millisecond, for the presenting pace.
        ::timeBeginPeriod(1);
        return true;
    }

    bool CreateNative(HWND handle, const WindowRecord& record) override {
        HINSTANCE instance = ::GetModuleHandleA(nullptr);
        if (!registered.count(record.className)) {
            WNDCLASSA windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = NativeProc;
            windowClass.hInstance = instance;
            windowClass.hIcon =
                record.iconResource ? ::LoadIconA(instance, MAKEINTRESOURCEA(record.iconResource)) : nullptr;
            if (record.iconResource && !windowClass.hIcon)
                ReportWarning("Window icon: no icon resource %d", record.iconResource);
            windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
            windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
            windowClass.lpszClassName = record.className.c_str();
            if (!::RegisterClassA(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
                ReportError("CreateWindow: RegisterClassA \"%s\" failed (%lu)", record.className.c_str(),
                            ::GetLastError());
                return false;
            }
            registered.insert(record.className);
        }
        DWORD style = NativeStyle(record.style);
        ::RECT outer = OuterFor(record, style);
        ::HWND native =
            ::CreateWindowExA(0, record.className.c_str(), record.title.c_str(), style, outer.left, outer.top,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
        if (!native) {
            ReportError("CreateWindow: CreateWindowExA failed (%lu)", ::GetLastError());
            return false;
        }
        NativeWindow& entry = Windows()[handle];
        entry.hwnd = native;
        ::SetWindowLongPtrA(native, GWLP_USERDATA, LONG_PTR(handle));
        return true;
    }

    void DestroyNative(HWND handle) override {
        auto it = Windows().find(handle);
        if (it == Windows().end()) return;
        // The user data is cleared first, so the messages DestroyWindow sends go to the default
        // handling. The old bitmap is selected back because a bitmap still in a DC cannot be
        // deleted. The map entry goes last, as w refers to it.
        NativeWindow& w = it->second;
        ::SetWindowLongPtrA(w.hwnd, GWLP_USERDATA, 0);
        if (w.memoryDc) {
            ::SelectObject(w.memoryDc, w.oldBitmap);
            ::DeleteDC(w.memoryDc);
        }
        if (w.dib) ::DeleteObject(w.dib);
        ::DestroyWindow(w.hwnd);
        Windows().erase(it);
    }

    void TitleChanged(HWND handle, const WindowRecord& record) override {
        if (NativeWindow* w = Find(handle)) ::SetWindowTextA(w->hwnd, record.title.c_str());
    }

    void GeometryChanged(HWND handle, const WindowRecord& record) override {
        NativeWindow* w = Find(handle);
        // A full-screen window keeps covering the display; the new geometry stays in the record
        // until ApplyGeometry is called.
        if (w && !w->fullscreen) ApplyGeometry(handle);
    }

    void VisibilityChanged(HWND handle, const WindowRecord& record) override {
        NativeWindow* w = Find(handle);
        if (!w) return;
        // Hidden is tested first, so a record that is both hidden and minimized gets no taskbar
        // button.
        if (!record.visible) {
            ::ShowWindow(w->hwnd, SW_HIDE);
        } else if (record.minimized) {
            ::ShowWindow(w->hwnd, SW_MINIMIZE);
        } else {
            ::ShowWindow(w->hwnd, SW_SHOWNORMAL);
            ::SetForegroundWindow(w->hwnd);
        }
    }

    // Activation is reported by WM_ACTIVATE, which NativeProc turns into ws::Activate.
    bool ActivatesOnShow() const override { return false; }
    bool CanWait() const override { return true; }

    // Waits at most waitMs, less when a message arrives, then handles everything queued. With 0 or
    // less it does not wait.
    void Pump(int waitMs) override {
        if (waitMs > 0) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(waitMs), QS_ALLINPUT);
        ::MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }

    int SystemMetric(int index) override { return ::GetSystemMetrics(index); }

    void CursorChanged(HCURSOR cursor) override {
        // Kept as well as applied, because NativeProc sets the shape again at each WM_SETCURSOR
        // over the client area.
        g_cursor = cursor;
        ApplyCursor();
    }

    // Windows gives a step from 0 (shortest) to 3 (longest), not milliseconds. Step 1 is the
    // answer when the setting cannot be read.
    int KeyboardDelay() override {
        int delay = 1;
        if (!::SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) return 1;
        return std::clamp(delay, 0, 3);
    }

    // A step from 0 (slowest) to 31 (fastest), with the fastest as the fallback.
    int KeyboardSpeed() override {
        DWORD speed = 31;
        if (!::SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0)) return 31;
        return std::clamp(int(speed), 0, 31);
    }

    void ShowMessageBox(HWND handle, const std::string& text, const std::string& caption) override {
        ReportInfo("MessageBox %s: %s", caption.c_str(), text.c_str());
        ::MessageBoxA(NativeOf(handle), text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    }
};

Win32Backend& Backend() {
    static Win32Backend backend;
    return backend;
}

}  // namespace

NativeWindow* Find(HWND window) {
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : &it->second;
}

::HWND NativeOf(HWND window) {
    NativeWindow* w = Find(window);
    return w ? w->hwnd : nullptr;
}

void ApplyGeometry(HWND handle) {
    NativeWindow* w = Find(handle);
    WindowRecord* record = ws::Find(handle);
    if (!w || !record) return;
    DWORD style = NativeStyle(record->style);
    if (::IsWindowVisible(w->hwnd)) style |= WS_VISIBLE;
    // A maximised window stays maximised, where the desktop put it: it comes back to its
    // restored size with the restore button.
    bool zoomed = ::IsZoomed(w->hwnd) != 0;
    if (zoomed) style |= WS_MAXIMIZE;
    ::SetWindowLongPtrA(w->hwnd, GWL_STYLE, LONG_PTR(style));
    ::RECT outer = OuterFor(*record, style);
    ::SetWindowPos(w->hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | (zoomed ? SWP_NOMOVE | SWP_NOSIZE : 0));
}

}  // namespace win32

WindowBackend& Win32WindowBackend() { return win32::Backend(); }

}  // namespace plat
