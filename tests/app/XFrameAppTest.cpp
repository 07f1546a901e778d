#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/RecordingApp.h"
#include "events/CEventQueue.h"
#include "graphics/CDirectXPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "graphics/CPalette.h"
#include "graphics/CWinGPage.h"
#include "input/KeyCodes.h"
#include "support/HubRecorder.h"
#include "support/LogCapture.h"
#include "text/Stream.h"

namespace {

RecordingApp& App() { return *static_cast<RecordingApp*>(XBaseApp::Instance()); }

// The title state of the run test: asks for a change to GSRunB(x=1) in its first step.
struct RunA : CGameState {
    bool asked = false;
    CGameState* Clone() const override { return new RunA; }
    void Enter() override { App().calls.push_back("A.Enter"); }
    void Leave() override { App().calls.push_back("A.Leave"); }
    void Render(CGfxPage*) override {}
    void HandleInput() override {
        if (asked) return;
        asked = true;
        App().calls.push_back("A.HandleInput");
        GetGlobalQueue().SendEvent("App.ChangeState", "GSRunB(x=1)");
    }
};

// Ends the program from its first frame.
struct RunB : CGameState {
    bool asked = false;
    CGameState* Clone() const override { return new RunB; }
    void Enter() override { App().calls.push_back("B.Enter x=" + params["x"]); }
    void Leave() override { App().calls.push_back("B.Leave"); }
    void Render(CGfxPage*) override {}
    void Update(float) override {
        if (asked) return;
        asked = true;
        App().calls.push_back("B.Update");
        GetGlobalQueue().SendEvent("App.ShutDown");
    }
};

class XFrameAppTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHeadlessPlatform(); }
    void TearDown() override { ResetHeadlessPlatform(); }
    static void SetArguments(std::vector<const char*> args) {
        args.insert(args.begin(), "trn6");
        plat::SetProcessArguments(int(args.size()), args.data());
    }
};

// The real loop, headless: the clock moves 2 ms whenever the loop finds no message.
TEST_F(XFrameAppTest, RunChangesStateByEventAndShutsDown) {
    RegisterState(
        "GSRunA", [] { return new RunA; }, true);
    RegisterState(
        "GSRunB", [] { return new RunB; }, true);
    RecordingApp app;
    app.init = [&] {
        if (!app.CreateDisplay(640, 300, 16, kDisplayFramed)) return false;
        app.PushState(CreateState("GSRunA"));
        return true;
    };
    int idle = 0;
    plat::headless::SetIdleHook([&] {
        plat::headless::AdvanceClock(2);
        if (++idle > 10000) plat::PostQuitMessage(99);  // a loop that never ends fails, not hangs
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"Init", "A.Enter", "A.HandleInput", "A.Leave", "B.Enter x=1",
                                                   "Update", "B.Update", "Render", "Exit", "B.Leave", "Exit"}));
    // The first pass ran a full 20 steps; the quit came in the first step of the next one.
    EXPECT_EQ(app.fixedUpdates, 21);
    EXPECT_FALSE(plat::IsWindow(app.window));
    EXPECT_TRUE(app.Tasks().empty());
    EXPECT_EQ(app.GetPage(), nullptr);
}

// Inactive, the loop only pumps messages: no step, no frame. Run answers the WM_QUIT code.
TEST_F(XFrameAppTest, InactiveApplicationNeitherStepsNorDraws) {
    struct WindowSpy : QueuedMessageListener {
        bool OnMessage(const Message&) override { return false; }
    } spy;  // outlives the application
    RecordingApp app;
    app.init = [&] {
        if (!app.CreateDisplay(640, 300, 16, kDisplayFramed)) return false;
        app.AddListener(&spy);
        plat::SendMessage(app.GetWindow(), plat::WM_ACTIVATE, plat::WA_INACTIVE, 0);
        return true;
    };
    int idle = 0;
    plat::headless::SetIdleHook([&] {
        plat::headless::AdvanceClock(2);
        if (++idle == 50) plat::PostQuitMessage(7);
    });
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(app.fixedUpdates, 0);
    EXPECT_EQ(app.frames, 0);
    // Window messages reach the hub as MSG_WINDOW, but inboxes wait for a fixed step.
    ASSERT_FALSE(spy.inbox.empty());
    EXPECT_EQ(spy.inbox.front().text, "velkor");
    bool sawActivate = false;
    for (const Message& m : spy.inbox) sawActivate |= m.p1 == int32_t(plat::WM_ACTIVATE);
    EXPECT_TRUE(sawActivate);
    app.RemoveListener(&spy);
}

// What one fixed step visits, logged in the order it happens: the hub's inboxes, the global
// queue's events, the input's reading and the top state's input step.
struct StepProbe : QueuedMessageListener, IEventListener, IInputListener {
    std::vector<std::string> log;
    int32_t eventId = 0;
    bool OnMessage(const Message& m) override {
        if (m.text == "probe") log.push_back("inbox");
        return false;
    }
    void OnEvent(const Event& e) override {
        if (e.id == eventId) log.push_back("event");
    }
    bool OnInputEvent(const InputEvent& e) override {
        if (e.type == kInputKeyDown && e.a == 25) log.push_back("input");  // P
        return false;
    }
};

// Logs its input step and ends the program there, so exactly one step runs.
struct StepState : CGameState {
    StepProbe* probe = nullptr;
    CGameState* Clone() const override { return new StepState; }
    void Render(CGfxPage*) override {}
    void HandleInput() override {
        probe->log.push_back("HandleInput");
        App().RequestQuit();
    }
};

