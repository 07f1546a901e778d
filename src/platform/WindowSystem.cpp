// The shared part of the window system: classes, windows, procedures and the message queue.
// The backends only mirror windows on a display and feed input into the queue.
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>

#include "platform/Backend.h"
#include "platform/WindowBackend.h"

namespace plat {
namespace {

// Keeps its own copy of the WNDCLASS, so the caller's struct may go away after RegisterClass.
struct ClassRecord {
    WNDCLASS definition;
};

// Everything the shared part remembers between calls, except the hooks and the input depth, which
// live apart. Both maps are node based, so a WindowRecord pointer from Find stays good while other
// windows come and go, and ends only when its own entry is erased.
struct State {
    std::map<std::string, ClassRecord> classes;  // by lower-case name
    std::map<HWND, WindowRecord> windows;
    std::deque<MSG> queue;
    bool quitPending = false;
    int quitCode = 0;
    // Also spent when CreateNative refuses the window, so gaps in the numbering are normal. Starts
    // at 1 because 0 means no window.
    HWND nextHandle = 1;  // handles are never reused, so a stale one stays invalid
    HWND active = 0;
    HCURSOR cursor = kArrowCursor;
    POINT cursorScreen;
    // Keyed by backend because ActiveBackend decides anew at each call which one is in use;
    // starting one says nothing about another.
    std::map<const WindowBackend*, bool> started;  // per backend
};

// Built on the first call rather than at load time, so code running before main can use it
// whatever the order of static initialisation.
State& S() {
    static State state;
    return state;
}

WindowBackend& Driver() { return ActiveBackend().window(); }

// The map's operator[] adds a false entry for a backend seen for the first time, so an unknown
// backend reads as not started.
bool& Started() { return S().started[&Driver()]; }

// For callers with nobody to report to: the reason text is dropped and only success or failure
// passes on.
bool EnsureStarted() {
    std::string reason;
    return StartWindowSystem(reason);
}

// Lower-cases the name so that "Button" and "BUTTON" are one class. The cast to unsigned char
// matters: std::tolower is undefined for negative char values.
std::string ClassKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

// The first message that can be delivered: posted, then quit, then paint.
bool NextMessage(MSG& message, bool remove) {
    State& s = S();
    if (!s.queue.empty()) {
        message = s.queue.front();
        if (remove) s.queue.pop_front();
        return true;
    }
    // Quit is a flag, not a queue entry, so even messages posted after PostQuitMessage are
    // delivered before WM_QUIT.
    if (s.quitPending) {
        message = MSG{0, WM_QUIT, WPARAM(s.quitCode), 0};
        if (remove) s.quitPending = false;
        return true;
    }
    // The map runs in handle order, so of several windows due for painting the one created first
    // is served first. Each taken paint clears one flag, and the next call moves on to the next
    // window.
    for (auto& [handle, record] : s.windows) {
        // A hidden or minimised window keeps its invalid flag without producing a message; the
        // paint comes once it can be seen again.
        if (record.invalid && record.visible && !record.minimized) {
            message = MSG{handle, WM_PAINT, 0, 0};
            if (remove) record.invalid = false;
            return true;
        }
    }
    return false;
}

// Holds the hook in a function-local static, so it exists whenever it is first asked for; an empty
// function means no hook is set.
std::function<void()>& IdleHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& PassHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void(const MSG&)>& InputHook() {
    static std::function<void(const MSG&)> hook;
    return hook;
}

// Nesting depth of the places where the user's input is posted (backend pumps, Inject calls).
int g_inputDepth = 0;

// Pumps the backend with what it posts marked as the user's input.
void PumpInput(WindowBackend& backend, int waitMs) {
    // The scope closes before the idle hook or any window procedure called from the loop runs, so
    // what those post does not count as user input.
    ws::InputScope scope;
    backend.Pump(waitMs);
}

// Gives the hook its turn only when no posted message and no quit waits; a due paint does not hold
// it back. The running flag stops recursion when the hook itself calls PeekMessage or GetMessage.
void RunIdleHook() {
    static bool running = false;
    State& s = S();
    if (running || !IdleHook() || !s.queue.empty() || s.quitPending) return;
    running = true;
    std::function<void()> hook = IdleHook();  // the hook may replace itself
    hook();
    running = false;
}

// Compares the client area with the values the caller took before its change and sends only what
// differs. Sizes and origin are read before the first send, since the WM_MOVE handler may change
// or destroy the window; SendMessage to a destroyed window just answers 0.
void SendSizeAndMove(HWND window, int oldWidth, int oldHeight, POINT oldOrigin) {
    WindowRecord* record = ws::Find(window);
    if (!record) return;
    int width = record->ClientWidth(), height = record->ClientHeight();
    POINT origin = record->ClientOrigin();
    if (origin.x != oldOrigin.x || origin.y != oldOrigin.y)
        SendMessage(window, WM_MOVE, 0, MakeLParam(origin.x, origin.y));
    if (width != oldWidth || height != oldHeight)
        SendMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
}

}  // namespace

// ---- Services for the backends -------------------------------------------------------------
namespace ws {

// Handle 0 finds nothing, as handles start at 1. Callers that send a message must look the window
// up again afterwards, because the procedure may have destroyed it.
WindowRecord* Find(HWND window) {
    auto it = S().windows.find(window);
    return it == S().windows.end() ? nullptr : &it->second;
}

// A snapshot of the handles, so a caller can destroy windows while walking it; entries may be
// stale by the time they are reached.
std::vector<HWND> AllWindows() {
    std::vector<HWND> handles;
    for (auto& entry : S().windows) handles.push_back(entry.first);
    return handles;
}

RECT FrameOf(uint32_t style) {
    WindowBackend& backend = Driver();
    RECT frame;
    int x = 0, y = 0;
    // WS_CAPTION is made of two bits, so both must be present; a plain non-zero test would take a
    // style with just one of them for a captioned one.
    bool caption = (style & WS_CAPTION) == WS_CAPTION;
    // A sizing border wins over the dialog border when a style has both. With neither a thick
    // frame nor a caption, all four sides stay 0.
    if (style & WS_THICKFRAME) {
        x = backend.SystemMetric(SM_CXFRAME);
        y = backend.SystemMetric(SM_CYFRAME);
    } else if (caption) {
        x = backend.SystemMetric(SM_CXDLGFRAME);
        y = backend.SystemMetric(SM_CYDLGFRAME);
    }
    frame.left = frame.right = x;
    frame.top = frame.bottom = y;
    // Only the top grows. With frame metrics of 4 and a caption metric of 19, the result is left
    // 4, right 4, bottom 4 and top 23.
    if (caption) frame.top += backend.SystemMetric(SM_CYCAPTION);
    return frame;
}

void Activate(HWND window, bool post) {
    State& s = S();
    // Repeating the current activation sends nothing, so a backend may report the same focus more
    // than once.
    if (window == s.active) return;
    HWND previous = s.active;
    // Set before anything is delivered, so a procedure that calls GetActiveWindow during
    // WM_ACTIVATE already sees the new window.
    s.active = window;
    auto deliver = [post](HWND target, WPARAM state, HWND other) {
        if (post)
            PostMessage(target, WM_ACTIVATE, state, LPARAM(other));
        else
            SendMessage(target, WM_ACTIVATE, state, LPARAM(other));
    };
    // The previous window may be gone already, hence the lookup. It hears of its loss before the
    // new one hears of its gain, and each message carries the other window's handle in lParam.
    if (previous && Find(previous)) deliver(previous, WA_INACTIVE, window);
    if (window) deliver(window, WA_ACTIVE, previous);
}

void PointerAt(HWND window, POINT client) {
    WindowRecord* record = Find(window);
    if (!record) return;
    POINT origin = record->ClientOrigin();
    // Stored in screen coordinates at the time of the event; moving the window later does not
    // change it.
    S().cursorScreen = POINT{origin.x + client.x, origin.y + client.y};
}

// The early return also swallows the echo when a display reports back a size that SetWindowPos has
// already recorded. Otherwise the outer rectangle is rebuilt around the client: 640 wide with 4 of
// frame on each side gives an outer width of 648.
void NativeResized(HWND window, int clientWidth, int clientHeight) {
    WindowRecord* record = Find(window);
    if (!record || (record->ClientWidth() == clientWidth && record->ClientHeight() == clientHeight)) return;
    record->outer.right = record->outer.left + clientWidth + record->frame.left + record->frame.right;
    record->outer.bottom = record->outer.top + clientHeight + record->frame.top + record->frame.bottom;
    PostMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(clientWidth, clientHeight));
}

void NativeMoved(HWND window, int clientX, int clientY) {
    WindowRecord* record = Find(window);
    if (!record) return;
    POINT origin = record->ClientOrigin();
    if (origin.x == clientX && origin.y == clientY) return;
    // The display reports the client origin while the record keeps the outer rectangle. Shifting
    // all four edges by the same difference keeps the size and needs no frame arithmetic.
    int dx = clientX - origin.x, dy = clientY - origin.y;
    record->outer.left += dx;
    record->outer.right += dx;
    record->outer.top += dy;
    record->outer.bottom += dy;
    PostMessage(window, WM_MOVE, 0, MakeLParam(clientX, clientY));
}

void NativeMinimized(HWND window, bool minimized) {
    WindowRecord* record = Find(window);
    if (!record || record->minimized == minimized) return;
    record->minimized = minimized;
    // A restored window has to be drawn again, so a paint becomes due without the program asking
    // for it.
    if (!minimized) record->invalid = true;
    // Minimising is told through WM_SIZE with a size of 0 by 0, but the record's outer rectangle
    // is left alone, so restoring can report the real client size.
    PostMessage(window, WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
                minimized ? 0 : MakeLParam(record->ClientWidth(), record->ClientHeight()));
}

// Bit 0 is a repeat count of 1 and bits 16 to 23 hold the scan code, cut to 8 bits. Scan code
// 0x1C, extended, previously down and released, gives 0xC11C0001; the value stays positive because
// LPARAM has 64 bits.
LPARAM KeyLParam(int scanCode, bool extended, bool altDown, bool wasDown, bool releasing) {
    LPARAM lParam = 1 | (LPARAM(scanCode & 0xFF) << 16);
    if (extended) lParam |= kKeyExtendedBit;
    if (altDown) lParam |= kKeyAltBit;
    if (wasDown) lParam |= kKeyPreviousStateBit;
    if (releasing) lParam |= kKeyTransitionBit;
    return lParam;
}

}  // namespace ws

