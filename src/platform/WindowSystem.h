// A small window system that speaks the Windows message model: window classes and windows
// with window procedures, a per-thread message queue (Peek/Get/Translate/Dispatch, Post,
// Send), WM_PAINT after InvalidateRect, WM_QUIT from PostQuitMessage, procedure replacement
// for subclassing, cursor, system metrics and message boxes. The SDL backend feeds SDL events
// into the queue as these messages; the headless backend feeds scripted events. Message ids,
// key codes and flags are the Windows values, so the framework's tables stay as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

using HWND = uint32_t;     // 0 = no window
using HCURSOR = uint32_t;  // 0 = no cursor (hidden)
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using WNDPROC = LRESULT (*)(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

struct POINT {
    int32_t x = 0, y = 0;
};
struct RECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};
struct MSG {
    HWND hwnd = 0;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
struct WINDOWPLACEMENT {
    uint32_t length = 44;
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    POINT minPosition, maxPosition;
    RECT normalPosition;  // outer window rectangle in screen coordinates
};
struct WNDCLASS {
    uint32_t style = 0;
    WNDPROC procedure = nullptr;
    int iconResource = 0;  // id of an "ICON" resource (a BMP file), 0 for none
    HCURSOR cursor = 0;
    std::string className;
};

// ---- Message ids -------------------------------------------------------------------------
constexpr uint32_t WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
                   WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_PAINT = 0x000F,
                   WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018,
                   WM_SETCURSOR = 0x0020, WM_COPYDATA = 0x004A, WM_NCDESTROY = 0x0082, WM_KEYDOWN = 0x0100,
                   WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
                   WM_SYSCHAR = 0x0106, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
                   WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
                   WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A,
                   WM_USER = 0x0400;

// WM_ACTIVATE wParam
constexpr WPARAM WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// WM_SETCURSOR hit-test code (low word of lParam)
constexpr int HTCLIENT = 1;
// Mouse message wParam bits
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010,
                 MK_XBUTTON1 = 0x0020, MK_XBUTTON2 = 0x0040;
constexpr int WHEEL_DELTA = 120;

// ---- Window styles and positioning ------------------------------------------------------
constexpr uint32_t WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000,
                   WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002;
constexpr uint32_t SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_FRAMECHANGED = 0x0020;
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOW = 5;

// ---- System metrics ----------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYCAPTION = 4, SM_CXFRAME = 32,
              SM_CYFRAME = 33, SM_SWAPBUTTON = 23;

// ---- Virtual-key codes (wParam of key messages) -------------------------------------------
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
              VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
              VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
              VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
              VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72,
              VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
              VK_F11 = 0x7A, VK_F12 = 0x7B, VK_CLEAR = 0x0C, VK_SNAPSHOT = 0x2C, VK_LWIN = 0x5B, VK_RWIN = 0x5C,
              VK_APPS = 0x5D, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
              VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0,
              VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;
// lParam bit 24 of key messages: the extended-key flag (keypad Enter, right Ctrl/Alt, arrows).
constexpr LPARAM kKeyExtendedBit = LPARAM(1) << 24;
// lParam bit 29 of WM_SYSKEYDOWN: Alt was down.
constexpr LPARAM kKeyAltBit = LPARAM(1) << 29;
// lParam bit 30: the key was already down (set on repeats and on key-up).
constexpr LPARAM kKeyPreviousStateBit = LPARAM(1) << 30;
// lParam bit 31: the key is being released (key-up messages).
constexpr LPARAM kKeyTransitionBit = LPARAM(1) << 31;
// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1;

// Packing helpers of the message model.
constexpr LPARAM MakeLParam(int low, int high) {
    return LPARAM(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
constexpr int LowWord(uint64_t v) { return int(uint16_t(v & 0xFFFF)); }
constexpr int HighWord(uint64_t v) { return int(uint16_t((v >> 16) & 0xFFFF)); }
constexpr int SignedLowWord(uint64_t v) { return int(int16_t(v & 0xFFFF)); }
constexpr int SignedHighWord(uint64_t v) { return int(int16_t((v >> 16) & 0xFFFF)); }

// ---- Start-up ----------------------------------------------------------------------------
// Connects to the display of the selected backend. False with the reason (SDL's own text)
// when there is none, so the program can say so in one line and stop. The headless backend
// always answers true. Window calls made before it start the connection themselves.
bool StartWindowSystem(std::string& reason);
// Brings the process-wide state of classes, windows and the queue into existence without
// starting anything. An object made before main that uses the window system in its destructor
// calls this in its constructor, so the state is destroyed after that object at exit.
void PrepareWindowSystem();

// ---- Classes and windows -----------------------------------------------------------------
// Registers a class by name; false if the name is taken or the procedure is null.
bool RegisterClass(const WNDCLASS& windowClass);
// Removes a class; false if unknown or windows of it still exist.
bool UnregisterClass(const std::string& className);
// Creates a hidden window with an outer size (frame included, from the style); sends
// WM_CREATE before returning. 0 when the class is unknown, the display cannot make a window
// or WM_CREATE answers -1.
HWND CreateWindow(const std::string& className, const std::string& title, uint32_t style, int x, int y, int width,
                  int height, HWND parent);
// Sends WM_DESTROY then WM_NCDESTROY and forgets the window; false if it does not exist.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
HWND GetParent(HWND window);
bool SetWindowText(HWND window, const std::string& title);
std::string GetWindowText(HWND window);
uint32_t GetWindowStyle(HWND window);
// Changes the style; the frame follows after SetWindowPos with SWP_FRAMECHANGED.
void SetWindowStyle(HWND window, uint32_t style);
// Moves and/or sizes the outer window (flags SWP_*); sends WM_SIZE when the client size
// changes and WM_MOVE when the client origin moves.
bool SetWindowPos(HWND window, int x, int y, int width, int height, uint32_t flags);
// Client rectangle: (0, 0, client width, client height).
bool GetClientRect(HWND window, RECT& rect);
// Outer rectangle in screen coordinates.
bool GetWindowRect(HWND window, RECT& rect);
bool ClientToScreen(HWND window, POINT& point);
bool ScreenToClient(HWND window, POINT& point);
bool GetWindowPlacement(HWND window, WINDOWPLACEMENT& placement);
bool SetWindowPlacement(HWND window, const WINDOWPLACEMENT& placement);
// SW_SHOW / SW_SHOWNORMAL show (and restore) the window, SW_HIDE hides it, SW_SHOWMINIMIZED
// minimises it; WM_SHOWWINDOW is sent when visibility changes. The headless backend makes a
// newly shown window active at once (WM_ACTIVATE sent) when none is; the SDL backend
// activates it when the desktop gives it the focus. Answers whether it was visible before.
bool ShowWindow(HWND window, int command);
// Minimises the window (the Windows meaning of CloseWindow).
bool CloseWindow(HWND window);
// Sends WM_PAINT at once when part of the window is invalid.
bool UpdateWindow(HWND window);
// The window that has the keyboard focus of the desktop, 0 if none of ours.
HWND GetActiveWindow();

// ---- Window procedures (subclassing) -----------------------------------------------------
WNDPROC GetWindowProc(HWND window);
// Installs a new procedure; answers the previous one (null if the window does not exist).
WNDPROC SetWindowProc(HWND window, WNDPROC procedure);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Default handling: WM_CLOSE destroys the window; WM_SETCURSOR shows the class cursor;
// WM_ERASEBKGND clears; everything else answers 0.
LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// ---- The message queue -------------------------------------------------------------------
// Order of delivery, as Windows has it: posted messages (input included) first in first out,
// then WM_QUIT once PostQuitMessage was called, then WM_PAINT for a visible, invalid window.
// Taking a WM_PAINT validates the window, so a procedure that does not paint is not asked
// again until the next InvalidateRect.
//
// Looks at the queue without waiting; with remove the message is taken.
bool PeekMessage(MSG& message, bool remove);
// Waits for a message and takes it; answers 0 for WM_QUIT, 1 otherwise.
// The headless backend never waits: when nothing is queued (no posted message, no quit, no
// paint) after the idle hook had its turn, it answers WM_NULL for no window (result 1), so a
// main loop that blocks in GetMessage while inactive keeps turning without a display. WM_QUIT
// comes only after PostQuitMessage; a headless run ends when its script closes the window.
int GetMessage(MSG& message);
// Backends post WM_CHAR for printable characters from text input themselves; this adds the
// control characters Windows makes of key-down messages: Backspace 8, Tab 9, Enter 13
// (keypad Enter too) and Escape 27, as the next message. Answers whether it added one.
bool TranslateMessage(const MSG& message);
// Calls the window's procedure; 0 for a message without a window.
LRESULT DispatchMessage(const MSG& message);
bool PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once and answers its result.
LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT with the exit code.
void PostQuitMessage(int exitCode);
// Marks the client area invalid (the whole of it; rect is accepted for the callers' sake),
// so one WM_PAINT follows when the queue is empty. Window 0 invalidates every window.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
// Takes the pending paint of a window (the Windows BeginPaint/EndPaint pair in one).
void ValidateRect(HWND window);

// Runs the main loop: pass until it returns false, then stop. A backend whose host drives the
// loop itself (the browser, once per frame) returns at once and calls them from there.
void RunLoop(std::function<bool()> pass, std::function<void()> stop);

// ---- Watching the loop and the user, for recordings and scripts ---------------------------
// Called when PeekMessage has looked and found nothing to take: the main loop runs a pass
// (input, fixed steps, a frame) next. Null removes it.
void SetPassHook(std::function<void()> hook);
// Called with each message the user's input posts (the backend's events: keys, characters,
// mouse, focus, the close button; the headless Inject calls), as it is posted. Messages the
// program posts itself, and the characters TranslateMessage adds, are not shown. Null removes it.
void SetInputHook(std::function<void(const MSG&)> hook);

// ---- Cursor, metrics, keyboard settings, message boxes -------------------------------------
constexpr HCURSOR kArrowCursor = 1;
HCURSOR LoadArrowCursor();
// Sets the pointer shape over our windows; 0 hides it. Answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Where the pointer was at the last mouse message, in screen coordinates; ScreenToClient
// gives the client (page) coordinates that message carried.
bool GetCursorPos(POINT& screenPoint);
int GetSystemMetrics(int index);
// Keyboard repeat delay 0..3 (quarter seconds minus one) and speed 0..31, from the desktop
// where it tells them; else 1 and 31.
int GetKeyboardDelay();
int GetKeyboardSpeed();
// Shows a message box (SDL) or logs it (headless); answers 1 (OK).
int MessageBox(HWND window, const std::string& text, const std::string& caption);

}  // namespace plat
