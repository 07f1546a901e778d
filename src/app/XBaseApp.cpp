#include "app/XBaseApp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "events/CEventQueue.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Module.h"
#include "platform/TextRasterizer.h"
#include "platform/WindowSystem.h"
#include "sound/CSoundSystem.h"
#include "text/Stream.h"

namespace {

XBaseApp* g_instance = nullptr;

// Framework version printed as the console's first line.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 1;

constexpr int kSoundChannels = 16;
// The input's place among the tasks: before the sound system (5000).
constexpr int kInputTaskPriority = 1000;

// Window styles of the windowed frames.
constexpr uint32_t kStyleFramed = 0x80CA0000;           // popup, caption, system menu, minimise box
constexpr uint32_t kStyleFramedResizable = 0x80CF0000;  // the same plus thick frame and maximise box
constexpr uint32_t kStyleResizable = 0x80070000;        // popup, thick frame, minimise and maximise
constexpr uint32_t kStylePopup = 0x80000000;

// The splash: white text on black, centred in the client area, in the desktop's GUI font (a
// regular sans with 13-pixel cells), asked for by the console's family name.
constexpr const char* kSplashText = "loading...";
constexpr const char* kSplashFace = "Arial";
constexpr int kSplashCellHeight = 13;
// One bit a pixel leaves no room for soft edges: coverage 127 stays background, 128 becomes ink.
constexpr uint8_t kSplashInkThreshold = 128;
constexpr uint32_t kSplashPalette[2] = {0x000000, 0xFFFFFF};  // 0 background, 1 ink

// Draws the splash text into a 1-bit picture, centred on both axes as DrawText does with
// DT_SINGLELINE | DT_VCENTER | DT_CENTER; what does not fit is cut off.
void DrawSplashText(std::vector<uint8_t>& bits, const plat::PixelFormat& format) {
    std::unique_ptr<plat::FontFace> face = plat::OpenWindowFontFace(kSplashFace, kSplashCellHeight, false);
    if (!face) return;  // a black splash rather than none
    std::vector<plat::GlyphBitmap> glyphs;
    int textWidth = 0, textHeight = 0;
    // The glyphs are rendered and kept first, because the whole width must be known before the
    // first one can be placed.
    for (const char* p = kSplashText; *p; ++p) {
        plat::GlyphBitmap glyph;
        // A character the face cannot render is left out and takes up no width.
        if (!face->RenderCharacter(static_cast<uint8_t>(*p), glyph)) continue;
        textWidth += glyph.width;
        textHeight = std::max(textHeight, glyph.height);
        glyphs.push_back(std::move(glyph));
    }
    // A text 60 wide in a picture 640 wide starts at 290. A text 100 wide in 80 starts at -10 and
    // loses both ends, which the range checks below cut off.
    int penX = (format.width - textWidth) / 2;
    int top = (format.height - textHeight) / 2;
    for (const plat::GlyphBitmap& glyph : glyphs) {
        for (int y = 0; y < glyph.height; ++y) {
            int row = top + y;
            if (row < 0 || row >= format.height) continue;
            for (int x = 0; x < glyph.width; ++x) {
                int column = penX + x;
                if (column < 0 || column >= format.width) continue;
                // The leftmost pixel of a byte is its highest bit: column 10 lands in byte 1 under
                // the mask 0x80 >> 2 = 0x20.
                if (glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] >= kSplashInkThreshold)
                    bits[size_t(row) * size_t(format.pitch) + size_t(column) / 8] |= uint8_t(0x80 >> (column & 7));
            }
        }
        penX += glyph.width;
    }
}

// Shows the splash in the window until the first frame. One bit a pixel: 24 KB for the
// game's window where 32 bits took 750 KB, whose allocation and copy were a good part of a
// headless start.
void PresentSplash(plat::HWND window) {
    plat::RECT client;
    // A client area without width or height gets no splash, so the buffer size below is never zero
    // or negative.
    if (!plat::GetClientRect(window, client) || client.right <= 0 || client.bottom <= 0) return;
    plat::PixelFormat format;
    format.depth = 1;
    format.width = client.right;
    format.height = client.bottom;
    // A width of 640 gives 671 / 32 = 20 words, 80 bytes; 641 already needs 21 words, 84 bytes.
    format.pitch = (client.right + 31) / 32 * 4;  // whole 32-bit words, as picture rows are
    std::vector<uint8_t> bits(size_t(format.pitch) * size_t(format.height), 0);
    DrawSplashText(bits, format);
    // The remaining 254 entries are zero; a 1-bit picture indexes only the first two.
    uint32_t palette[256] = {kSplashPalette[0], kSplashPalette[1]};
    plat::PresentToWindow(window, bits.data(), format, palette);
}

}  // namespace