// One item waits in each place before the first step of the real loop; the step takes them in
// a fixed order, so the state's input step sees this step's events and input.
TEST_F(XFrameAppTest, FixedStepTakesInboxesThenEventsThenInputThenTheStateStep) {
    StepProbe probe;  // outlives the application
    probe.eventId = GetGlobalQueue().RegisterEvent("Test.StepProbe");
    GetGlobalQueue().AddListener(&probe);
    RecordingApp app;
    app.init = [&] {
        if (!app.CreateDisplay(640, 300, 16, kDisplayFramed)) return false;
        app.AddListener(static_cast<QueuedMessageListener*>(&probe));
        app.Input().AddListener(&probe);
        auto* state = new StepState;
        state->probe = &probe;
        app.PushState(state);
        app.Input().Update();  // acquires the devices
        app.Input().Update();  // P seen up first
        plat::headless::PressKey(kKeyP);
        app.PostAppMessage("probe", MSG_NONE);
        GetGlobalQueue().SendEvent("Test.StepProbe");
        return true;
    };
    int idle = 0;
    plat::headless::SetIdleHook([&] {
        plat::headless::AdvanceClock(2);
        if (++idle > 1000) plat::PostQuitMessage(99);  // a loop that never ends fails, not hangs
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"inbox", "event", "input", "HandleInput"}));
    EXPECT_EQ(app.fixedUpdates, 1);
    plat::headless::ReleaseKey(kKeyP);
    GetGlobalQueue().RemoveListener(&probe);
    GetGlobalQueue().UnregisterEvent(probe.eventId);
}