// ---- Start-up ------------------------------------------------------------------------------

void PrepareWindowSystem() { S(); }

bool StartWindowSystem(std::string& reason) {
    if (Started()) return true;
    // A failed start leaves the flag false, so the next call tries again; a success is remembered
    // and Start is not repeated for that backend.
    Started() = Driver().Start(reason);
    return Started();
}

// ---- Classes and windows -------------------------------------------------------------------

bool RegisterClass(const WNDCLASS& windowClass) {
    if (!windowClass.procedure || windowClass.className.empty()) return false;
    std::string key = ClassKey(windowClass.className);
    // Taken names are compared without regard to case, and the existing class stays as it was.
    if (S().classes.count(key)) return false;
    S().classes[key] = ClassRecord{windowClass};
    return true;
}

bool UnregisterClass(const std::string& className) {
    std::string key = ClassKey(className);
    auto it = S().classes.find(key);
    if (it == S().classes.end()) return false;
    // Windows refer to their class by name, and DefWindowProc looks the cursor up through it, so a
    // class stays while any live window carries its name.
    for (auto& entry : S().windows)
        if (ClassKey(entry.second.className) == key) return false;
    S().classes.erase(it);
    return true;
}

HWND CreateWindow(const std::string& className, const std::string& title, uint32_t style, int x, int y, int width,
                  int height, HWND parent) {
    auto cls = S().classes.find(ClassKey(className));
    if (cls == S().classes.end() || !EnsureStarted()) return 0;
    if (parent && !IsWindow(parent)) return 0;
    WindowRecord record;
    // Takes the spelling used at registration, not the caller's, which may differ in case.
    record.className = cls->second.definition.className;
    record.title = title;
    record.style = style;
    // A negative width or height counts as 0, so the right and bottom edges do not fall before the
    // left and top ones.
    record.outer = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    record.frame = ws::FrameOf(style);
    // Copied into the window, so SetWindowProc on one window leaves the class and its other
    // windows alone.
    record.procedure = cls->second.definition.procedure;
    record.parent = parent;
    record.iconResource = cls->second.definition.iconResource;
    HWND handle = S().nextHandle++;
    // Runs before the record enters the map, so a backend must use the record it is handed; Find
    // does not know the handle yet, and a refusal leaves nothing to undo in the map.
    if (!Driver().CreateNative(handle, record)) return 0;
    S().windows[handle] = record;
    // The record has to be in the map by now, because SendMessage finds the procedure through it.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // The WM_CREATE handler may have destroyed the window without answering -1; the caller then
    // gets 0 rather than a dead handle.
    return IsWindow(handle) ? handle : 0;
}