// ---- Frame timer -------------------------------------------------------------------------

double AppTimer() {
    static bool started = false;
    static bool hasCounter = false;
    static int64_t frequency = 0;
    if (!started) {
        started = true;
        // Keeps this thread's counter readings on one processor, since the counters of different
        // processors may disagree.
        plat::BindThreadToLowestCpu();
        plat::Sleep(1);  // lets the thread move to that processor
        // The test for a positive frequency protects the division below; without a usable counter
        // the millisecond clock serves instead.
        hasCounter = plat::QueryPerformanceFrequency(frequency) && frequency > 0;
    }
    int64_t count = 0;
    if (hasCounter && plat::QueryPerformanceCounter(count)) return double(count) / double(frequency);
    // Milliseconds become seconds here: 2500 gives 2.5.
    return double(plat::TimeGetTime()) * 0.001;
}

// ---- Construction and destruction --------------------------------------------------------

XBaseApp::XBaseApp() {
    // A second application leaves the first in place, so window messages keep going to the first.
    if (!g_instance) g_instance = this;
    // The queue first: it must outlive the environment at process exit, and function-local
    // objects go in the reverse order of their creation.
    CEventQueue& queue = GetGlobalQueue();
    IEnvironment& environment = GetEnvironment();
    // The destructor unregisters the window class there, so that state must outlive us too.
    plat::PrepareWindowSystem();
    // The cast selects the IService base, whose address may differ from that of the whole object.
    // The destructor removes the services under these same names.
    environment.SetService("GlobalQueue", static_cast<IService*>(&queue));
    environment.SetService("Logger", &logger);
    environment.SetService("Input", static_cast<IService*>(&input));
    // A virtual call in a constructor cannot reach a derived class, so the base version is named
    // outright.
    XBaseApp::ResetDefaults();
    programDirectory = ProgramPath("");
    Print("Velkor V%d.%02d", kVersionMajor, kVersionMinor);
}

XBaseApp::~XBaseApp() {
    IEnvironment& environment = GetEnvironment();
    environment.RemoveService("Input");
    environment.RemoveService("GlobalQueue");
    environment.RemoveService("Logger");
    // After an earlier CloseDisplay the list is already empty and this does nothing.
    RemoveAllTasks();
    inputReady = 0;
    soundReady = 0;
    plat::UnregisterClass(kWindowClassName);
    // Only the registered instance clears the pointer; destroying another application must not cut
    // off the first.
    if (g_instance == this) g_instance = nullptr;
}

XBaseApp* XBaseApp::Instance() { return g_instance; }

// Clears flags and the window handle but releases nothing; what they stood for has to be taken
// down separately.
void XBaseApp::ResetDefaults() {
    active = 0;
    fullscreen = 0;
    inputReady = 0;
    soundReady = 0;
    window = 0;
    displayFlags = 0;
    settings.SetInt("frametime", 50);
    settings.SetInt("maxupdates", 20);
    updateClock = 0.0f;
}

// ---- Tasks, pause and console ------------------------------------------------------------

bool XBaseApp::AddTask(ITask* task) {
    if (!task) return false;
    // OnAdded runs before the insertion, so the task is not yet in the list while it is called.
    task->OnAdded();
    // The strict comparison keeps tasks of equal priority in the order they were added: a new 1000
    // joining 1000 and 5000 goes between them.
    auto later = std::find_if(tasks.begin(), tasks.end(), [&](ITask* t) { return t->priority > task->priority; });
    tasks.insert(later, task);
    return true;
}

void XBaseApp::RemoveAllTasks() {
    // Taken out first: a task's OnRemoved may reach the application again.
    std::vector<ITask*> removed;
    // The swap empties the member list, so a nested RemoveAllTasks finds nothing and cannot
    // disturb the loop or remove a task twice.
    removed.swap(tasks);
    for (ITask* task : removed) {
        task->OnRemoved();
        // The flag is read after OnRemoved, so that call must not delete the task itself.
        if (task->autoDelete) delete task;
    }
}

void XBaseApp::Pause() {
    // The bit is set before the tasks are told, so a task that asks IsPaused already gets the new
    // answer.
    displayFlags |= kDisplayPaused;
    for (ITask* task : tasks) task->Pause();
}