// Posted messages reach every hub listener, the application's own included, in the order
// posted, and leave the inboxes. The paused loop (console open) empties them as well.
TEST_F(XFrameAppTest, LoopEmptiesTheHubsInboxes) {
    const std::vector<uint32_t> codes = {MSG_CONSOLE_COMMAND, MSG_NONE, MSG_DISPLAY_CHANGED};
    auto posted = [](const std::vector<Message>& seen) {
        std::vector<uint32_t> found;
        for (const Message& m : seen)
            if (m.text == "posted") found.push_back(m.code);
        return found;
    };
    auto waiting = [](const std::deque<Message>& inbox) {
        return std::count_if(inbox.begin(), inbox.end(), [](const Message& m) { return m.text == "posted"; });
    };
    for (bool paused : {false, true}) {
        ResetHeadlessPlatform();
        HubRecorder spy;  // outlives the application
        RecordingApp app;
        app.init = [&] {
            if (!app.CreateDisplay(640, 300, 16, kDisplayFramed)) return false;
            app.AddListener(&spy);
            if (paused) app.ToggleConsole();
            for (uint32_t code : codes) app.PostAppMessage("posted", code, int32_t(code & 0xFFF));
            return true;
        };
        int idle = 0;
        plat::headless::SetIdleHook([&] {
            plat::headless::AdvanceClock(2);
            if (++idle == 6) plat::PostQuitMessage(0);
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.IsPaused(), paused);
        EXPECT_EQ(posted(app.messages), codes) << "paused " << paused;
        EXPECT_EQ(posted(spy.seen), codes) << "paused " << paused;
        EXPECT_EQ(waiting(app.inbox), 0) << "paused " << paused;
        EXPECT_EQ(waiting(spy.inbox), 0) << "paused " << paused;
        app.RemoveListener(&spy);
    }
}

// Every pass posts its WM_PAINT to the hub; with the clock standing still, or "maxupdates" 0,
// no step runs to empty the inboxes, yet they stay small.
TEST_F(XFrameAppTest, InboxesStayBoundedWhenNoStepRuns) {
    for (bool noSteps : {false, true}) {
        ResetHeadlessPlatform();
        HubRecorder spy;  // outlives the application
        RecordingApp app;
        app.init = [&] {
            if (!app.CreateDisplay(640, 300, 16, kDisplayFramed)) return false;
            app.AddListener(&spy);
            if (noSteps) app.Settings().SetInt("maxupdates", 0);
            return true;
        };
        int idle = 0;
        size_t largest = 0;
        plat::headless::SetIdleHook([&] {
            largest = std::max({largest, app.inbox.size(), spy.inbox.size()});
            if (noSteps) plat::headless::AdvanceClock(2);
            if (++idle == 3000) plat::PostQuitMessage(0);
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_LT(largest, 16u) << (noSteps ? "maxupdates 0" : "clock standing still");
        EXPECT_GT(spy.seen.size(), 900u) << "the messages were handed on, not dropped";
        app.RemoveListener(&spy);
    }
}

TEST_F(XFrameAppTest, FailedInitEndsRunAtOnce) {
    RecordingApp app;
    app.init = [] { return false; };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.calls, std::vector<std::string>{"Init"});
}

// F11 pauses the steps: a state change sent meanwhile waits until the console closes.
TEST_F(XFrameAppTest, ConsolePausesEventsButNotFrames) {
    RegisterState(
        "GSRunA", [] { return new RunA; }, true);
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
    app.Input().Update();  // acquires the devices
    app.Input().Update();  // F11 seen up first
    plat::headless::PressKey(kKeyF11);
    app.Input().Update();
    plat::headless::AdvanceClock(2);
    GetGlobalQueue().SendEvent("App.PushState", "GSRunA");
    app.IdlePass();  // one pass by hand, as the loop makes it when no message waits
    EXPECT_TRUE(app.IsConsoleOpen());
    EXPECT_TRUE(app.IsPaused());
    EXPECT_EQ(app.fixedUpdates, 0);
    EXPECT_TRUE(app.Stack().empty());
    EXPECT_EQ(app.frames, 1);
    plat::headless::ReleaseKey(kKeyF11);
    app.Input().Update();
    plat::headless::PressKey(kKeyF11);
    app.Input().Update();
    plat::headless::AdvanceClock(2);
    app.IdlePass();
    EXPECT_FALSE(app.IsPaused());
    EXPECT_GT(app.fixedUpdates, 0);
    EXPECT_EQ(app.Stack().size(), 1u);
    while (!app.Stack().empty()) app.PopState();
    plat::headless::ReleaseKey(kKeyF11);
}

// A global key pressed and released between two passes still acts: the steps of a pass read
// the devices many times, so the press was over by the time the next pass looked.
TEST_F(XFrameAppTest, GlobalKeysActOnATapBetweenTwoPasses) {
    const struct {
        const char* name;
        std::vector<int> keys;  // pressed in this order, then released
        std::function<bool(RecordingApp&)> acted;
    } cases[] = {
        {"F11 opens the console", {kKeyF11}, [](RecordingApp& app) { return app.IsConsoleOpen(); }},
        {"F3 takes a screenshot", {kKeyF3}, [](RecordingApp& app) { return app.ScreenshotPending(); }},
        {"Alt+Enter goes full screen", {kKeyLeftAlt, kKeyEnter}, [](RecordingApp& app) { return app.IsFullscreen(); }},
        {"right Alt and the keypad Enter",
         {kKeyRightAlt, kKeyPadEnter},
         [](RecordingApp& app) { return app.IsFullscreen(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHeadlessPlatform();
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
        app.Input().Update();  // acquires the devices
        app.Input().Update();  // every key seen up
        app.CheckGlobalKeys();
        for (int key : c.keys) plat::headless::PressKey(key);
        for (int key : c.keys) plat::headless::ReleaseKey(key);
        plat::headless::AdvanceClock(2);
        EXPECT_EQ(app.RunFixedSteps(), false);  // its twenty steps see the press and the release
        EXPECT_FALSE(app.Input().KeyPressed(c.keys.back()));
        EXPECT_FALSE(c.acted(app));
        app.CheckGlobalKeys();
        EXPECT_TRUE(c.acted(app));
        if (app.IsConsoleOpen()) app.ToggleConsole();
        if (app.IsFullscreen()) app.ToggleFullscreen();
        bool before = c.acted(app);
        app.CheckGlobalKeys();
        EXPECT_EQ(c.acted(app), before) << "once per press";
        app.CloseDisplay();
    }
}

// A key or button pressed and released between two passes: the steps of the next pass see it
// down and its frame sees it as a new press (the title reads P in its frame); it is up from
// the pass after on, and counts once.
struct TapWatcher : CGameState {
    int code = 0;
    int stepsSawDown = 0;
    int framesSawNewPress = 0;
    CGameState* Clone() const override { return new TapWatcher; }
    void Render(CGfxPage*) override {}
    void HandleInput() override { stepsSawDown += App().Input().KeyPressed(code); }
    void Update(float) override { framesSawNewPress += App().Input().ReleasedKeyPressed(code); }
};

TEST_F(XFrameAppTest, ATapBetweenTwoPassesReachesTheStepsAndTheFrame) {
    const struct {
        const char* name;
        int code;
        std::function<void(plat::HWND, bool)> drive;
    } cases[] = {
        {"P on the keyboard", kKeyP,
         [](plat::HWND, bool down) { down ? plat::headless::PressKey(kKeyP) : plat::headless::ReleaseKey(kKeyP); }},
        {"a click, as the mouse and the window report it", kKeyMouseButton1,
         [](plat::HWND window, bool down) {
             plat::headless::SetMouseButton(0, down);
             plat::headless::InjectMouseButton(window, 0, down, 5, 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHeadlessPlatform();
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
        auto* watcher = new TapWatcher;
        watcher->code = c.code;
        app.PushState(watcher);
        auto pass = [&] {
            plat::MSG message;
            while (plat::PeekMessage(message, true)) plat::DispatchMessage(message);
            plat::headless::AdvanceClock(2);
            app.IdlePass();
        };
        pass();
        pass();
        c.drive(app.GetWindow(), true);
        c.drive(app.GetWindow(), false);
        pass();
        EXPECT_GT(watcher->stepsSawDown, 0);
        EXPECT_EQ(watcher->framesSawNewPress, 1);
        const int steps = watcher->stepsSawDown;
        pass();
        pass();
        EXPECT_FALSE(app.Input().KeyPressed(c.code));
        EXPECT_EQ(watcher->stepsSawDown, steps);
        EXPECT_EQ(watcher->framesSawNewPress, 1);
        while (!app.Stack().empty()) app.PopState();
        app.CloseDisplay();
    }
}

// What the console is typed with stays in it: a state that reads new presses every frame (as
// the title does with P and Escape) sees none of them, not while the console is open and not
// once it has closed, even for a key still held. Escape inside the console closes it.
struct PressWatcher : CGameState {
    std::vector<std::string> seen;
    CGameState* Clone() const override { return new PressWatcher; }
    void Render(CGfxPage*) override {}
    void Update(float) override {
        if (App().Input().ReleasedKeyPressed(kKeyP)) seen.push_back("P");
        if (App().Input().ReleasedKeyPressed(kKeyEscape)) seen.push_back("Escape");
    }
};

TEST_F(XFrameAppTest, PressesTypedIntoTheConsoleStayThere) {
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
    auto* watcher = new PressWatcher;
    app.PushState(watcher);
    auto pass = [&] {
        plat::headless::AdvanceClock(2);
        app.IdlePass();
    };
    auto tap = [&](int key) {
        plat::headless::PressKey(key);
        pass();
        plat::headless::ReleaseKey(key);
        pass();
    };
    pass();
    pass();
    tap(87);  // F11
    ASSERT_TRUE(app.IsConsoleOpen());
    tap(25);                          // P
    plat::headless::PressKey(kKeyP);  // P again, held while the console closes
    pass();
    tap(1);  // Escape closes the console
    EXPECT_FALSE(app.IsConsoleOpen());
    EXPECT_FALSE(app.IsPaused());
    pass();
    plat::headless::ReleaseKey(kKeyP);
    pass();
    pass();
    EXPECT_EQ(watcher->seen, std::vector<std::string>{});
    EXPECT_FALSE(app.QuitRequested());
    tap(25);
    tap(1);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"P", "Escape"})) << "the game's keys again";
    EXPECT_FALSE(app.IsConsoleOpen()) << "Escape outside the console is the game's";
    while (!app.Stack().empty()) app.PopState();
}

// The paused branch never runs the quit sequence: a quit waits for the console to close.
TEST_F(XFrameAppTest, QuitWhilePausedWaitsForTheConsoleToClose) {
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
    // Input first (1000), then sound (5000).
    ASSERT_EQ(app.Tasks().size(), 2u);
    EXPECT_EQ(app.Tasks()[0], app.Input().Task());
    EXPECT_EQ(app.Tasks()[0]->priority, 1000);
    app.ToggleConsole();
    app.RequestQuit();
    plat::headless::AdvanceClock(2);
    app.IdlePass();
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(app.Tasks().size(), 2u);  // nothing closed
    plat::MSG message;
    EXPECT_FALSE(plat::PeekMessage(message, false) && message.message == plat::WM_CLOSE);
    app.ToggleConsole();
    app.IdlePass();
    EXPECT_EQ(app.frames, 0);
    EXPECT_TRUE(app.Tasks().empty());  // the quit sequence closed the display
    ASSERT_TRUE(plat::PeekMessage(message, true));
    EXPECT_EQ(message.message, plat::WM_CLOSE);
    EXPECT_EQ(message.hwnd, app.GetWindow());
}

struct DisplaySpy : QueuedMessageListener {
    std::vector<Message> changes;
    bool OnMessage(const Message& m) override {
        if (m.code == MSG_DISPLAY_CHANGED) changes.push_back(m);
        return false;
    }
};

TEST_F(XFrameAppTest, ResolutionSettingsFollowTheModeSwitches) {
    RecordingApp app;
    DisplaySpy spy;
    app.AddListener(&spy);
    ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
    CVariables& s = app.Settings();
    auto sizes = [&] {
        std::vector<int> v;
        for (const char* k : {"resx", "resy", "windowed_resx", "windowed_resy", "fs_resx", "fs_resy"})
            v.push_back(s.GetInt(k));
        return v;
    };
    EXPECT_EQ(sizes(), (std::vector<int>{640, 300, 640, 300, 640, 300}));
    ASSERT_NE(app.WindowedPage(), nullptr);
    EXPECT_EQ(app.GetPage(), app.WindowedPage());
    EXPECT_EQ(app.GetPage()->GetWidth(), 640);
    EXPECT_TRUE(app.InputReady());
    EXPECT_TRUE(app.SoundReady());
    s.SetInt("fs_resx", 640);
    s.SetInt("fs_resy", 480);
    CImageFont* font = app.ConsoleFont();  // made when first asked for, kept across switches
    EXPECT_NE(font, nullptr);

    EXPECT_TRUE(app.ToggleFullscreen());
    EXPECT_EQ(app.ConsoleFont(), font);
    EXPECT_TRUE(app.IsFullscreen());
    EXPECT_EQ(sizes(), (std::vector<int>{640, 480, 640, 300, 640, 480}));
    ASSERT_NE(app.FullscreenPage(), nullptr);
    EXPECT_EQ(app.WindowedPage(), nullptr);
    EXPECT_EQ(app.GetPage()->GetHeight(), 480);

    EXPECT_TRUE(app.ToggleFullscreen());
    EXPECT_FALSE(app.IsFullscreen());
    EXPECT_EQ(sizes(), (std::vector<int>{640, 300, 640, 300, 640, 480}));
    EXPECT_EQ(app.GetPage()->GetHeight(), 300);

    ASSERT_EQ(spy.changes.size(), 2u);
    EXPECT_EQ(spy.changes[0].text, "velkor");
    EXPECT_EQ(spy.changes[0].p1, app.PageDepth() == 16 ? 16 : spy.changes[0].p1);
    EXPECT_NE(spy.changes[0].p1, 0);
    app.RemoveListener(&spy);
    app.CloseDisplay();
}

// The exclusive full-screen display takes the window over the whole screen without its frame,
// as DirectDraw's exclusive mode does; the headless display leaves the window alone, so the
// tests do it themselves.
void CoverTheScreen(plat::HWND window) {
    plat::SetWindowPos(window, 0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN),
                       plat::GetSystemMetrics(plat::SM_CYSCREEN), plat::SWP_NOZORDER | plat::SWP_FRAMECHANGED);
}

// Back from full screen the window has the place and size it had before (moved by the player
// here), and a resizable one its page of the old size.
TEST_F(XFrameAppTest, WindowPlacementComesBackAfterFullScreen) {
    for (uint32_t flags : {kDisplayFramed, kDisplayFramed | kDisplayResizable, uint32_t(0)}) {
        ResetHeadlessPlatform();
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, flags));
        plat::HWND w = app.GetWindow();
        plat::SetWindowPos(w, 100, 50, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER);
        plat::RECT before, client;
        ASSERT_TRUE(plat::GetWindowRect(w, before));
        EXPECT_EQ(before.left, 100);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(app.ToggleFullscreen());
            ASSERT_TRUE(app.IsFullscreen());
            CoverTheScreen(w);
            ASSERT_TRUE(app.ToggleFullscreen());
            ASSERT_FALSE(app.IsFullscreen());
            plat::RECT after;
            ASSERT_TRUE(plat::GetWindowRect(w, after));
            EXPECT_EQ(after.left, before.left) << flags << " round " << round;
            EXPECT_EQ(after.top, before.top) << flags << " round " << round;
            EXPECT_EQ(after.right, before.right) << flags << " round " << round;
            EXPECT_EQ(after.bottom, before.bottom) << flags << " round " << round;
            ASSERT_TRUE(plat::GetClientRect(w, client));
            EXPECT_EQ(client.right, 640) << flags;
            EXPECT_EQ(client.bottom, 300) << flags;
            ASSERT_NE(app.GetPage(), nullptr);
            EXPECT_EQ(app.GetPage()->GetWidth(), 640) << flags;
            EXPECT_EQ(app.GetPage()->GetHeight(), 300) << flags;
            EXPECT_EQ(app.Settings().GetInt("windowed_resx"), 640) << flags;
            EXPECT_EQ(app.Settings().GetInt("windowed_resy"), 300) << flags;
        }
        app.CloseDisplay();
    }
}

// Started in full screen, the first switch to a window gets the framed window centred on the
// screen with the client of the size asked for.
TEST_F(XFrameAppTest, WindowFromAFullScreenStartIsCentred) {
    struct Case {
        uint32_t flags;
        int outerWidth, outerHeight;  // client 640 x 300 plus the frame of the flags
    };
    const Case cases[] = {
        {kDisplayFullscreen | kDisplayFramed, 646, 325},
        {kDisplayFullscreen | kDisplayFramed | kDisplayResizable, 648, 327},
        {kDisplayFullscreen, 640, 300},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, c.flags));
        ASSERT_TRUE(app.IsFullscreen());
        CoverTheScreen(app.GetWindow());
        ASSERT_TRUE(app.ToggleFullscreen());
        ASSERT_FALSE(app.IsFullscreen());
        plat::RECT outer, client;
        ASSERT_TRUE(plat::GetWindowRect(app.GetWindow(), outer));
        ASSERT_TRUE(plat::GetClientRect(app.GetWindow(), client));
        const int left = (1024 - c.outerWidth) / 2, top = (768 - c.outerHeight) / 2;
        EXPECT_EQ(outer.left, left) << c.flags;
        EXPECT_EQ(outer.top, top) << c.flags;
        EXPECT_EQ(outer.right, left + c.outerWidth) << c.flags;
        EXPECT_EQ(outer.bottom, top + c.outerHeight) << c.flags;
        EXPECT_EQ(client.right, 640) << c.flags;
        EXPECT_EQ(client.bottom, 300) << c.flags;
        ASSERT_NE(app.GetPage(), nullptr);
        EXPECT_EQ(app.GetPage()->GetWidth(), 640) << c.flags;
        EXPECT_EQ(app.GetPage()->GetHeight(), 300) << c.flags;
        app.CloseDisplay();
    }
}