bool DestroyWindow(HWND window) {
    if (!IsWindow(window)) return false;
    // Children go first, as on Windows.
    for (HWND child : ws::AllWindows()) {
        // Looked up again for each handle, as destroying an earlier child may have taken this one
        // with it.
        WindowRecord* record = ws::Find(child);
        if (record && record->parent == window) DestroyWindow(child);
    }
    // Cleared directly rather than through Activate, so no WM_ACTIVATE goes to the window being
    // destroyed.
    if (S().active == window) S().active = 0;
    SendMessage(window, WM_DESTROY, 0, 0);
    if (!IsWindow(window)) return true;  // destroyed again from inside WM_DESTROY
    SendMessage(window, WM_NCDESTROY, 0, 0);
    if (!IsWindow(window)) return true;
    Driver().DestroyNative(window);
    // Erased last, so the window still answers lookups during both messages. Messages left in the
    // queue for it do no work: DispatchMessage finds no procedure and answers 0.
    S().windows.erase(window);
    return true;
}

bool IsWindow(HWND window) { return window != 0 && ws::Find(window) != nullptr; }

HWND GetParent(HWND window) {
    WindowRecord* record = ws::Find(window);
    return record ? record->parent : 0;
}

bool SetWindowText(HWND window, const std::string& title) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    record->title = title;
    Driver().TitleChanged(window, *record);
    return true;
}