void XBaseApp::Unpause() {
    displayFlags &= ~kDisplayPaused;
    for (ITask* task : tasks) task->Unpause();
}

void XBaseApp::ToggleConsole() {
    displayFlags ^= kDisplayConsoleOpen;
    bool open = (displayFlags & kDisplayConsoleOpen) != 0;
    // What is typed into the console is the console's: no press made while it is open reaches
    // the game's states, then or after it closes.
    input.SetCaptured(open);
    SendAppMessage(MSG_PAUSE_TOGGLED, open ? 1 : 0, 0, 0, 0);
    if (open)
        Pause();
    else
        Unpause();
}

void XBaseApp::CloseDisplay() {
    RemoveAllTasks();
    // With both flags at 0 the next CreateDisplay starts sound and input afresh and adds their
    // tasks again.
    inputReady = 0;
    soundReady = 0;
    plat::UnregisterClass(kWindowClassName);
}

// ---- Messages ----------------------------------------------------------------------------

void XBaseApp::PostAppMessage(const std::string& text, uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    Message message;
    message.text = text;
    message.code = code;
    message.p1 = p1, message.p2 = p2, message.p3 = p3, message.p4 = p4;
    Post(message);
}

bool XBaseApp::SendAppMessage(const std::string& text, uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    Message message;
    message.text = text;
    message.code = code;
    message.p1 = p1, message.p2 = p2, message.p3 = p3, message.p4 = p4;
    return Dispatch(message);
}

bool XBaseApp::SendAppMessage(uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    return SendAppMessage(std::string(), code, p1, p2, p3, p4);
}

bool XBaseApp::OnInputEvent(const InputEvent& event) {
    PostAppMessage(kAppMessageText, MSG_INPUT, event.type, event.a, event.b, 0);
    return false;
}

// ---- Command line ------------------------------------------------------------------------

void XBaseApp::ParseCommandLine() {
    commandLine = plat::CommandLine();
    // The leading :: names the free function; otherwise the member of the same name hides it and
    // the call does not compile.
    arguments = ::ParseCommandLine(commandLine);
}

bool XBaseApp::HasOption(const std::string& name) const { return ::HasOption(arguments, name); }

// ---- Window ------------------------------------------------------------------------------

void XBaseApp::FramedSize(uint32_t flags, int& width, int& height) {
    bool resizable = (flags & (kDisplayResizable | kDisplayScaled)) != 0;
    if (flags & kDisplayFramed) {
        width += 2 * plat::GetSystemMetrics(resizable ? plat::SM_CXFRAME : plat::SM_CXDLGFRAME);
        height += plat::GetSystemMetrics(plat::SM_CYCAPTION) +
                  2 * plat::GetSystemMetrics(resizable ? plat::SM_CYFRAME : plat::SM_CYDLGFRAME);
    } else if (resizable) {
        width += 2 * plat::GetSystemMetrics(plat::SM_CXFRAME);
        height += 2 * plat::GetSystemMetrics(plat::SM_CYFRAME);
    }
}