TEST_F(XFrameAppTest, CommandLineAndFlagChooseTheMode) {
    struct Case {
        std::vector<const char*> args;
        uint32_t flags;
        bool fullscreen;
    };
    const Case cases[] = {
        {{}, kDisplayFramed, false},
        {{"-f"}, kDisplayFramed, true},
        {{"/f"}, kDisplayFramed, true},
        {{"-F"}, kDisplayFramed, false},
        {{"-f", "-w"}, kDisplayFramed, false},  // w wins
        {{}, kDisplayFullscreen | kDisplayFramed, true},
        {{"-w"}, kDisplayFullscreen | kDisplayFramed, false},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        SetArguments(c.args);
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, c.flags));
        EXPECT_EQ(app.IsFullscreen(), c.fullscreen) << (c.args.empty() ? "" : c.args[0]) << " flags " << c.flags;
        EXPECT_EQ(app.GetPage() == app.FullscreenPage(), c.fullscreen);
        app.CloseDisplay();
    }
}

TEST_F(XFrameAppTest, TheStartDisplayGivenWinsOverCommandLineAndFlag) {
    using Start = XBaseApp::StartDisplay;
    struct Case {
        std::vector<const char*> args;
        uint32_t flags;
        Start start;
        bool fullscreen;
    };
    const Case cases[] = {
        {{"-f"}, kDisplayFramed, Start::Window, false},
        {{}, kDisplayFullscreen | kDisplayFramed, Start::Window, false},
        {{"-w"}, kDisplayFramed, Start::Fullscreen, true},
        {{}, kDisplayFramed, Start::Fullscreen, true},
        {{"-f"}, kDisplayFramed, Start::FromOptions, true},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        SetArguments(c.args);
        RecordingApp app;
        app.SetStartDisplay(c.start);
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, c.flags));
        EXPECT_EQ(app.IsFullscreen(), c.fullscreen) << (c.args.empty() ? "" : c.args[0]) << " flags " << c.flags;
        app.CloseDisplay();
    }
}

