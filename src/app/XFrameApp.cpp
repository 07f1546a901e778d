#include "app/XFrameApp.h"

#include <cctype>

#include "app/CConsoleCanvas.h"
#include "app/FixedStepClock.h"
#include "events/CEventQueue.h"
#include "graphics/CDirectXPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "graphics/CPalette.h"
#include "graphics/CScreenshot.h"
#include "graphics/CWinGPage.h"
#include "input/KeyCodes.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "text/Stream.h"

namespace {

// Key codes of the global keys.

// Each screenshot overwrites the one before (the PNG beside it does not).
constexpr const char* kScreenshotFile = "shot.igf";

// Window style bits the full-screen mode takes away: popup, caption and system menu.
constexpr uint32_t kStyleWithoutFrame = 0x7F37FFFF;
// Styles of the windowed mode put back over it.
constexpr uint32_t kStyleFramed = 0x80CA0000;
constexpr uint32_t kStylePopupMinimise = 0x80020000;
// Thick frame and maximise box of a resizable windowed frame.
constexpr uint32_t kStyleResizableFrame = 0x00050000;

// Full-screen size used when "fs_resx" reads -1.
constexpr int kDefaultFullscreenWidth = 640;
constexpr int kDefaultFullscreenHeight = 480;

}  // namespace

// ---- Construction and destruction --------------------------------------------------------

XFrameApp::XFrameApp() {
    // HandleCommand compares token types with this number to recognise the word.
    imagesCommand = RegisterCommand("images");
    CEventQueue& queue = GetGlobalQueue();
    changeStateId = queue.RegisterEvent("App.ChangeState");
    pushStateId = queue.RegisterEvent("App.PushState");
    popStateId = queue.RegisterEvent("App.PopState");
    shutDownId = queue.RegisterEvent("App.ShutDown");
    queue.AddListener(static_cast<IEventListener*>(this));
}

XFrameApp::~XFrameApp() {
    CEventQueue& queue = GetGlobalQueue();
    for (int32_t id : {changeStateId, pushStateId, popStateId, shutDownId}) queue.UnregisterEvent(id);
    queue.RemoveListener(static_cast<IEventListener*>(this));
    // What a Run that never finished (or never ran) left open.
    delete consoleFont;
    consoleFont = nullptr;
    DestroyPages();
    delete palette;
    palette = nullptr;
}

// Only forgets the pages and the palette; they must have been freed before, or they are lost.
void XFrameApp::ResetDefaults() {
    XBaseApp::ResetDefaults();
    windowedPage = nullptr;
    fullscreenPage = nullptr;
    palette = nullptr;
}

// An ordinary quit comes through here several times: from QuitSequence, from WM_NCDESTROY and at
// the end of Run. Setting each pointer to null after its delete is what allows that.
void XFrameApp::CloseDisplay() {
    delete consoleFont;
    consoleFont = nullptr;
    DestroyPages();
    delete palette;
    palette = nullptr;
    XBaseApp::CloseDisplay();
}

// ---- Events ------------------------------------------------------------------------------

void XFrameApp::OnEvent(const Event& event) {
    // A state pointer in p1 wins over a name in the text.
    if (event.id == changeStateId) {
        // A request with neither a state nor a name would ask for no state at all: ignored.
        if (event.p1 != 0)
            ChangeState(reinterpret_cast<CGameState*>(event.p1));
        else if (!event.text.empty())
            ChangeStateByName(event.text);
    } else if (event.id == pushStateId) {
        if (event.p1 != 0)
            PushState(reinterpret_cast<CGameState*>(event.p1));
        else if (!event.text.empty())
            PushStateByName(event.text);
    } else if (event.id == popStateId) {
        PopState();
    } else if (event.id == shutDownId) {
        RequestQuit();
    }
}

// ---- Main loop ---------------------------------------------------------------------------

int XFrameApp::Run() {
    if (!StartRun()) return 0;
    // The blocking loop on the desktop; the browser calls the pass once per frame instead and
    // the stop when it ends (then Run has long returned).
    plat::RunLoop([this] { return RunPass(true); }, [this] { StopRun(); });
    return exitCode;
}

bool XFrameApp::StartRun() {
    CloseDisplay();
    exitCode = 0;
    MessageHub::AddListener(static_cast<QueuedMessageListener*>(this));
    if (!Init()) {
        CloseDisplay();
        return false;
    }
    return true;
}