std::string GetWindowText(HWND window) {
    WindowRecord* record = ws::Find(window);
    return record ? record->title : std::string();
}

uint32_t GetWindowStyle(HWND window) {
    WindowRecord* record = ws::Find(window);
    return record ? record->style : 0;
}

void SetWindowStyle(HWND window, uint32_t style) {
    WindowRecord* record = ws::Find(window);
    if (record) record->style = style;
}

bool SetWindowPos(HWND window, int x, int y, int width, int height, uint32_t flags) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    int oldWidth = record->ClientWidth(), oldHeight = record->ClientHeight();
    POINT oldOrigin = record->ClientOrigin();
    if (flags & SWP_FRAMECHANGED) record->frame = ws::FrameOf(record->style);
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom move first, because the distance is taken from the old left and top.
        // Moving a window that spans 10 to 110 to x = 30 adds 20, giving 30 to 130.
        record->outer.right += x - record->outer.left;
        record->outer.bottom += y - record->outer.top;
        record->outer.left = x;
        record->outer.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        record->outer.right = record->outer.left + std::max(width, 0);
        record->outer.bottom = record->outer.top + std::max(height, 0);
    }
    // A frame thicker than the window leaves an empty client, never a negative one.
    record->outer.right = std::max(record->outer.right, record->outer.left + record->frame.left + record->frame.right);
    // Comes after the move, size and frame steps so that it holds for any mix of flags. For
    // example, a width of 5 with 4 of frame on each side becomes 8, a client width of 0.
    record->outer.bottom = std::max(record->outer.bottom, record->outer.top + record->frame.top + record->frame.bottom);
    Driver().GeometryChanged(window, *record);
    // Must come last: the procedures run here may destroy the window, after which record is no
    // longer valid.
    SendSizeAndMove(window, oldWidth, oldHeight, oldOrigin);
    return true;
}

bool GetClientRect(HWND window, RECT& rect) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    rect = RECT{0, 0, record->ClientWidth(), record->ClientHeight()};
    return true;
}

bool GetWindowRect(HWND window, RECT& rect) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    rect = record->outer;
    return true;
}

bool ClientToScreen(HWND window, POINT& point) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    POINT origin = record->ClientOrigin();
    point.x += origin.x;
    point.y += origin.y;
    return true;
}

bool ScreenToClient(HWND window, POINT& point) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    POINT origin = record->ClientOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
    return true;
}

bool GetWindowPlacement(HWND window, WINDOWPLACEMENT& placement) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    // The struct's size in bytes: three 4-byte fields, two points of 8 and a rectangle of 16.
    placement.length = 44;
    placement.flags = 0;
    placement.showCmd = record->minimized ? SW_SHOWMINIMIZED : record->visible ? SW_SHOWNORMAL : SW_HIDE;
    placement.minPosition = POINT{-1, -1};
    placement.maxPosition = POINT{-1, -1};
    // The outer rectangle is not changed by minimising, so this is the restored position even
    // while the window is minimised.
    placement.normalPosition = record->outer;
    return true;
}

