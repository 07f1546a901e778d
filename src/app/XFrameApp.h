// The framework's application object, second half: the main loop with its fixed steps, the
// game-state machine and its four application events, and the drawing pages of the two
// display modes. The game derives from this class and supplies Init, Exit, Update, Render
// and FixedUpdate.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/CStateMachine.h"
#include "app/XBaseApp.h"
#include "events/Event.h"

class CDirectXPage;
class CGfxPage;
class CImage;
class CImageFont;
class CPalette;
class CWinGPage;

class XFrameApp : public XBaseApp, public IEventListener, public CStateMachine {
public:
    // Registers the console command "images", the four application events (after the five of
    // the state machine) and listens to the global queue.
    XFrameApp();
    ~XFrameApp() override;

    // Forgets the page and palette pointers as well.
    void ResetDefaults() override;
    // Deletes the console font, the pages and the palette, then closes as XBaseApp does.
    void CloseDisplay() override;
    // The main loop; the WM_QUIT exit code, or 0 when Init fails. StartRun, RunPass until it
    // returns false, then StopRun.
    int Run() override;
    // Init after closing what a previous run left; false when Init fails (the display closed).
    bool StartRun();
    // The messages waiting (waiting for one while inactive when wait is set), then one idle
    // pass; false once WM_QUIT came (its code is ExitCode()).
    bool RunPass(bool wait);
    // Closes the display and calls Exit; the WM_QUIT exit code.
    int StopRun();
    int ExitCode() const { return exitCode; }
    // Windowed <-> full screen; the result of creating the new page.
    bool ToggleFullscreen() override;
    // Window, sound, input (XBaseApp) and the first page at depth.
    bool CreateDisplay(int width, int height, int depth, uint32_t flags) override;
    plat::LRESULT WindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) override;
    // "images" and "info images"; everything else as XBaseApp.
    void HandleCommand(const TokenList& tokens, const std::string& line) override;

    // Seconds since the last frame.
    virtual void Update(float elapsed) = 0;
    virtual void Render(CGfxPage* page) = 0;
    // Once per fixed step, after events and input.
    virtual void FixedUpdate() = 0;
    // The page of the mode in use, null when there is none.
    virtual CGfxPage* GetPage();
    // Takes over the palette (the previous one is deleted) and hands it to both pages.
    virtual void SetPalette(CPalette* newPalette);

    // "App.ChangeState", "App.PushState", "App.PopState", "App.ShutDown".
    void OnEvent(const Event& event) override;

    // The page of the current mode at the requested depth; false when it cannot be had.
    bool CreatePage();
    // Releases and deletes both pages.
    void DestroyPages();
    // Grabs the page into an image and saves it with the page's palette as an .igf file, and
    // as a new PNG beside it (see CScreenshot); says on the console and in the log where, or
    // why not. True when the .igf file was written.
    bool SaveScreenshot(const std::string& path);

    // Runs the fixed steps that are due (see FixedStepClock.h); true when a step asked to quit.
    bool RunFixedSteps();
    // One fixed step: inboxes, events, input, FixedUpdate.
    void FixedStep();

    CWinGPage* WindowedPage() const { return windowedPage; }
    CDirectXPage* FullscreenPage() const { return fullscreenPage; }
    CPalette* Palette() const { return palette; }
    // The console's font, made when first asked for once a page exists (the console's first
    // drawing), so the typeface libraries are loaded only then. Kept across display switches.
    CImageFont* ConsoleFont();
    int PageDepth() const { return pageDepth; }
    bool ScreenshotPending() const { return screenshotPending; }
    const std::string& ScreenshotName() const { return screenshotName; }

protected:
    // One pass of the loop without a window message: keys, steps, frame, present.
    void IdlePass();
    void CheckGlobalKeys();
    // F3: picks where "shot.igf" can be written and marks the shot for the next frame.
    void ScheduleScreenshot();
    void DrawFrame();
    void Present();
    // CloseDisplay and a WM_CLOSE to the window; the loop then ends through WM_QUIT.
    void QuitSequence();
    void HandPaletteToPages();

    std::map<std::string, CImage*> images;  // listed by the console command "images"
    int exitCode = 0;                       // wParam of WM_QUIT
    uint8_t pageDepth = 0;
    uint8_t requestedDepth = 0;
    int32_t imagesCommand = 0;
    std::string screenshotName;
    bool screenshotPending = false;
    uint64_t globalKeysSeen = 0;  // the input's LastPressSerial when the global keys were checked last
    int32_t changeStateId = 0;
    int32_t pushStateId = 0;
    int32_t popStateId = 0;
    int32_t shutDownId = 0;
    CWinGPage* windowedPage = nullptr;       // owned
    CDirectXPage* fullscreenPage = nullptr;  // owned
    CPalette* palette = nullptr;             // owned
    CImageFont* consoleFont = nullptr;       // owned
};