bool XFrameApp::RunPass(bool wait) {
    plat::MSG message;
    // Inactive, the loop waits for messages and neither steps nor draws.
    while (active == 0 || plat::PeekMessage(message, false)) {
        if (!wait && active == 0 && !plat::PeekMessage(message, false)) return true;
        if (plat::GetMessage(message) == 0) {
            exitCode = int(message.wParam);
            return false;
        }
        // No dialog windows exist in this framework, so no message is a dialog's.
        plat::TranslateMessage(message);
        plat::DispatchMessage(message);
    }
    IdlePass();
    return true;
}

int XFrameApp::StopRun() {
    CloseDisplay();
    Exit();
    return exitCode;
}

void XFrameApp::IdlePass() {
    // However the pass ends, the input learns that it did: a tap held down for this pass is
    // let go from the next on.
    struct PassEnd {
        CDXInput& input;
        ~PassEnd() { input.EndPass(); }
    } passEnd{input};
    CheckGlobalKeys();
    if (displayFlags & kDisplayPaused) {
        ProcessInboxes();
        input.Update();
        // A quit waits until the console is closed again.
        if (quitRequested) return;
    } else {
        RunFixedSteps();
        if (quitRequested) {
            QuitSequence();
            return;
        }
    }
    DrawFrame();
    Present();
}

void XFrameApp::ScheduleScreenshot() {
    // An installed game cannot write its own folder: the shot then goes to the user's data
    // folder, named after the application.
    std::string program;
    // The cast matters because tolower is undefined for negative char values. "Velkor" becomes
    // "velkor".
    for (char c : AppName()) program += char(std::tolower(static_cast<unsigned char>(c)));
    std::string error;
    screenshotName = WritablePath(program, kScreenshotFile, error);
    if (screenshotName.empty()) {
        LogError("XFrameApp: no folder to save the screenshot in: %s", error.c_str());
        Print("Screenshot not saved: %s", error.c_str());
        return;
    }
    // DrawFrame takes the picture after Render and before the console is drawn, so the overlay is
    // not in it.
    screenshotPending = true;
}

void XFrameApp::CheckGlobalKeys() {
    // Every press since the last pass counts, also one that was over before this pass (a
    // tap shorter than a step): the steps read the devices many times between two passes.
    const uint64_t since = globalKeysSeen;
    globalKeysSeen = input.LastPressSerial();
    auto pressed = [&](int code) { return input.KeyPressedSince(code, since); };
    // Escape inside the console closes it; the console keeps that press, like every other.
    if (pressed(kKeyF11) || (IsConsoleOpen() && pressed(kKeyEscape))) ToggleConsole();
    if (pressed(kKeyF3)) ScheduleScreenshot();
    bool alt = input.AltPressed() || pressed(kKeyLeftAlt) || pressed(kKeyRightAlt);
    if (alt && (pressed(kKeyEnter) || pressed(kKeyPadEnter))) ToggleFullscreen();
}

bool XFrameApp::RunFixedSteps() {
    FixedStepResult result = RunDueSteps(updateClock, settings, [this] {
        FixedStep();
        return quitRequested;
    });
    // Each pass posts at least its WM_PAINT to the inboxes; a pass without a step (the clock
    // standing still, "maxupdates" 0) empties them itself, or they would grow without bound.
    if (result.steps == 0) ProcessInboxes();
    return result.stopped;
}

void XFrameApp::FixedStep() {
    // The order lets FixedUpdate see this step's messages, state changes and input; moved later,
    // they would take effect one step late.
    ProcessInboxes();
    GetGlobalQueue().ProcessEvents();
    input.Update();
    FixedUpdate();
}

void XFrameApp::DrawFrame() {
    float elapsed = float(AppTimer() - double(lastFrameTime));
    if (fullscreen != 0 && fullscreenPage && !fullscreenPage->GFXBegin()) return;
    CGfxPage* page = GetPage();
    if (!page || active == 0) return;
    lastFrameTime = float(AppTimer());
    Update(elapsed);
    Render(GetPage());
    if (screenshotPending) {
        screenshotPending = false;
        SaveScreenshot(screenshotName);
    }
    if (displayFlags & kDisplayConsoleOpen) {
        CConsoleCanvas canvas(GetPage(), ConsoleFont());
        DrawConsole(canvas, settings.GetInt("resy"), plat::GetTickCount());
    }
}

void XFrameApp::Present() {
    if (fullscreen != 0) {
        if (fullscreenPage) {
            fullscreenPage->Unlock();
            fullscreenPage->GFXUpdate();
        }
        return;
    }
    plat::HWND target = GetWindow();
    // Windowed, this only marks the client area as out of date; WM_PAINT then shows the page.
    if (plat::IsWindow(target)) plat::InvalidateRect(target, nullptr, false);
}