bool SetWindowPlacement(HWND window, const WINDOWPLACEMENT& placement) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    const RECT& r = placement.normalPosition;
    // Neither SWP_NOMOVE nor SWP_NOSIZE is given, so position and size both apply, and they do so
    // before the window is shown.
    SetWindowPos(window, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    ShowWindow(window, int(placement.showCmd));
    return true;
}

bool ShowWindow(HWND window, int command) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    bool wasVisible = record->visible;
    // Any command other than SW_HIDE shows the window, and any other than SW_SHOWMINIMIZED clears
    // the minimised state, hiding included.
    bool show = command != SW_HIDE;
    bool minimize = command == SW_SHOWMINIMIZED;
    bool changed = record->visible != show || record->minimized != minimize;
    record->visible = show;
    record->minimized = minimize;
    // Showing makes a paint due even when the window was already visible.
    if (show && !minimize) record->invalid = true;
    if (changed) Driver().VisibilityChanged(window, *record);
    if (wasVisible != show) {
        SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (!IsWindow(window)) return wasVisible;
    }
    // Works from the handle and fresh lookups, not from record, since WM_SHOWWINDOW has run by
    // now. Hiding or minimising the active window leaves none active; showing activates only a
    // window without a parent, when none is active and the backend wants it at once.
    if ((!show || minimize) && S().active == window)
        ws::Activate(0, false);
    else if (show && !minimize && !S().active && !GetParent(window) && Driver().ActivatesOnShow())
        ws::Activate(window, false);
    return wasVisible;
}

bool CloseWindow(HWND window) {
    if (!IsWindow(window)) return false;
    ShowWindow(window, SW_SHOWMINIMIZED);
    return true;
}

bool UpdateWindow(HWND window) {
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    if (record->invalid && record->visible && !record->minimized) {
        // Cleared before the send, so an InvalidateRect made while painting stays in force and
        // leads to another WM_PAINT.
        record->invalid = false;
        SendMessage(window, WM_PAINT, 0, 0);
    }
    return true;
}

HWND GetActiveWindow() { return S().active; }

// ---- Window procedures ---------------------------------------------------------------------

WNDPROC GetWindowProc(HWND window) {
    WindowRecord* record = ws::Find(window);
    return record ? record->procedure : nullptr;
}

WNDPROC SetWindowProc(HWND window, WNDPROC procedure) {
    WindowRecord* record = ws::Find(window);
    // A null procedure is refused and the old one stays; the answer is null just as for an unknown
    // window.
    if (!record || !procedure) return nullptr;
    WNDPROC previous = record->procedure;
    record->procedure = procedure;
    return previous;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETCURSOR:
        // Only the client area is handled here; for other hit codes the answer 0 says that no
        // cursor was set. A window that no longer exists gets the arrow.
        if (LowWord(uint64_t(lParam)) == HTCLIENT) {
            WindowRecord* record = ws::Find(window);
            auto cls = record ? S().classes.find(ClassKey(record->className)) : S().classes.end();
            SetCursor(cls != S().classes.end() ? cls->second.definition.cursor : kArrowCursor);
            return 1;
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: ValidateRect(window); return 0;
    default: return 0;
    }
}

// ---- The message queue ---------------------------------------------------------------------

bool PeekMessage(MSG& message, bool remove) {
    PumpInput(Driver(), 0);
    RunIdleHook();
    // With remove false the message stays where it is, and the next call finds it again unless
    // something newly posted ranks before it.
    if (NextMessage(message, remove)) return true;
    if (PassHook()) {
        std::function<void()> hook = PassHook();  // the hook may replace itself
        hook();
    }
    return false;
}

int GetMessage(MSG& message) {
    WindowBackend& backend = Driver();
    PumpInput(backend, 0);
    RunIdleHook();
    // The idle hook had its one turn before this loop and is not called again while waiting. Each
    // round blocks for at most 100 ms in the backend, then looks at the queue, quit flag and
    // paints again.
    while (!NextMessage(message, true)) {
        if (!backend.CanWait()) {
            message = MSG{0, WM_NULL, 0, 0};
            return 1;
        }
        PumpInput(backend, 100);
    }
    return message.message == WM_QUIT ? 0 : 1;
}