TEST_F(XFrameAppTest, RefusedFullScreenFallsBackAfterOneRetry) {
    struct Case {
        int depth;
        bool allow16, allow24, allow32;
        bool fullscreen;
        int pageDepth;
    };
    const Case cases[] = {
        {16, false, true, true, false, 16},  // no retry for 16
        {32, true, true, false, true, 24},   {24, true, false, true, true, 32},
        {32, true, false, false, false, 32}, {32, true, true, true, true, 32},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        plat::headless::SetFullscreenDepths(c.allow16, c.allow24, c.allow32);
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, c.depth, kDisplayFullscreen | kDisplayFramed)) << c.depth;
        EXPECT_EQ(app.IsFullscreen(), c.fullscreen) << c.depth;
        EXPECT_EQ(app.PageDepth(), c.pageDepth) << c.depth;
        ASSERT_NE(app.GetPage(), nullptr);
        // A fallback page has the size asked for, not the size of the window frame.
        EXPECT_EQ(app.GetPage()->GetWidth(), 640) << c.depth;
        EXPECT_EQ(app.GetPage()->GetHeight(), 300) << c.depth;
        app.CloseDisplay();
    }
}

TEST_F(XFrameAppTest, CursorHiddenOverTheClientOnlyWhileActive) {
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed | kDisplayHideCursor));
    plat::HWND w = app.GetWindow();
    const plat::LPARAM client = plat::MakeLParam(plat::HTCLIENT, plat::WM_MOUSEMOVE);
    plat::SendMessage(w, plat::WM_ACTIVATE, plat::WA_ACTIVE, 0);
    EXPECT_EQ(plat::SendMessage(w, plat::WM_SETCURSOR, w, client), 1);
    EXPECT_EQ(plat::GetCursor(), 0u);
    plat::SendMessage(w, plat::WM_ACTIVATE, plat::WA_INACTIVE, 0);
    EXPECT_EQ(plat::SendMessage(w, plat::WM_SETCURSOR, w, client), 1);
    EXPECT_EQ(plat::GetCursor(), plat::kArrowCursor);
    EXPECT_EQ(plat::SendMessage(w, plat::WM_ERASEBKGND, 0, 0), 1);
    app.CloseDisplay();
}