void XFrameApp::QuitSequence() {
    // CloseDisplay keeps the window handle, so WM_CLOSE can still be posted. Its default handling
    // destroys the window, WM_DESTROY posts the quit message, and Run's loop ends.
    CloseDisplay();
    plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
}

// ---- Pages and display modes -------------------------------------------------------------

CGfxPage* XFrameApp::GetPage() {
    if (fullscreen) return fullscreenPage;
    return windowedPage;
}

void XFrameApp::HandPaletteToPages() {
    if (!palette) return;
    if (windowedPage) windowedPage->SetPalette(*palette);
    if (fullscreenPage) fullscreenPage->SetPalette(*palette);
}

void XFrameApp::SetPalette(CPalette* newPalette) {
    // Takes ownership of the new palette. Passing the current one again must not delete it, hence
    // the comparison.
    if (palette != newPalette) delete palette;
    palette = newPalette;
    HandPaletteToPages();
}

void XFrameApp::DestroyPages() {
    delete windowedPage;
    windowedPage = nullptr;
    delete fullscreenPage;
    fullscreenPage = nullptr;
}

CImageFont* XFrameApp::ConsoleFont() {
    // The font is built on first use, once a page exists, and kept until CloseDisplay; before that
    // the result is null.
    if (!consoleFont && (windowedPage || fullscreenPage)) {
        // On palette pages the glyphs take the page palette's entries.
        CGfxPage* page = GetPage();
        // The cast gives both branches one type, which the conditional needs for two different
        // page classes.
        if (!page) page = windowedPage ? static_cast<CGfxPage*>(windowedPage) : fullscreenPage;
        CPalette pagePalette;
        page->GetPalette(pagePalette);
        consoleFont = CImageFont::CreateDefaultFont(pageDepth, &pagePalette);
    }
    return consoleFont;
}

bool XFrameApp::CreateDisplay(int width, int height, int depth, uint32_t flags) {
    DestroyPages();
    // Kept apart from pageDepth, which CreatePage may change when it falls back, so each new page
    // starts from the depth asked for.
    requestedDepth = uint8_t(depth);
    if (!XBaseApp::CreateDisplay(width, height, depth, flags)) return false;
    if (!CreatePage()) {
        plat::CloseWindow(window);
        // This sends WM_DESTROY and WM_NCDESTROY through WindowProc, so Exit and CloseDisplay have
        // run before the false is returned.
        plat::DestroyWindow(window);
        window = 0;
        return false;
    }
    return true;
}

bool XFrameApp::CreatePage() {
    pageDepth = requestedDepth;
    if (fullscreen) {
        if (settings.GetInt("fs_resx") == -1) {
            settings.SetInt("fs_resx", kDefaultFullscreenWidth);
            settings.SetInt("fs_resy", kDefaultFullscreenHeight);
        }
        plat::SetWindowStyle(window, plat::GetWindowStyle(window) & kStyleWithoutFrame);
        int width = settings.GetInt("fs_resx"), height = settings.GetInt("fs_resy");
        fullscreenPage = new CDirectXPage;
        bool created = fullscreenPage->Create(window, width, height, pageDepth);
        if (!created && (pageDepth == 24 || pageDepth == 32)) {
            pageDepth = uint8_t(56 - pageDepth);  // the other of 24 and 32
            created = fullscreenPage->Create(window, width, height, pageDepth);
        }
        if (created) {
            settings.SetInt("windowed_resx", settings.GetInt("resx"));
            settings.SetInt("windowed_resy", settings.GetInt("resy"));
            settings.SetInt("resx", width);
            settings.SetInt("resy", height);
            return true;
        }
        // No full screen to be had: windowed instead. The failed page stays until DestroyPages.
        // A display that started in full screen holds the outer frame size as its windowed
        // size; the page must have the size asked for, which "resx" and "resy" still hold.
        pageDepth = requestedDepth;
        fullscreen = 0;
        settings.SetInt("windowed_resx", settings.GetInt("resx"));
        settings.SetInt("windowed_resy", settings.GetInt("resy"));
    }
    settings.SetInt("resx", settings.GetInt("windowed_resx"));
    settings.SetInt("resy", settings.GetInt("windowed_resy"));
    windowedPage = new CWinGPage;
    bool created = windowedPage->Create(window, settings.GetInt("resx"), settings.GetInt("resy"), pageDepth);
    uint32_t style = (displayFlags & kDisplayFramed) ? kStyleFramed : kStylePopupMinimise;
    // A window that started in full screen never had the thick frame its windowed placement
    // was sized for; without it the client would come out larger than asked and fixed in size.
    if (displayFlags & (kDisplayResizable | kDisplayScaled)) style |= kStyleResizableFrame;
    plat::SetWindowStyle(window, plat::GetWindowStyle(window) | style);
    plat::SetWindowPos(window, 0, 0, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_FRAMECHANGED);
    return created;
}