bool TranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    int character = 0;
    switch (int(message.wParam)) {
    case VK_BACK: character = 8; break;
    case VK_TAB: character = 9; break;
    case VK_RETURN: character = 13; break;
    case VK_ESCAPE: character = 27; break;
    default: return false;
    }
    // Put at the front so the character comes before anything already queued, such as the key-up
    // of the same key. It bypasses PostMessage, which is why the input hook does not see it.
    S().queue.push_front(MSG{message.hwnd, WM_CHAR, WPARAM(character), message.lParam & ~kKeyTransitionBit});
    return true;
}

LRESULT DispatchMessage(const MSG& message) {
    WNDPROC procedure = GetWindowProc(message.hwnd);
    if (!procedure) return 0;
    return procedure(message.hwnd, message.message, message.wParam, message.lParam);
}

bool PostMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Window 0 is accepted and makes a message for no window; a stale handle is refused.
    if (window != 0 && !IsWindow(window)) return false;
    S().queue.push_back(MSG{window, message, wParam, lParam});
    // Called after queuing, so the hook sees the message as stored, and only while an InputScope
    // is alive.
    if (g_inputDepth > 0 && InputHook()) InputHook()(S().queue.back());
    return true;
}

LRESULT SendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Reads the procedure at the moment of the call, so a replacement made by SetWindowProc takes
    // effect from the next message.
    WNDPROC procedure = GetWindowProc(window);
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
    // Calling again before WM_QUIT is taken yields still a single WM_QUIT, with the latest exit
    // code.
    S().quitPending = true;
    S().quitCode = exitCode;
}

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
    if (window == 0) {
        for (auto& entry : S().windows) entry.second.invalid = true;
        return true;
    }
    WindowRecord* record = ws::Find(window);
    if (!record) return false;
    // A flag, not a queued message, so many invalidations before the next paint result in one
    // WM_PAINT.
    record->invalid = true;
    return true;
}

void ValidateRect(HWND window) {
    WindowRecord* record = ws::Find(window);
    if (record) record->invalid = false;
}

// ---- Cursor, metrics, keyboard settings, message boxes -------------------------------------

HCURSOR LoadArrowCursor() { return kArrowCursor; }

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = S().cursor;
    S().cursor = cursor;
    // The backend is told only of real changes, so setting the same cursor at each mouse move
    // costs it nothing.
    if (cursor != previous) Driver().CursorChanged(cursor);
    return previous;
}

HCURSOR GetCursor() { return S().cursor; }

bool GetCursorPos(POINT& screenPoint) {
    screenPoint = S().cursorScreen;
    return true;
}

int GetSystemMetrics(int index) { return Driver().SystemMetric(index); }

int GetKeyboardDelay() { return Driver().KeyboardDelay(); }

int GetKeyboardSpeed() { return Driver().KeyboardSpeed(); }

int MessageBox(HWND window, const std::string& text, const std::string& caption) {
    Driver().ShowMessageBox(window, text, caption);
    return 1;
}

// ---- Headless controls that belong to the shared part --------------------------------------
namespace headless {

// Drops windows on the backend's side without sending WM_DESTROY or WM_NCDESTROY. The started
// flags and the handle counter survive, so the backend is not started twice and old handles stay
// invalid after a reset.
void ResetSharedWindowState() {
    State& s = S();
    s.classes.clear();
    // Has to run before the map is cleared, since the handles to release come from it.
    for (HWND handle : ws::AllWindows()) Driver().DestroyNative(handle);
    s.windows.clear();
    s.queue.clear();
    s.quitPending = false;
    s.quitCode = 0;
    s.active = 0;
    s.cursor = kArrowCursor;
    s.cursorScreen = POINT{};
    IdleHook() = nullptr;
    PassHook() = nullptr;
    InputHook() = nullptr;
}

}  // namespace headless

void ws::SetSharedIdleHook(std::function<void()> hook) { IdleHook() = std::move(hook); }

void SetPassHook(std::function<void()> hook) { PassHook() = std::move(hook); }
void SetInputHook(std::function<void(const MSG&)> hook) { InputHook() = std::move(hook); }

namespace ws {
// A counter rather than a flag, so when scopes nest, the end of the inner one does not stop the
// outer one from marking input.
InputScope::InputScope() { ++g_inputDepth; }
InputScope::~InputScope() { --g_inputDepth; }
}  // namespace ws

}  // namespace plat