bool XBaseApp::CreateDisplay(int width, int height, int depth, uint32_t flags) {
    displayFlags = flags;
    active = 0;
    fullscreen = 0;
    window = 0;
    settings.SetInt("resx", width);
    settings.SetInt("resy", height);
    settings.SetInt("windowed_resx", width);
    settings.SetInt("windowed_resy", height);
    settings.SetInt("frametime", 50);

    ParseCommandLine();
    if (HasOption("f") || (flags & kDisplayFullscreen)) fullscreen = 1;
    if (HasOption("w")) fullscreen = 0;
    if (startDisplay != StartDisplay::FromOptions) fullscreen = startDisplay == StartDisplay::Fullscreen;

    settings.SetInt("fs_resx", width);
    settings.SetInt("fs_resy", height);

    // Loaded here rather than at construction: the application object is built before the
    // program has chosen its window system.
    cursor = plat::LoadArrowCursor();
    plat::WNDCLASS windowClass;
    windowClass.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
    windowClass.procedure = &XBaseApp::GlobalWindowProc;
    windowClass.iconResource = int(iconId);
    windowClass.cursor = cursor;
    windowClass.className = kWindowClassName;
    if (!plat::RegisterClass(windowClass)) return false;

    int resx = settings.GetInt("resx"), resy = settings.GetInt("resy");
    if (fullscreen) {
        window = plat::CreateWindow(kWindowClassName, appName, plat::WS_OVERLAPPED, 0, 0, resx, resy, 0);
        int w = resx, h = resy;
        FramedSize(flags, w, h);
        settings.SetInt("windowed_resx", w);
        settings.SetInt("windowed_resy", h);
        // The window the first Alt+Enter comes back to has the scaled client.
        w = resx * windowScale;
        h = resy * windowScale;
        FramedSize(flags, w, h);
        windowPlacement = plat::WINDOWPLACEMENT();
        windowPlacement.length = 44;
        int left = (plat::GetSystemMetrics(plat::SM_CXSCREEN) - w) / 2;
        int top = (plat::GetSystemMetrics(plat::SM_CYSCREEN) - h) / 2;
        windowPlacement.normalPosition = {left, top, left + w, top + h};
        windowPlacement.showCmd = plat::SW_SHOW;
    } else {
        bool framed = (flags & kDisplayFramed) != 0, resizable = (flags & (kDisplayResizable | kDisplayScaled)) != 0;
        uint32_t style =
            framed ? (resizable ? kStyleFramedResizable : kStyleFramed) : (resizable ? kStyleResizable : kStylePopup);
        int w = resx * windowScale, h = resy * windowScale;
        FramedSize(flags, w, h);
        window = plat::CreateWindow(kWindowClassName, appName, style, 0, 0, w, h, 0);
    }
    if (!window) return false;

    if (!soundReady) {
        CSoundSystem& sound = GetSoundSystem();
        if (!sound.Initialize(&GetEnvironment(), window, kSoundChannels)) {
            Print("Sound initialization failed.");
            return false;
        }
        Print(sound.IsAvailable() ? "Sound initialized." : "No sound available.");
        AddTask(sound.Task());
        soundReady = 1;
    }

    plat::ShowWindow(window, plat::SW_SHOW);

    if (!inputReady) {
        if (!input.Initialize(&GetEnvironment(), window)) return false;
        input.Task()->priority = kInputTaskPriority;
        AddTask(input.Task());
        input.AddListener(this);
        inputReady = 1;
    }

    PresentSplash(window);

    plat::UpdateWindow(window);
    lastFrameTime = float(AppTimer());
    return true;
}

plat::LRESULT XBaseApp::GlobalWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    XBaseApp* app = g_instance;
    if (!app) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    app->PostAppMessage(kAppMessageText, MSG_WINDOW, int32_t(message), int32_t(wParam), int32_t(lParam), 0);
    return app->WindowProc(hwnd, message, wParam, lParam);
}

plat::LRESULT XBaseApp::WindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
    case plat::WM_CREATE: {
        plat::RECT client;
        plat::GetClientRect(hwnd, client);
        int x = (plat::GetSystemMetrics(plat::SM_CXSCREEN) - client.right) / 2;
        int y = (plat::GetSystemMetrics(plat::SM_CYSCREEN) - client.bottom) / 2;
        plat::SetWindowPos(hwnd, x, y, 0, 0, plat::SWP_NOSIZE | plat::SWP_FRAMECHANGED);
        break;
    }
    case plat::WM_DESTROY:
        Exit();
        plat::PostQuitMessage(0);
        break;
    case plat::WM_ACTIVATE: active = int32_t(wParam); break;
    case plat::WM_SETCURSOR:
        if (plat::LowWord(uint64_t(lParam)) != plat::HTCLIENT) break;
        plat::SetCursor((displayFlags & kDisplayHideCursor) && active ? 0 : cursor);
        return 1;
    case plat::WM_ERASEBKGND: return 1;
    case plat::WM_NCDESTROY: CloseDisplay(); break;
    case plat::WM_KEYDOWN:
        if (!IsConsoleOpen()) break;
        if (wParam == plat::WPARAM(plat::VK_F3)) {
            RecallLastCommand();
        } else if (wParam == plat::WPARAM(plat::VK_PRIOR) || wParam == plat::WPARAM(plat::VK_NEXT)) {
            int resy = settings.GetInt("resy");
            int page = CConsole::VisibleLines(resy);
            ScrollOutput(wParam == plat::WPARAM(plat::VK_PRIOR) ? page : -page, resy);
        }
        break;
    case plat::WM_CHAR:
        if (IsConsoleOpen()) TypeCharacter(uint32_t(wParam));
        break;
    default: break;
    }
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
}
