// The SDL desktop: each window is an SDL window of the client's size; SDL events become the
// Windows messages the framework expects.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/Diagnostics.h"
#include "platform/Latin1.h"
#include "platform/Resources.h"
#include "platform/WindowBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlKeyTable.h"
#include "platform/sdl/SdlWindows.h"

namespace plat {
namespace sdl {
namespace {

// Carries window changes to SDL and SDL's events back to the framework. The shared window code
// calls the backend's overrides, which look up the SDL window in one map keyed by handle; Pump
// takes events from SDL's queue and turns them into posted messages or calls into the shared
// window records. Start has to succeed before a window is made, and DestroyNative ends the life of
// a map entry with its renderer and texture. Find, EnsureRenderer and ApplyGeometry work on the
// same entries from outside the class.
constexpr int kDefaultKeyboardDelay = 1, kDefaultKeyboardSpeed = 31;
constexpr int kWindowsSpeedSteps = 31;
constexpr double kSlowestRepeatsPerSecond = 2.5, kFastestRepeatsPerSecond = 30.0;  // speeds 0 and 31
constexpr int kDelayStepMs = 250;  // delay d waits (d + 1) quarter seconds
constexpr int kMaxIconBytes = 1 << 20;

// Frame sizes of the classic Windows look. The desktop draws its own frame around the client,
// but callers compute outer sizes from these, and the shared part takes them off again.
int FrameMetric(int index) {
    switch (index) {
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CYCAPTION: return 19;
    default: return 0;
    }
}

// A std::map keeps its entries in place while others come and go, so a pointer from Find holds
// until DestroyNative erases that very entry.
std::map<HWND, SdlWindow>& Windows() {
    static std::map<HWND, SdlWindow> windows;
    return windows;
}

// Gives 0 for an event whose window is already destroyed or was not made here; the handlers then
// drop it, except HandleKey, which tries the active window.
HWND HandleOf(uint32_t sdlWindowId) {
    SDL_Window* target = SDL_GetWindowFromID(sdlWindowId);
    if (!target) return 0;
    for (auto& [handle, window] : Windows())
        if (window.window == target) return handle;
    return 0;
}

uint32_t FlagsForStyle(uint32_t style) {
    uint32_t flags = 0;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    // WS_CAPTION consists of two bits, so it is compared as a whole: a style with only WS_BORDER
    // has no caption and becomes borderless, unless it has a sizing frame.
    if ((style & WS_CAPTION) != WS_CAPTION && !(style & WS_THICKFRAME)) flags |= SDL_WINDOW_BORDERLESS;
    return flags;
}

// A missing or unreadable icon only gives a warning; the window is still usable without it.
void SetIcon(SDL_Window* window, int iconResource) {
    if (iconResource == 0) return;
    const ResourceEntry* entry = FindResource("ICON", iconResource);
    if (!entry) {
        ReportWarning("Window icon: no ICON resource %d", iconResource);
        return;
    }
    // This bound also keeps the size within int for the cast below.
    if (entry->size > size_t(kMaxIconBytes)) {
        ReportWarning("Window icon: ICON resource %d is larger than %d bytes; not used", iconResource, kMaxIconBytes);
        return;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(entry->data, int(entry->size));
    // The 1 makes SDL close the stream, also when loading fails. The stream reads the resource
    // memory in place.
    SDL_Surface* icon = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (!icon) {
        ReportWarning("Window icon: ICON resource %d is no readable BMP file: %s", iconResource, SDL_GetError());
        return;
    }
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The pointer as the picture's pixels: the letterbox scaling undone, kept inside the picture.
POINT PicturePoint(HWND handle, int x, int y) {
    SdlWindow* window = Find(handle);
    WindowRecord* record = ws::Find(handle);
    if (!window || !record) return POINT{x, y};
    int width = 0, height = 0;
    SDL_GetWindowSize(window->window, &width, &height);
    // A picture size stored with the window goes first; until there is one, the picture is taken
    // to be as large as the client.
    int pictureWidth = window->pictureWidth > 0 ? window->pictureWidth : record->ClientWidth();
    int pictureHeight = window->pictureHeight > 0 ? window->pictureHeight : record->ClientHeight();
    // An empty window or picture gives no scale to undo, so the point passes through unchanged.
    if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return POINT{x, y};
    return OutputToPicture(FitPicture(width, height, pictureWidth, pictureHeight), pictureWidth, pictureHeight, x, y);
}

bool IsInvisibleDriver(const char* name) {
    // The name may be null: SDL has no current driver while video is not initialised.
    return name && (SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0);
}

class SdlBackend : public WindowBackend {
public:
    WPARAM buttons = 0;  // MK_ bits of the buttons held, as the events told them
    SDL_Cursor* arrow = nullptr;

    bool Start(std::string& reason) override {
        if (!LoadSdl(reason)) return false;
        // The last window closing must not end SDL's event flow: WM_CLOSE handles it.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // SDL reads this hint when a texture is created, so it has to be set before the first one.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // SDL falls back to drawing into memory when it finds no display; a game nobody can
        // see is no use, so those drivers count only when asked for by name.
        const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
        bool named = chosen && *chosen;
        if (!named) {
            // SDL tries a comma-separated list in order: x11, wayland, offscreen and dummy become
            // "x11,wayland".
            std::string drivers;
            for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
                std::string name = SDL_GetVideoDriver(i);
                if (IsInvisibleDriver(name.c_str())) continue;
                drivers += (drivers.empty() ? "" : ",") + name;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason = SDL_GetError();
            return false;
        }
        // Checked again on the driver SDL really chose. Video is shut down before failing, so that
        // a refused start leaves no subsystem running.
        if (!named && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            reason = "no display found (DISPLAY and WAYLAND_DISPLAY lead nowhere)";
            return false;
        }
        // Without this SDL need not send the text events from which Handle makes WM_CHAR.
        SDL_StartTextInput();
        return true;
    }

    bool CreateNative(HWND handle, const WindowRecord& record) override {
        // SDL places and sizes the client area, not the outer frame, hence the client's origin and
        // size. An empty client still gets one pixel each way, and the window stays hidden until
        // VisibilityChanged shows it.
        POINT origin = record.ClientOrigin();
        SDL_Window* window =
            SDL_CreateWindow(ToUtf8(record.title).c_str(), origin.x, origin.y, std::max(record.ClientWidth(), 1),
                             std::max(record.ClientHeight(), 1), SDL_WINDOW_HIDDEN | FlagsForStyle(record.style));
        if (!window) {
            ReportError("CreateWindow: SDL cannot make a window: %s", SDL_GetError());
            return false;
        }
        SetIcon(window, record.iconResource);
        // Entered only once SDL has made the window, so a failure leaves no entry behind. A
        // missing renderer does not fail the creation; EnsureRenderer reports it and can be called
        // again.
        SdlWindow& entry = Windows()[handle];
        entry.window = window;
        // Made now: an OpenGL renderer re-creates the X window, which would forget any
        // position given before.
        EnsureRenderer(entry);
        return true;
    }

    void DestroyNative(HWND handle) override {
        auto it = Windows().find(handle);
        if (it == Windows().end()) return;
        SdlWindow& w = it->second;
        // The order matters: destroying a renderer also frees its textures, and the renderer needs
        // its window.
        if (w.texture) SDL_DestroyTexture(w.texture);
        if (w.renderer) SDL_DestroyRenderer(w.renderer);
        if (w.window) SDL_DestroyWindow(w.window);
        Windows().erase(it);
    }

    void TitleChanged(HWND handle, const WindowRecord& record) override {
        if (SdlWindow* w = Find(handle)) SDL_SetWindowTitle(w->window, ToUtf8(record.title).c_str());
    }

    void GeometryChanged(HWND handle, const WindowRecord& record) override {
        SdlWindow* w = Find(handle);
        if (!w) return;
        uint32_t flags = FlagsForStyle(record.style);
        SDL_SetWindowBordered(w->window, (flags & SDL_WINDOW_BORDERLESS) ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowResizable(w->window, (flags & SDL_WINDOW_RESIZABLE) ? SDL_TRUE : SDL_FALSE);
        // In full screen the frame flags still follow the style, but size and position are left
        // alone.
        if (!w->fullscreen) ApplyGeometry(handle);
    }

    void VisibilityChanged(HWND handle, const WindowRecord& record) override {
        SdlWindow* w = Find(handle);
        if (!w) return;
        if (!record.visible) {
            SDL_HideWindow(w->window);
        } else if (record.minimized) {
            SDL_MinimizeWindow(w->window);
        } else {
            SDL_ShowWindow(w->window);
            SDL_RestoreWindow(w->window);
            // X ignores moves of a window that is not mapped yet: place it again now.
            if (!w->fullscreen) ApplyGeometry(handle);
            // Without a window manager nobody hands out the focus; ask for it.
            SDL_RaiseWindow(w->window);
        }
    }

    // Activation follows SDL's focus events in HandleWindowEvent instead, when the desktop really
    // hands over the focus.
    bool ActivatesOnShow() const override { return false; }
    bool CanWait() const override { return true; }

    void Pump(int waitMs) override {
        SDL_Event event;
        // Waits for the first event only, then the loop empties the queue without waiting. Zero
        // must not wait, and a negative time would make SDL wait without end.
        if (waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs)) Handle(event);
        while (SDL_PollEvent(&event)) Handle(event);
    }

    int SystemMetric(int index) override {
        if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
            SDL_DisplayMode mode;
            // The desktop's mode, not the current one, so a full-screen mode change does not alter
            // the reported screen size. 0 means SDL could not tell.
            if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
            return index == SM_CXSCREEN ? mode.w : mode.h;
        }
        return FrameMetric(index);
    }

    void CursorChanged(HCURSOR cursor) override {
        if (cursor == 0) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        // Every cursor handle other than 0 shows this one arrow, made on first use and kept for
        // later calls.
        if (!arrow) arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        if (arrow) SDL_SetCursor(arrow);
        SDL_ShowCursor(SDL_ENABLE);
    }

    int KeyboardDelay() override {
        unsigned delayMs = 0, intervalMs = 0;
        if (!DesktopRepeat(delayMs, intervalMs)) return kDefaultKeyboardDelay;
        // 660 ms is 2.64 quarter seconds, rounded to 3, which gives setting 2. The result stays
        // within Windows' range of 0 to 3.
        return std::clamp(int(std::lround(double(delayMs) / kDelayStepMs)) - 1, 0, 3);
    }

    int KeyboardSpeed() override {
        unsigned delayMs = 0, intervalMs = 0;
        // An interval of 0 would divide by zero below, so it counts as unknown.
        if (!DesktopRepeat(delayMs, intervalMs) || intervalMs == 0) return kDefaultKeyboardSpeed;
        double perSecond = 1000.0 / intervalMs;
        // Spreads 27.5 repeats per second over 31 steps, about 0.887 each. An interval of 40 ms is
        // 25 per second, 22.5 above the slowest, or 25.4 steps: speed 25.
        double step = (kFastestRepeatsPerSecond - kSlowestRepeatsPerSecond) / kWindowsSpeedSteps;
        return std::clamp(int(std::lround((perSecond - kSlowestRepeatsPerSecond) / step)), 0, kWindowsSpeedSteps);
    }

    void ShowMessageBox(HWND handle, const std::string& text, const std::string& caption) override {
        ReportInfo("MessageBox %s: %s", caption.c_str(), text.c_str());
        SdlWindow* w = Find(handle);
        // Blocks until the user closes the box. If SDL cannot show one, the text goes to stderr so
        // that it is not lost.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, ToUtf8(caption).c_str(), ToUtf8(text).c_str(),
                                     w ? w->window : nullptr) != 0)
            std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
    }

private:
    // The X server's key repeat, read through the X library SDL has loaded already; the
    // program does not link it.
    static bool DesktopRepeat(unsigned& delayMs, unsigned& intervalMs) {
        // Any window will do, since they share SDL's one display connection. Before the first
        // window exists the callers fall back to their defaults.
        SDL_Window* any = nullptr;
        for (auto& entry : Windows()) any = entry.second.window;
        if (!any) return false;
        SDL_SysWMinfo info;
        // SDL refuses the query unless the caller fills in the version it was built with.
        SDL_VERSION(&info.version);
        // The x11 member of the union below is valid only for this subsystem; under Wayland the
        // defaults apply.
        if (!SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        // RTLD_NOLOAD finds the library only if it is already in the process. It still adds a
        // reference, which dlclose gives back without unloading SDL's copy.
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return false;
        using RepeatRate = int (*)(void* display, unsigned deviceSpec, unsigned* delay, unsigned* interval);
        constexpr unsigned kCoreKeyboard = 0x0100;
        auto getRate = reinterpret_cast<RepeatRate>(dlsym(library, "XkbGetAutoRepeatRate"));
        bool ok = getRate && getRate(info.info.x11.display, kCoreKeyboard, &delayMs, &intervalMs);
        dlclose(library);
        return ok;
    }

    WPARAM MouseFlags() const {
        // The buttons are those of the events handled so far; the modifiers are SDL's state at
        // this moment, not stored with the event.
        WPARAM flags = buttons;
        SDL_Keymod mod = SDL_GetModState();
        if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
        if (mod & KMOD_CTRL) flags |= MK_CONTROL;
        return flags;
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            // Ctrl+C or a termination request: close the windows as the close button would.
            for (HWND handle : ws::AllWindows())
                if (!GetParent(handle)) PostMessage(handle, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key); break;
        case SDL_TEXTINPUT: {
            HWND handle = HandleOf(event.text.windowID);
            if (!handle) break;
            // Text arrives after layout and dead keys are applied, so HandleKey posts no
            // characters itself. The two UTF-8 bytes C3 A4 become one WM_CHAR with 228; a signed
            // char would make that negative.
            for (unsigned char c : Utf8ToLatin1(event.text.text)) PostMessage(handle, WM_CHAR, WPARAM(c), 1);
            break;
        }
        case SDL_MOUSEMOTION: {
            HWND handle = HandleOf(event.motion.windowID);
            // Mouse events that SDL makes up from touches are ignored, here as in HandleButton.
            if (!handle || event.motion.which == SDL_TOUCH_MOUSEID) break;
            POINT p = PicturePoint(handle, event.motion.x, event.motion.y);
            ws::PointerAt(handle, p);
            // WM_SETCURSOR goes first, as on Windows, so the window can choose its cursor before
            // it handles the move.
            PostMessage(handle, WM_SETCURSOR, WPARAM(handle), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
            PostMessage(handle, WM_MOUSEMOVE, MouseFlags(), MakeLParam(p.x, p.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleButton(event.button); break;
        case SDL_MOUSEWHEEL: {
            HWND handle = HandleOf(event.wheel.windowID);
            // A purely horizontal turn has y = 0 and gives no message.
            if (!handle || event.wheel.y == 0) break;
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // The delta has to fit the signed high word of wParam: 273 notches give 32760, 274
            // would give 32880 and are cut to 32767. One notch back is -120, stored as FF88 by way
            // of uint16_t, so that its sign does not spill into higher bits.
            int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
            // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, which
            // carry client ones.
            POINT screen;
            GetCursorPos(screen);
            PostMessage(handle, WM_MOUSEWHEEL, MouseFlags() | (WPARAM(uint16_t(int16_t(delta))) << 16),
                        MakeLParam(screen.x, screen.y));
            break;
        }
        default: break;
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& event) {
        HWND handle = HandleOf(event.windowID);
        SdlWindow* w = Find(handle);
        if (!handle || !w) return;
        switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            w->repaint = true;
            InvalidateRect(handle, nullptr, false);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // Moves in full screen are not passed on, so they do not replace the position the
            // window had before.
            if (!w->fullscreen) ws::NativeMoved(handle, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            WindowRecord* record = ws::Find(handle);
            // Only a frame the user may drag changes the client; other sizes are ours to keep.
            if (!w->fullscreen && record && (record->style & WS_THICKFRAME))
                ws::NativeResized(handle, event.data1, event.data2);
            // Needed for a size the record does not take over as well, because the picture has to
            // be fitted into the new output.
            w->repaint = true;
            InvalidateRect(handle, nullptr, false);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: ws::NativeMinimized(handle, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: ws::NativeMinimized(handle, false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: ws::Activate(handle, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // When focus passes between two of the program's windows, the gain may be handled
            // first; the late loss must not deactivate the new window.
            if (GetActiveWindow() == handle) ws::Activate(0, true);
            break;
        // Only asks: the window stays until the program handles the message.
        case SDL_WINDOWEVENT_CLOSE: PostMessage(handle, WM_CLOSE, 0, 0); break;
        default: break;
        }
    }

    void HandleKey(const SDL_KeyboardEvent& event) {
        HWND handle = HandleOf(event.windowID);
        // SDL may report a key without a window; the active window gets it then.
        if (!handle) handle = GetActiveWindow();
        WindowsKey key = TranslateKey(event.keysym.scancode, event.keysym.sym, event.keysym.mod);
        if (!handle || key.vk == 0) return;
        bool down = event.type == SDL_KEYDOWN;
        bool altHeld = (event.keysym.mod & KMOD_ALT) != 0;
        // Windows sends the SYS messages for keys pressed with Alt, and for Alt and F10 on their
        // own. Testing the key itself covers Alt's release, when the modifier bit may already be
        // gone.
        bool system = altHeld || key.vk == VK_MENU || key.vk == VK_F10;
        uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        // The previous-state bit: clear for a first press, set for auto-repeat, and set for every
        // release.
        bool wasDown = down ? event.repeat != 0 : true;
        PostMessage(handle, message, WPARAM(key.vk),
                    ws::KeyLParam(key.scanCode, key.extended, altHeld, wasDown, !down));
    }

    void HandleButton(const SDL_MouseButtonEvent& event) {
        HWND handle = HandleOf(event.windowID);
        if (!handle || event.which == SDL_TOUCH_MOUSEID) return;
        WPARAM bit;
        uint32_t downMessage;
        switch (event.button) {
        case SDL_BUTTON_LEFT:
            bit = MK_LBUTTON;
            downMessage = WM_LBUTTONDOWN;
            break;
        case SDL_BUTTON_RIGHT:
            bit = MK_RBUTTON;
            downMessage = WM_RBUTTONDOWN;
            break;
        case SDL_BUTTON_MIDDLE:
            bit = MK_MBUTTON;
            downMessage = WM_MBUTTONDOWN;
            break;
        // The side buttons give no window message; they also leave the held bits unchanged.
        default: return;
        }
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Updated before MouseFlags is read, so a press message includes its own button and a
        // release message no longer does, as Windows has it.
        if (down)
            buttons |= bit;
        else
            buttons &= ~bit;
        // For these three buttons the up message is the down message plus one: WM_LBUTTONDOWN is
        // 0x0201, WM_LBUTTONUP 0x0202.
        uint32_t message = down ? downMessage : downMessage + 1;
        POINT p = PicturePoint(handle, event.x, event.y);
        ws::PointerAt(handle, p);
        PostMessage(handle, WM_SETCURSOR, WPARAM(handle), MakeLParam(HTCLIENT, int(message)));
        PostMessage(handle, message, MouseFlags(), MakeLParam(p.x, p.y));
    }
};

SdlBackend& Backend() {
    static SdlBackend backend;
    return backend;
}

}  // namespace

SdlWindow* Find(HWND window) {
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : &it->second;
}

// Makes the renderer once and returns the same one afterwards. It falls back from accelerated
// drawing to software; null means both failed, and the window's entry keeps none, so the next call
// tries again.
SDL_Renderer* EnsureRenderer(SdlWindow& window) {
    if (window.renderer) return window.renderer;
    window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!window.renderer) window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
    if (!window.renderer) {
        ReportError("PresentToWindow: SDL cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks the renderer rather than trusting the request: the software fallback did not ask for
    // vsync, and a failed query counts as none.
    window.vsync = SDL_GetRendererInfo(window.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return window.renderer;
}

// Puts the record's client rectangle onto the SDL window. It does not look at the full-screen
// state, so the callers in the backend class test that first. Without an entry or a record it does
// nothing.
void ApplyGeometry(HWND handle) {
    SdlWindow* w = Find(handle);
    WindowRecord* record = ws::Find(handle);
    if (!w || !record) return;
    POINT origin = record->ClientOrigin();
    SDL_SetWindowSize(w->window, std::max(record->ClientWidth(), 1), std::max(record->ClientHeight(), 1));
    SDL_SetWindowPosition(w->window, origin.x, origin.y);
}

}  // namespace sdl

WindowBackend& SdlWindowBackend() { return sdl::Backend(); }

}  // namespace plat
