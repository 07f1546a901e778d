// The headless desktop: windows live only in memory, the screen and the system settings are
// whatever the test sets, and input arrives through the Inject calls of plat::headless.
#include <map>
#include <set>

#include "platform/Diagnostics.h"
#include "platform/Latin1.h"
#include "platform/WindowBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessControls.h"

namespace plat {
namespace {

// Keeps one process-wide backend object in place of a desktop: its native window calls do nothing,
// and its metrics, keyboard settings and input state are plain fields. The functions in
// plat::headless set those fields, or turn a simulated key, mouse or close action into messages
// posted to a window. Held keys and buttons persist between Inject calls and feed the flags of
// later messages, so a press stays in force until its release or ResetWindowSystem.
constexpr int kDefaultScreenWidth = 1024, kDefaultScreenHeight = 768;
constexpr int kDefaultKeyboardDelay = 1, kDefaultKeyboardSpeed = 31;

// The classic Windows frame sizes, so outer sizes computed by callers come out as on Windows.
const std::map<int, int>& DefaultMetrics() {
    static const std::map<int, int> metrics = {{SM_CXSCREEN, kDefaultScreenWidth},
                                               {SM_CYSCREEN, kDefaultScreenHeight},
                                               {SM_CXDLGFRAME, 3},
                                               {SM_CYDLGFRAME, 3},
                                               {SM_CYCAPTION, 19},
                                               {SM_CXFRAME, 4},
                                               {SM_CYFRAME, 4},
                                               {SM_SWAPBUTTON, 0}};
    return metrics;
}

class HeadlessBackend : public WindowBackend {
public:
    std::map<int, int> metrics = DefaultMetrics();
    int keyboardDelay = kDefaultKeyboardDelay, keyboardSpeed = kDefaultKeyboardSpeed;
    std::set<int> keysDown;  // virtual keys held, for repeats and the MK_ and Alt flags
    WPARAM buttons = 0;      // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
    std::string lastMessageBox;

    bool Start(std::string&) override { return true; }
    bool CreateNative(HWND, const WindowRecord&) override { return true; }
    void DestroyNative(HWND) override {}
    void TitleChanged(HWND, const WindowRecord&) override {}
    void GeometryChanged(HWND, const WindowRecord&) override {}
    void VisibilityChanged(HWND, const WindowRecord&) override {}
    bool ActivatesOnShow() const override { return true; }
    // Input comes only from calls inside the process, so there is no native queue to drain here,
    // nor one to wait on.
    void Pump(int) override {}
    bool CanWait() const override { return false; }
    // An index without an entry reads as 0, and find keeps the query from adding one.
    int SystemMetric(int index) override {
        auto it = metrics.find(index);
        return it == metrics.end() ? 0 : it->second;
    }
    void CursorChanged(HCURSOR) override {}
    int KeyboardDelay() override { return keyboardDelay; }
    int KeyboardSpeed() override { return keyboardSpeed; }
    void ShowMessageBox(HWND, const std::string& text, const std::string& caption) override {
        // Nothing blocks for an answer, and only the latest box is kept: caption "Error" with text
        // "Disk full" is stored as "Error: Disk full".
        lastMessageBox = caption + ": " + text;
        ReportInfo("MessageBox %s", lastMessageBox.c_str());
    }