TEST_F(XFrameAppTest, ResizingAResizableWindowRebuildsThePage) {
    struct Case {
        uint32_t flags;
        int width, height;  // page size after the resize
        size_t changes;
    };
    const Case cases[] = {
        {kDisplayFramed | kDisplayResizable, 800, 600, 1},
        {kDisplayFramed, 640, 300, 0},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        RecordingApp app;
        DisplaySpy spy;
        app.AddListener(&spy);
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, c.flags));
        plat::SendMessage(app.GetWindow(), plat::WM_SIZE, 0, plat::MakeLParam(800, 600));
        ASSERT_NE(app.GetPage(), nullptr);
        EXPECT_EQ(app.GetPage()->GetWidth(), c.width) << c.flags;
        EXPECT_EQ(app.GetPage()->GetHeight(), c.height) << c.flags;
        EXPECT_EQ(app.Settings().GetInt("windowed_resx"), c.width) << c.flags;
        EXPECT_EQ(app.Settings().GetInt("resy"), c.height) << c.flags;
        ASSERT_EQ(spy.changes.size(), c.changes);
        if (c.changes) {
            EXPECT_EQ(spy.changes[0].p1, 0);
        }
        app.RemoveListener(&spy);
        app.CloseDisplay();
    }
}

// A scaled window can be resized and maximised like a resizable one, but its page keeps the
// size asked for: the window shows it scaled. The scale sets the client it starts with, and a
// switch to full screen and back returns to the client the player left it at.
TEST_F(XFrameAppTest, ScaledWindowKeepsItsPageAndComesBackAtItsSize) {
    struct Case {
        uint32_t flags;
        int scale;
        int resizedWidth, resizedHeight;  // 0: not resized by the player
        int clientWidth, clientHeight;    // before and after full screen
    };
    const Case cases[] = {
        {kDisplayFramed | kDisplayScaled, 1, 0, 0, 640, 300},
        {kDisplayFramed | kDisplayScaled, 2, 0, 0, 1280, 600},
        {kDisplayFramed | kDisplayScaled, 3, 900, 500, 900, 500},
        {kDisplayFramed, 2, 0, 0, 1280, 600},  // a fixed frame grows with the scale too
        {kDisplayFramed | kDisplayScaled, 99, 0, 0, 640 * kMaxWindowScale, 300 * kMaxWindowScale},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        plat::headless::SetScreenSize(8000, 4000);
        RecordingApp app;
        app.SetWindowScale(c.scale);
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, c.flags));
        plat::HWND w = app.GetWindow();
        const bool scaled = (c.flags & kDisplayScaled) != 0;
        const uint32_t sizeBoxes = plat::WS_THICKFRAME | plat::WS_MAXIMIZEBOX;
        EXPECT_EQ(plat::GetWindowStyle(w) & sizeBoxes, scaled ? sizeBoxes : 0u) << c.scale;
        if (c.resizedWidth) {
            plat::headless::InjectResize(w, c.resizedWidth, c.resizedHeight);
            plat::MSG message;
            while (plat::PeekMessage(message, true)) plat::DispatchMessage(message);
        }
        for (int round = 0; round < 3; ++round) {
            if (round > 0) {
                ASSERT_TRUE(app.ToggleFullscreen());
                CoverTheScreen(w);
                ASSERT_TRUE(app.ToggleFullscreen());
            }
            plat::RECT client;
            ASSERT_TRUE(plat::GetClientRect(w, client));
            EXPECT_EQ(client.right, c.clientWidth) << c.scale << " round " << round;
            EXPECT_EQ(client.bottom, c.clientHeight) << c.scale << " round " << round;
            ASSERT_NE(app.GetPage(), nullptr);
            EXPECT_EQ(app.GetPage()->GetWidth(), 640) << c.scale << " round " << round;
            EXPECT_EQ(app.GetPage()->GetHeight(), 300) << c.scale << " round " << round;
            EXPECT_EQ(app.Settings().GetInt("resx"), 640) << c.scale;
            EXPECT_EQ(app.Settings().GetInt("resy"), 300) << c.scale;
            EXPECT_EQ(plat::GetWindowStyle(w) & sizeBoxes, scaled ? sizeBoxes : 0u) << c.scale << " round " << round;
        }
        app.CloseDisplay();
    }
}