bool XFrameApp::ToggleFullscreen() {
    DestroyPages();
    fullscreen = fullscreen ? 0 : 1;
    if (fullscreen) {
        windowPlacement.length = 44;
        // Read before CreatePage alters the window. After a start in full screen, the placement
        // prepared by CreateDisplay is used instead.
        plat::GetWindowPlacement(window, windowPlacement);
    }
    bool result = CreatePage();
    HandPaletteToPages();
    // Also reached when full screen failed and CreatePage cleared the flag; the placement saved
    // just above is then restored.
    if (!fullscreen) plat::SetWindowPlacement(window, windowPlacement);
    CGfxPage* page = GetPage();
    // Sent last, so listeners find the new page and its palette in place.
    SendAppMessage(kAppMessageText, MSG_DISPLAY_CHANGED, page ? page->GetDepth() : 0, 0, 0, 0);
    return result;
}

plat::LRESULT XFrameApp::WindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
    case plat::WM_SIZE:
        if (!fullscreen && (displayFlags & kDisplayResizable)) {
            DestroyPages();
            int width = plat::LowWord(uint64_t(lParam)), height = plat::HighWord(uint64_t(lParam));
            settings.SetInt("resx", width);
            settings.SetInt("windowed_resx", width);
            settings.SetInt("resy", height);
            settings.SetInt("windowed_resy", height);
            CreatePage();
            HandPaletteToPages();
            SendAppMessage(kAppMessageText, MSG_DISPLAY_CHANGED, 0, 0, 0, 0);
        }
        break;
    case plat::WM_PAINT:
        if (!fullscreen) {
            if (windowedPage) windowedPage->Present();
            return 0;
        }
        break;
    case plat::WM_CLOSE: DestroyPages(); break;
    default: break;
    }
    return XBaseApp::WindowProc(hwnd, message, wParam, lParam);
}

// ---- Screenshots and console -------------------------------------------------------------

bool XFrameApp::SaveScreenshot(const std::string& path) {
    CGfxPage* page = GetPage();
    if (!page) return false;
    // Beside "shot.igf", a PNG a player can open, under a name no later shot takes over.
    std::string program;
    for (char c : AppName()) program += char(std::tolower(static_cast<unsigned char>(c)));
    CScreenshot shot(path, program);
    bool both = shot.Save(*page, CScreenshot::Now());
    if (shot.IgfSaved()) plat::OfferFileToUser(path.c_str());
    if (!shot.PngPath().empty()) plat::OfferFileToUser(shot.PngPath().c_str());
    if (both) {
        LogInfo("XFrameApp: screenshot saved to %s and %s", path.c_str(), shot.PngPath().c_str());
        Print("Screenshot saved to %s and %s", path.c_str(), shot.PngPath().c_str());
    } else if (shot.IgfSaved() || !shot.PngPath().empty()) {
        const std::string& saved = shot.IgfSaved() ? path : shot.PngPath();
        LogWarning("XFrameApp: screenshot saved to %s only: %s", saved.c_str(), shot.Error().c_str());
        Print("Screenshot saved to %s only: %s", saved.c_str(), shot.Error().c_str());
    } else {
        LogError("XFrameApp: screenshot not saved: %s", shot.Error().c_str());
        Print("Screenshot not saved: %s", shot.Error().c_str());
    }
    return shot.IgfSaved();
}

void XFrameApp::HandleCommand(const TokenList& tokens, const std::string& line) {
    if (tokens.empty()) return;
    // Tested before the line goes to the base class, which would give only its general answer to
    // "info".
    if (tokens[0].type == infoCommand && tokens.size() > 1 && tokens[1].type == imagesCommand) {
        CGfxPage* page = GetPage();
        Print("Page Depth %d", page ? page->GetDepth() : 0);
        return;
    }
    if (tokens[0].type == imagesCommand) {
        for (const auto& [name, image] : images) {
            // A name without an image is listed as NULL and still counts in the total below.
            if (image)
                Print("%s = %d (%dx%dx%d)", name.c_str(), int(reinterpret_cast<intptr_t>(image)), image->GetWidth(),
                      image->GetHeight(), image->GetDepth());
            else
                Print("%s = NULL", name.c_str());
        }
        Print("%d images loaded", int(images.size()));
        return;
    }
    XBaseApp::HandleCommand(tokens, line);
}