    // Built afresh from the held state at each call: left button plus Shift gives 0x0001 | 0x0004
    // = 0x0005. Only the generic key codes count, not the left and right variants.
    WPARAM MouseFlags() const {
        WPARAM flags = buttons;
        if (keysDown.count(VK_SHIFT)) flags |= MK_SHIFT;
        if (keysDown.count(VK_CONTROL)) flags |= MK_CONTROL;
        return flags;
    }
};

HeadlessBackend& Headless() {
    static HeadlessBackend backend;
    return backend;
}

// The low word of lParam is the hit-test result, reported as the client area whatever the
// position; the high word is the mouse message about to follow.
bool PostSetCursor(HWND window, uint32_t mouseMessage) {
    return PostMessage(window, WM_SETCURSOR, WPARAM(window), MakeLParam(HTCLIENT, int(mouseMessage)));
}

}  // namespace

WindowBackend& HeadlessWindowBackend() { return Headless(); }

namespace headless {

void ResetWindowSystem() {
    ResetSharedWindowState();
    HeadlessBackend& h = Headless();
    // Every field of HeadlessBackend is restored here; a new one needs its own line, or its value
    // carries over from one test to the next.
    h.metrics = DefaultMetrics();
    h.keyboardDelay = kDefaultKeyboardDelay;
    h.keyboardSpeed = kDefaultKeyboardSpeed;
    h.keysDown.clear();
    h.buttons = 0;
    h.lastMessageBox.clear();
}

// Only later metric queries see the new size; no message is posted about it.
void SetScreenSize(int width, int height) {
    Headless().metrics[SM_CXSCREEN] = width;
    Headless().metrics[SM_CYSCREEN] = height;
}

void SetSystemMetric(int index, int value) { Headless().metrics[index] = value; }

void SetKeyboardSettings(int delay, int speed) {
    Headless().keyboardDelay = delay;
    Headless().keyboardSpeed = speed;
}

bool InjectKey(HWND window, int vk, bool down, bool extended) {
    ws::InputScope scope;
    if (!IsWindow(window)) return false;
    HeadlessBackend& h = Headless();
    // Read before the set changes, so a second press without a release is reported as a repeat.
    bool wasDown = h.keysDown.count(vk) != 0;
    if (down)
        h.keysDown.insert(vk);
    else
        h.keysDown.erase(vk);
    // Alt counts while it is held, and for its own release; F10 is a system key on its own.
    bool alt = h.keysDown.count(VK_MENU) != 0 || vk == VK_MENU;
    bool system = alt || vk == VK_F10;
    uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Differs from alt in one case: on Alt's own release the key has already left the set, so the
    // message is WM_SYSKEYUP with this bit clear. F10 alone is also a system key with the bit
    // clear.
    bool altBit = h.keysDown.count(VK_MENU) != 0;
    return PostMessage(window, message, WPARAM(vk), ws::KeyLParam(0, extended, altBit, down ? wasDown : true, !down));
}

bool InjectText(HWND window, const std::string& utf8) {
    ws::InputScope scope;
    if (!IsWindow(window)) return false;
    // One WM_CHAR for each Latin-1 character, with no key messages around it. The unsigned type
    // keeps 0xE9 at 233 instead of sign-extending it into a huge WPARAM.
    for (unsigned char c : Utf8ToLatin1(utf8)) PostMessage(window, WM_CHAR, WPARAM(c), 1);
    return true;
}

bool InjectMouseMove(HWND window, int x, int y) {
    ws::InputScope scope;
    if (!IsWindow(window)) return false;
    ws::PointerAt(window, POINT{x, y});
    PostSetCursor(window, WM_MOUSEMOVE);
    return PostMessage(window, WM_MOUSEMOVE, Headless().MouseFlags(), MakeLParam(x, y));
}

bool InjectMouseButton(HWND window, int button, bool down, int x, int y) {
    ws::InputScope scope;
    static const WPARAM kBit[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    static const uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    // Checked before the held state changes, so a rejected call leaves no button stuck; the range
    // also guards the three-entry tables.
    if (!IsWindow(window) || button < 0 || button > 2) return false;
    // The state is updated before MouseFlags reads it: a press carries its own button's flag, a
    // release no longer does.
    HeadlessBackend& h = Headless();
    if (down)
        h.buttons |= kBit[button];
    else
        h.buttons &= ~kBit[button];
    uint32_t message = kDown[button] + (down ? 0 : 1);  // each up message follows its down message
    ws::PointerAt(window, POINT{x, y});
    PostSetCursor(window, message);
    return PostMessage(window, message, h.MouseFlags(), MakeLParam(x, y));
}

bool InjectMouseWheel(HWND window, int delta, int x, int y) {
    ws::InputScope scope;
    if (!IsWindow(window)) return false;
    ws::PointerAt(window, POINT{x, y});
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so the client
    // point is converted.
    POINT screen{x, y};
    ClientToScreen(window, screen);
    // The delta fills the high word. Going through 16 bits keeps a negative sign from spilling
    // further: -120 becomes 0xFF88, then 0xFF880000.
    WPARAM wParam = Headless().MouseFlags() | (WPARAM(uint16_t(int16_t(delta))) << 16);
    return PostMessage(window, WM_MOUSEWHEEL, wParam, MakeLParam(screen.x, screen.y));
}

bool InjectActivate(HWND window, bool active) {
    ws::InputScope scope;
    if (!IsWindow(window)) return false;
    if (active)
        ws::Activate(window, true);
    else if (GetActiveWindow() == window)
        ws::Activate(0, true);
    return true;
}

bool InjectClose(HWND window) {
    ws::InputScope scope;
    return PostMessage(window, WM_CLOSE, 0, 0);
}

bool InjectResize(HWND window, int width, int height) {
    // Zero is a valid size; only negative values are refused.
    if (!IsWindow(window) || width < 0 || height < 0) return false;
    ws::NativeResized(window, width, height);
    return true;
}

// Refers to the backend's own string, which the next message box or a reset changes; copy it to
// keep the text.
const std::string& LastMessageBox() { return Headless().lastMessageBox; }

void SetIdleHook(std::function<void()> hook) { ws::SetSharedIdleHook(std::move(hook)); }

}  // namespace headless
}  // namespace plat