// Started in full screen, the first window has the scaled client, centred.
TEST_F(XFrameAppTest, ScaledWindowFromAFullScreenStart) {
    ResetHeadlessPlatform();
    plat::headless::SetScreenSize(1920, 1080);
    RecordingApp app;
    app.SetWindowScale(2);
    ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFullscreen | kDisplayFramed | kDisplayScaled));
    ASSERT_TRUE(app.IsFullscreen());
    CoverTheScreen(app.GetWindow());
    ASSERT_TRUE(app.ToggleFullscreen());
    plat::RECT outer, client;
    ASSERT_TRUE(plat::GetWindowRect(app.GetWindow(), outer));
    ASSERT_TRUE(plat::GetClientRect(app.GetWindow(), client));
    EXPECT_EQ(client.right, 1280);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_EQ(outer.left, (1920 - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, (1080 - (outer.bottom - outer.top)) / 2);
    EXPECT_EQ(app.GetPage()->GetWidth(), 640);
    EXPECT_EQ(app.GetPage()->GetHeight(), 300);
    app.CloseDisplay();
}

TEST_F(XFrameAppTest, PaletteGoesToBothPagesAndTheOldOneIsFreed) {
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(640, 300, 8, kDisplayFramed));
    auto* first = new CPalette;
    first->SetColor(1, 10, 20, 30);
    app.SetPalette(first);
    CPalette got;
    app.GetPage()->GetPalette(got);
    EXPECT_EQ(got.GetRgb(1), 0x0A141Eu);
    auto* second = new CPalette;
    second->SetColor(1, 40, 50, 60);
    app.SetPalette(second);  // the first is deleted (the leak checker would see it otherwise)
    EXPECT_EQ(app.Palette(), second);
    EXPECT_TRUE(app.ToggleFullscreen());  // the new page gets the palette too
    CPalette fresh;
    app.GetPage()->GetPalette(fresh);
    EXPECT_NE(fresh.GetRgb(1), 0u);
    app.CloseDisplay();
    EXPECT_EQ(app.Palette(), nullptr);
}

// The console font on a palette page takes the page palette's white, wherever it is, and the
// page draws it without a log line.
TEST_F(XFrameAppTest, ConsoleOnAPalettePageDrawsInThePalettesWhite) {
    constexpr uint32_t kWhiteEntry = 77;
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(640, 300, 8, kDisplayFramed));
    auto* palette = new CPalette;  // black but one entry
    palette->SetColor(kWhiteEntry, 255, 255, 255);
    app.SetPalette(palette);
    app.ToggleConsole();
    LogCapture log;
    app.IdlePass();
    app.IdlePass();
    EXPECT_EQ(LogCapture::Lines(), std::vector<std::string>{});
    CGfxPage* page = app.GetPage();
    int ink = 0;
    for (int y = 0; y < page->GetHeight(); ++y)
        for (int x = 0; x < page->GetWidth(); ++x) ink += page->GetPixel(x, y) == kWhiteEntry;
    EXPECT_GT(ink, 50);
    app.CloseDisplay();
}

TEST_F(XFrameAppTest, ScreenshotSavesThePageAsAnImageFile) {
    const std::filesystem::path folder = std::filesystem::path(VELKOR_BINARY_DIR) / "spine_shot_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.igf").string();
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(64, 32, 16, kDisplayFramed));
    app.GetPage()->FillRect(0, 0, 3, 3, 0x1234);
    EXPECT_TRUE(app.SaveScreenshot(path));
    FileStream file;
    ASSERT_TRUE(file.Open(path.c_str(), kStreamRead));
    CImage image;
    ASSERT_TRUE(image.Load(file));
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 32);
    EXPECT_EQ(image.GetPixel(2, 2), app.GetPage()->GetPixel(2, 2));
    file.Close();
    // And a PNG beside it.
    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) pngs += entry.path().extension() == ".png";
    EXPECT_EQ(pngs, 1);
    std::filesystem::remove_all(folder);
    app.CloseDisplay();
}

