// The framework's application object, first half: settings, console, message hub, window,
// input and sound start-up, tasks and the window procedure. XFrameApp adds the main loop,
// the state machine and the drawing pages; the game derives from XFrameApp. Exactly one
// application exists; the first one constructed is the process-wide instance the window
// procedure forwards to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CVariables.h"
#include "core/ITask.h"
#include "core/Log.h"
#include "events/MessageHub.h"
#include "input/CDXInput.h"
#include "input/InputEvent.h"
#include "platform/WindowSystem.h"
#include "text/CConsole.h"

// Bits of displayFlags. The first four are the CreateDisplay flags.
constexpr uint32_t kDisplayFullscreen = 0x01;  // start in full-screen mode
constexpr uint32_t kDisplayFramed = 0x02;      // caption, system menu and minimise box
constexpr uint32_t kDisplayResizable = 0x20;   // thick frame (with 0x02 also a maximise box)
constexpr uint32_t kDisplayHideCursor = 0x40;  // no pointer over the client area while active
// Thick frame and maximise box like 0x20, but the page keeps its size: the window shows it
// scaled to the client, letterboxed, as full screen does.
constexpr uint32_t kDisplayScaled = 0x80;
constexpr uint32_t kDisplayPaused = 0x08;       // fixed steps and events stop
constexpr uint32_t kDisplayConsoleOpen = 0x10;  // the console overlay is shown

// The largest client a windowed frame starts with, as a multiple of the page's size.
constexpr int kMaxWindowScale = 8;

// Class name of the main window.
constexpr const char* kWindowClassName = "VelkorClass";
// Text of the application messages the framework sends itself.
constexpr const char* kAppMessageText = "velkor";

// Absolute time of the high-resolution clock in seconds. The first call binds the thread to
// the lowest processor of the process (and waits 1 ms for the move).
double AppTimer();

class XBaseApp : public CVariables,
                 public CConsole,
                 public QueuedMessageListener,
                 public MessageHub,
                 public IInputListener {
public:
    XBaseApp();
    ~XBaseApp() override;
    XBaseApp(const XBaseApp&) = delete;
    XBaseApp& operator=(const XBaseApp&) = delete;

    // The game starts here (window, first state); false ends Run at once.
    virtual bool Init() = 0;
    virtual void Exit() = 0;
    virtual void ResetDefaults();
    // Removes the tasks (which releases sound and input) and unregisters the window class.
    // Safe to repeat.
    virtual void CloseDisplay();
    virtual int Run() = 0;
    virtual void RequestQuit() { quitRequested = true; }
    // Opens or closes the console overlay and pauses or resumes with it.
    virtual void ToggleConsole();
    virtual void Pause();
    virtual void Unpause();
    // Nothing to switch without pages; true.
    virtual bool ToggleFullscreen() { return true; }
    virtual plat::HWND GetWindow() const { return window; }
    // Window, sound and input; false when one of them cannot be had.
    virtual bool CreateDisplay(int width, int height, int depth, uint32_t flags);
    virtual plat::LRESULT WindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

    // The application's console commands (XBaseAppCommands.cpp).
    void HandleCommand(const TokenList& tokens, const std::string& line) override;
    // Every input event goes to the hub as MSG_INPUT; false.
    bool OnInputEvent(const InputEvent& event) override;

    // Inserts before the first task of greater priority; false for null.
    bool AddTask(ITask* task);
    // OnRemoved on each task, first to last, deleting the auto-delete ones; empties the list.
    void RemoveAllTasks();
    // Queued for every hub listener's inbox.
    void PostAppMessage(const std::string& text, uint32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                        int32_t p4 = 0);
    // Delivered through the hub at once; true if a listener handled it.
    bool SendAppMessage(const std::string& text, uint32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                        int32_t p4 = 0);
    bool SendAppMessage(uint32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4);

    // Rebuilds commandLine and arguments from the process command line.
    void ParseCommandLine();
    // Some argument is "-name" or "/name".
    bool HasOption(const std::string& name) const;

    // The process-wide application, null when none exists.
    static XBaseApp* Instance();
    // The window procedure of the class "VelkorClass": posts MSG_WINDOW to the hub of the
    // process-wide application, then lets its WindowProc answer.
    static plat::LRESULT GlobalWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

    // Read access for the game, the console commands and tests.
    CVariables& Settings() { return settings; }
    const CVariables& Settings() const { return settings; }
    CDXInput& Input() { return input; }
    CLogger& Logger() { return logger; }
    const std::vector<ITask*>& Tasks() const { return tasks; }
    const std::vector<std::string>& Arguments() const { return arguments; }
    const std::string& CommandLine() const { return commandLine; }
    const std::string& ProgramDirectory() const { return programDirectory; }
    const std::string& AppName() const { return appName; }
    void SetAppName(const std::string& name) { appName = name; }
    void SetIconId(uint32_t id) { iconId = id; }
    // The display to start in, over the -f and -w options and the fullscreen flag (a script
    // names the display mode its run starts in).
    enum class StartDisplay { FromOptions, Window, Fullscreen };
    void SetStartDisplay(StartDisplay mode) { startDisplay = mode; }
    // The windowed client CreateDisplay makes, as a multiple of the page (1 to kMaxWindowScale;
    // others are kept inside that range). The page keeps the size asked for.
    void SetWindowScale(int scale) { windowScale = scale < 1 ? 1 : scale > kMaxWindowScale ? kMaxWindowScale : scale; }
    int WindowScale() const { return windowScale; }
    uint32_t DisplayFlags() const { return displayFlags; }
    bool IsPaused() const { return (displayFlags & kDisplayPaused) != 0; }
    bool IsConsoleOpen() const { return (displayFlags & kDisplayConsoleOpen) != 0; }
    bool QuitRequested() const { return quitRequested; }
    bool IsFullscreen() const { return fullscreen != 0; }
    bool IsActive() const { return active != 0; }
    bool InputReady() const { return inputReady != 0; }
    bool SoundReady() const { return soundReady != 0; }
    float UpdateClock() const { return updateClock; }

protected:
    // "inc" (+1) and "dec" (-1) of a console variable; at the 32-bit limits it stays put and
    // the console says so.
    void Step(const std::string& name, int delta);
    // Outer size of the windowed frame for a client of width × height under the flags.
    static void FramedSize(uint32_t flags, int& width, int& height);

    std::vector<ITask*> tasks;  // by priority; not owned unless autoDelete
    plat::HCURSOR cursor = 0;   // the arrow, loaded when the display is created
    std::string commandLine;
    std::string programDirectory;  // with a trailing separator
    std::string appName = "Velkor";
    bool quitRequested = false;
    CLogger logger;
    CVariables settings;
    plat::WINDOWPLACEMENT windowPlacement;
    plat::HWND window = 0;
    int32_t inputReady = 0;
    int32_t soundReady = 0;
    int32_t fullscreen = 0;
    uint32_t displayFlags = 0;
    uint32_t iconId = 0;
    float lastFrameTime = 0.0f;  // AppTimer at the last frame, seconds
    float updateClock = 0.0f;    // the fixed-step clock, compared with the millisecond tick count
    std::vector<std::string> arguments;
    int32_t active = 0;  // the last WM_ACTIVATE wParam
    int32_t windowScale = 1;
    StartDisplay startDisplay = StartDisplay::FromOptions;
    CDXInput input;
};
