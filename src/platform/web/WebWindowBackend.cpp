// The browser's side of the window system: the one game window is the page's canvas. The
// canvas's mouse and key events become the window messages Windows would send (mouse points
// mapped back through the canvas's CSS scale), and feed the input devices. The browser calls
// back between frames, so nothing is pumped: the events post as they come.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/Diagnostics.h"
#include "platform/WindowBackend.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebKeyTable.h"

namespace plat::web {
namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr int kWheelUnitsPerNotch = 120;
// The browser keeps F11 for its own full screen where it cannot be taken; this key opens the
// debug console as well (the README says so).
constexpr const char* kSecondConsoleCode = "Backquote";
constexpr int kF11ScanCode = 0x57;

// Alt+Enter as the player types it (Alt down, Enter down and up, Alt up), for the page's
// "Full screen" button and for the display when the browser leaves full screen on its own.
// It is typed with the right Alt: the player's own left Alt, let go a moment before, would
// still be held by the input (a release is held to the end of the pass that read it), and a
// new press of it then would not count as one.
// clang-format off
EM_JS(void, InstallPressAltEnter, (), {
    Module.velkorPressAltEnter = function() {
        var key = function(type, code, name, altHeld) {
            document.dispatchEvent(new KeyboardEvent(type, {code: code, key: name, altKey: altHeld}));
        };
        key('keydown', 'AltRight', 'Alt', true);
        key('keydown', 'Enter', 'Enter', true);
        key('keyup', 'Enter', 'Enter', true);
        key('keyup', 'AltRight', 'Alt', false);
    };
});
// clang-format on

class WebWindows : public WindowBackend {
public:
    HWND window = 0;
    WPARAM buttons = 0;  // MK_ bits of the buttons held

    bool Start(std::string&) override {
        emscripten_set_mousedown_callback(kCanvas, this, true, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
        emscripten_set_mousemove_callback(kCanvas, this, true, OnMouse);
        emscripten_set_wheel_callback(kCanvas, this, true, OnWheel);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKey);
        InstallPressAltEnter();
        return true;
    }
    bool CreateNative(HWND handle, const WindowRecord&) override {
        if (!window) window = handle;
        return true;
    }
    void DestroyNative(HWND handle) override {
        if (window == handle) window = 0;
    }
    void TitleChanged(HWND, const WindowRecord&) override {}
    void GeometryChanged(HWND, const WindowRecord&) override {}
    void VisibilityChanged(HWND, const WindowRecord&) override {}
    bool ActivatesOnShow() const override { return true; }
    void Pump(int) override {}
    bool CanWait() const override { return false; }
    int SystemMetric(int index) override {
        // No frame around the canvas.
        if (index == SM_CXSCREEN) return kScreenWidth;
        if (index == SM_CYSCREEN) return kScreenHeight;
        return 0;
    }
    void CursorChanged(HCURSOR) override {}
    int KeyboardDelay() override { return 1; }
    int KeyboardSpeed() override { return 31; }
    void ShowMessageBox(HWND, const std::string& text, const std::string& caption) override {
        ReportInfo("MessageBox %s: %s", caption.c_str(), text.c_str());
    }

private:
    // A CSS pixel of the canvas as a pixel of the picture it shows.
    static POINT PicturePoint(const EmscriptenMouseEvent& event) {
        double cssWidth = 0, cssHeight = 0;
        int width = 0, height = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        emscripten_get_canvas_element_size(kCanvas, &width, &height);
        if (cssWidth <= 0 || cssHeight <= 0) return POINT{0, 0};
        int x = int(double(event.targetX) * width / cssWidth), y = int(double(event.targetY) * height / cssHeight);
        return POINT{x < 0 ? 0 : (x >= width ? width - 1 : x), y < 0 ? 0 : (y >= height ? height - 1 : y)};
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
        WebWindows& w = *static_cast<WebWindows*>(self);
        ResumeAudio();
        if (!w.window) return false;
        ws::InputScope scope;
        POINT p = PicturePoint(*event);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            NoteMotion(event->movementX, event->movementY);
            ws::PointerAt(w.window, p);
            PostMessage(w.window, WM_SETCURSOR, WPARAM(w.window), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
            PostMessage(w.window, WM_MOUSEMOVE, w.buttons, MakeLParam(p.x, p.y));
            return false;
        }
        static constexpr WPARAM kBits[3] = {MK_LBUTTON, MK_MBUTTON, MK_RBUTTON};
        static constexpr uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
        static constexpr int kDirectInputButton[3] = {0, 2, 1};
        if (event->button > 2) return false;
        bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        if (!down && !(w.buttons & kBits[event->button])) return false;  // pressed outside the canvas
        NoteButton(kDirectInputButton[event->button], down);
        w.buttons = down ? (w.buttons | kBits[event->button]) : (w.buttons & ~kBits[event->button]);
        uint32_t message = down ? kDown[event->button] : kDown[event->button] + 1;
        ws::PointerAt(w.window, p);
        PostMessage(w.window, WM_SETCURSOR, WPARAM(w.window), MakeLParam(HTCLIENT, int(message)));
        PostMessage(w.window, message, w.buttons, MakeLParam(p.x, p.y));
        return true;
    }

    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* self) {
        WebWindows& w = *static_cast<WebWindows*>(self);
        if (!w.window || event->deltaY == 0) return false;
        int units = event->deltaY < 0 ? kWheelUnitsPerNotch : -kWheelUnitsPerNotch;
        NoteWheel(units);
        ws::InputScope scope;
        PostMessage(w.window, WM_MOUSEWHEEL, w.buttons | (WPARAM(uint16_t(int16_t(units))) << 16), 0);
        return true;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
        WebWindows& w = *static_cast<WebWindows*>(self);
        ResumeAudio();
        const WebKey* key = KeyOfCode(event->code);
        static const WebKey kConsole{kSecondConsoleCode, VK_F11, kF11ScanCode, false};
        if (std::string(event->code) == kSecondConsoleCode) key = &kConsole;
        if (!w.window || !key) return false;
        bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        NoteKey(uint8_t(DirectInputCode(*key)), down);
        bool alt = event->altKey;
        bool system = alt || key->vk == VK_MENU || key->vk == VK_F10;
        uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        ws::InputScope scope;
        PostMessage(w.window, message, WPARAM(key->vk),
                    ws::KeyLParam(key->scanCode, key->extended, alt, down ? event->repeat != 0 : true, !down));
        // Printable keys give their character as Windows's TranslateMessage would.
        if (down && event->key[0] && !event->key[1] && !event->ctrlKey && !alt)
            PostMessage(w.window, WM_CHAR, WPARAM(static_cast<unsigned char>(event->key[0])), 1);
        // Taken from the browser (F3, F11, Tab, Alt+Enter ...) where it lets us; letters
        // stay the browser's so that its own shortcuts keep working.
        return true;
    }
};

}  // namespace

WindowBackend& WebWindowBackend() {
    static WebWindows backend;
    return backend;
}

}  // namespace plat::web