// A shot.igf that cannot be written (here a folder is in its place) is told on the console,
// not only in the log; the PNG beside it is still written and named.
TEST_F(XFrameAppTest, AFailedScreenshotIsToldOnTheConsole) {
    const std::filesystem::path folder = std::filesystem::path(VELKOR_BINARY_DIR) / "failed_shot_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "shot.igf");
    RecordingApp app;
    ASSERT_TRUE(app.CreateDisplay(64, 32, 16, kDisplayFramed));
    EXPECT_FALSE(app.SaveScreenshot((folder / "shot.igf").string()));
    ASSERT_FALSE(app.GetOutput().empty());
    const std::string& line = app.GetOutput().back();
    EXPECT_EQ(line.rfind("Screenshot saved to " + (folder / "").string(), 0), 0u) << line;
    EXPECT_NE(line.find(".png only: " + (folder / "shot.igf").string()), std::string::npos) << line;
    app.CloseDisplay();
    std::filesystem::remove_all(folder);
}

// Paints a known block, so a shot of the drawn frame can be told from an empty page.
struct PaintState : CGameState {
    CGameState* Clone() const override { return new PaintState; }
    void Render(CGfxPage* page) override { page->FillRect(10, 20, 29, 39, 0xF81F); }
};

// F3 pressed while the real loop runs: the next frame is saved, after the states drew it, as
// an image file in the program's folder.
TEST_F(XFrameAppTest, F3InTheLoopSavesTheDrawnFrame) {
    namespace fs = std::filesystem;
    // A folder of its own: the test runner runs cases side by side.
    const fs::path base = fs::path(VELKOR_BINARY_DIR) /
                          ("loop_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(base);
    fs::create_directories(base);
    SetProgramBaseFolder(base.string());
    RecordingApp app;
    app.init = [&] {
        if (!app.CreateDisplay(640, 300, 16, kDisplayFramed)) return false;
        app.PushState(new PaintState);
        return true;
    };
    int idle = 0;
    plat::headless::SetIdleHook([&] {
        plat::headless::AdvanceClock(2);
        ++idle;
        if (idle == 6) plat::headless::PressKey(kKeyF3);  // F3, after the loop has seen it up
        if (idle == 12) plat::headless::ReleaseKey(kKeyF3);
        if (idle == 20) plat::PostQuitMessage(0);
    });
    EXPECT_EQ(app.Run(), 0);
    SetProgramBaseFolder("");
    const fs::path shot = base / "shot.igf";
    EXPECT_EQ(fs::path(app.ScreenshotName()), shot);
    ASSERT_TRUE(fs::is_regular_file(shot));
    FileStream file;
    ASSERT_TRUE(file.Open(shot.string().c_str(), kStreamRead));
    CImage image;
    ASSERT_TRUE(image.Load(file));
    file.Close();
    EXPECT_EQ(image.GetWidth(), 640);
    EXPECT_EQ(image.GetHeight(), 300);
    EXPECT_EQ(image.GetDepth(), 15);  // a windowed 16-bit page is 5-5-5
    EXPECT_EQ(image.GetPixel(10, 20), 0xF81Fu);
    EXPECT_EQ(image.GetPixel(29, 39), 0xF81Fu);
    EXPECT_NE(image.GetPixel(30, 40), 0xF81Fu);
    // One press, one shot.
    int saved = 0;
    // The name as the application wrote it (its separators are the platform's own).
    for (const std::string& line : app.GetOutput())
        saved += line.rfind("Screenshot saved to " + app.ScreenshotName() + " and ", 0) == 0;
    EXPECT_EQ(saved, 1);
    fs::remove_all(base);
}

#ifndef _WIN32  // the folder fallback is the XDG one of the Linux build
// F3 writes the shot into the program's folder when it can, else into the user's data
// folder ($XDG_DATA_HOME/<application name>/), and says where on the console. A folder under a
// regular file cannot take a file even for root, which the tests run as.
TEST_F(XFrameAppTest, ScreenshotGoesWhereThePlayerCanWrite) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(VELKOR_BINARY_DIR) / "shot_folders_test";
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directories(root / "xdg");
    {
        FileStream plain;
        ASSERT_TRUE(plain.Open((root / "file").c_str(), kStreamWrite));
    }
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    struct Case {
        fs::path base;
        fs::path shot;
    };
    const Case cases[] = {
        {root / "game", root / "game" / "shot.igf"},
        {root / "file" / "game", root / "xdg" / "velkor" / "shot.igf"},
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        SetProgramBaseFolder(c.base.string());
        RecordingApp app;
        ASSERT_TRUE(app.CreateDisplay(640, 300, 16, kDisplayFramed));
        app.Input().Update();  // acquires the devices
        app.Input().Update();  // F3 seen up first
        plat::headless::PressKey(kKeyF3);
        app.Input().Update();
        app.IdlePass();
        plat::headless::ReleaseKey(kKeyF3);
        EXPECT_EQ(fs::path(app.ScreenshotName()), c.shot);
        EXPECT_TRUE(fs::is_regular_file(c.shot)) << c.shot;
        ASSERT_FALSE(app.GetOutput().empty());
        EXPECT_EQ(app.GetOutput().back().rfind("Screenshot saved to " + c.shot.string() + " and ", 0), 0u)
            << app.GetOutput().back();
        app.CloseDisplay();
    }
    SetProgramBaseFolder("");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}
#endif

}  // namespace
