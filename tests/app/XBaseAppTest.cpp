/*
 * Drives a RecordingApp step by step on the headless platform, without entering its Run loop.
 * Stimuli go in by direct calls: window messages to WindowProc, input events to OnInputEvent, and
 * queued events that take effect once ProcessEvents is called. Results come back through the
 * application's accessors, the log CountingTask writes, and a HubRecorder, whose seen list holds
 * handled messages while its inbox holds posted ones still waiting. The environment, the global
 * queue and the platform are shared by the whole process, so each test builds its own application
 * between two platform resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RecordingApp.h"
#include "events/CEventQueue.h"
#include "platform/Display.h"
#include "platform/headless/HeadlessControls.h"
#include "support/HubRecorder.h"

namespace {

// Writes every hook call as "tag.hook" into a log shared by several tasks, so the order across
// tasks can be compared. The hooks use log unchecked: set it before the task is added.
struct CountingTask : ITask {
    std::string tag;
    std::vector<std::string>* log = nullptr;
    bool* deleted = nullptr;
    // Reports through a flag outside the object, since the task itself cannot be asked once it is
    // gone.
    ~CountingTask() override {
        if (deleted) *deleted = true;
    }
    void OnAdded() override { log->push_back(tag + ".added"); }
    void OnRemoved() override { log->push_back(tag + ".removed"); }
    void Pause() override { log->push_back(tag + ".pause"); }
    void Unpause() override { log->push_back(tag + ".unpause"); }
};

class XBaseAppTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHeadlessPlatform(); }
    void TearDown() override { ResetHeadlessPlatform(); }
};

TEST_F(XBaseAppTest, ConstructionRegistersServicesEventsAndBanner) {
    {
        // The inner block ends the application's life before the checks below it, which look at
        // what its destructor leaves behind.
        RecordingApp app;
        IEnvironment& env = GetEnvironment();
        EXPECT_EQ(env.GetService("GlobalQueue"), static_cast<IService*>(&GetGlobalQueue()));
        EXPECT_EQ(env.GetService("Logger"), &app.Logger());
        EXPECT_EQ(env.GetService("Input"), static_cast<IService*>(&app.Input()));
        EXPECT_EQ(XBaseApp::Instance(), &app);
        ASSERT_FALSE(app.GetOutput().empty());
        EXPECT_EQ(app.GetOutput().front(), "Velkor V1.01");
        EXPECT_EQ(app.AppName(), "Velkor");
        EXPECT_EQ(app.Settings().GetInt("frametime"), 50);
        EXPECT_EQ(app.Settings().GetInt("maxupdates"), 20);
        // The five state-machine events come right before the four application events.
        CEventQueue& q = GetGlobalQueue();
        const char* order[] = {
            "App.StateInitialized", "App.StateExited", "App.StatePushedOnStack", "App.StateRemovedFromStack",
            "App.SendStateParam",   "App.ChangeState", "App.PushState",          "App.PopState",
            "App.ShutDown"};
        // Each id is compared with the one before it, so the nine names must form one unbroken
        // run: if the first has id n, "App.ShutDown" has n + 8. A missing name answers 0 and
        // breaks the chain.
        for (int i = 1; i < 9; ++i) EXPECT_EQ(q.EventId(order[i]), q.EventId(order[i - 1]) + 1) << order[i];
        EXPECT_EQ(q.EventId("Queue.AddListener"), 1);
    }
    EXPECT_EQ(GetEnvironment().GetService("Input"), nullptr);
    EXPECT_EQ(GetEnvironment().GetService("Logger"), nullptr);
    EXPECT_EQ(GetEnvironment().GetService("GlobalQueue"), nullptr);
    EXPECT_EQ(GetGlobalQueue().EventId("App.ChangeState"), 0);
    EXPECT_EQ(XBaseApp::Instance(), nullptr);
}

TEST_F(XBaseAppTest, TasksKeepPriorityOrderAndAreRemovedInOrder) {
    RecordingApp app;
    std::vector<std::string> log;
    bool deleted = false;
    struct TaskCase {
        const char* tag;
        int priority;
    };
    // Lower numbers come first: d (0), then b and e (1000), then a and c (5000). The two ties are
    // added with other tasks between them, so a sort that does not keep insertion order can show.
    const TaskCase cases[] = {{"a", 5000}, {"b", 1000}, {"c", 5000}, {"d", 0}, {"e", 1000}};
    std::vector<CountingTask*> made;
    for (const TaskCase& s : cases) {
        auto* t = new CountingTask;
        t->tag = s.tag;
        t->priority = s.priority;
        t->log = &log;
        // Removal then deletes the task, so the pointers in made are dead after RemoveAllTasks.
        t->autoDelete = true;
        made.push_back(t);
        EXPECT_TRUE(app.AddTask(t));
    }
    made.back()->deleted = &deleted;
    EXPECT_FALSE(app.AddTask(nullptr));
    std::string order;
    for (ITask* t : app.Tasks()) order += static_cast<CountingTask*>(t)->tag;
    EXPECT_EQ(order, "dbeac");  // ties keep insertion order
    // Drops what adding the tasks logged; the comparison below starts at Pause.
    log.clear();
    app.Pause();
    EXPECT_TRUE(app.IsPaused());
    app.Unpause();
    EXPECT_FALSE(app.IsPaused());
    // Must come before the end of the test: log is declared after app and so destroyed first, and
    // a task still held would write into a dead vector.
    app.RemoveAllTasks();
    EXPECT_EQ(log, (std::vector<std::string>{"d.pause", "b.pause", "e.pause", "a.pause", "c.pause", "d.unpause",
                                             "b.unpause", "e.unpause", "a.unpause", "c.unpause", "d.removed",
                                             "b.removed", "e.removed", "a.removed", "c.removed"}));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(app.Tasks().empty());
}

// The window centres itself on WM_CREATE: its top left goes to (screen - client) / 2, signed
// and truncated toward zero, whatever the frame around the client.
TEST_F(XBaseAppTest, NewWindowIsCentredOnTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        uint32_t flags;
        int left, top;
    };
    // For the first row, (1024 - 640) / 2 = 192 and (768 - 300) / 2 = 234. The last gives -39 / 2
    // = -19 and -99 / 2 = -49, where rounding down would give -20 and -50.
    const Case cases[] = {
        {1024, 768, kDisplayFramed, 192, 234},
        {1024, 768, 0, 192, 234},  // popup, no frame
        {1024, 768, kDisplayFramed | kDisplayResizable, 192, 234},
        {1024, 768, kDisplayFullscreen | kDisplayFramed, 192, 234},
        {1023, 767, kDisplayFramed, 191, 233},
        {601, 201, kDisplayFramed, -19, -49},  // a screen smaller than the client
    };
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        // Set after the reset, which would undo it, and before the window is created, because
        // centring reads it then.
        plat::headless::SetScreenSize(c.screenWidth, c.screenHeight);
        RecordingApp app;
        // The qualified name runs XBaseApp's own version and bypasses any override, so even the
        // full-screen row expects a centred 640 x 300 client.
        ASSERT_TRUE(app.XBaseApp::CreateDisplay(640, 300, 16, c.flags));
        plat::RECT outer, client;
        ASSERT_TRUE(plat::GetWindowRect(app.GetWindow(), outer));
        ASSERT_TRUE(plat::GetClientRect(app.GetWindow(), client));
        EXPECT_EQ(outer.left, c.left) << c.screenWidth << " flags " << c.flags;
        EXPECT_EQ(outer.top, c.top) << c.screenHeight << " flags " << c.flags;
        EXPECT_EQ(client.right, 640) << c.flags;
        EXPECT_EQ(client.bottom, 300) << c.flags;
        app.CloseDisplay();
    }
}

TEST_F(XBaseAppTest, ToggleConsoleSendsThePauseStateAndPauses) {
    RecordingApp app;
    // Destroyed before app, being declared after it, so it has to be taken off the hub before the
    // test ends.
    HubRecorder spy;
    app.AddListener(&spy);
    app.ToggleConsole();
    EXPECT_TRUE(app.IsConsoleOpen());
    EXPECT_TRUE(app.IsPaused());
    app.ToggleConsole();
    EXPECT_FALSE(app.IsConsoleOpen());
    EXPECT_FALSE(app.IsPaused());
    ASSERT_EQ(spy.seen.size(), 2u);
    EXPECT_EQ(spy.seen[0].code, MSG_PAUSE_TOGGLED);
    EXPECT_EQ(spy.seen[0].p1, 1);
    EXPECT_EQ(spy.seen[0].text, "");
    EXPECT_EQ(spy.seen[1].p1, 0);
    EXPECT_TRUE(spy.inbox.empty());  // sent, not posted
    app.RemoveListener(&spy);
}

// PageUp and PageDown page the open console's output by what fits on the page.
TEST_F(XBaseAppTest, PageKeysScrollTheOpenConsole) {
    RecordingApp app;
    app.Settings().SetInt("resy", 300);  // 18 lines fit
    for (int i = 0; i < 60; ++i) app.Print("line %d", i);
    // Hands the key straight to the window procedure; no display or real window is needed.
    auto key = [&](plat::WPARAM vk) { app.WindowProc(0, plat::WM_KEYDOWN, vk, 0); };
    key(plat::VK_PRIOR);
    EXPECT_EQ(app.GetScrollBack(), 0u);  // a closed console takes no keys
    app.ToggleConsole();
    key(plat::VK_PRIOR);
    EXPECT_EQ(app.GetScrollBack(), 18u);
    key(plat::VK_PRIOR);
    // Two pages would be 36, but the oldest full page starts at 49 - 18 = 31.
    EXPECT_EQ(app.GetScrollBack(), 31u);  // 49 held: the oldest page
    key(plat::VK_NEXT);
    EXPECT_EQ(app.GetScrollBack(), 13u);
    key(plat::VK_NEXT);
    // 13 - 18 stops at 0; the count is unsigned and must not wrap.
    EXPECT_EQ(app.GetScrollBack(), 0u);
    app.ToggleConsole();
}

TEST_F(XBaseAppTest, InputEventsArePostedToTheHub) {
    RecordingApp app;
    HubRecorder spy;
    app.AddListener(&spy);
    InputEvent event;
    event.type = kInputKeyDown;
    event.a = 28;
    event.b = 4;
    EXPECT_FALSE(app.OnInputEvent(event));
    // Posted, not sent: with no loop running, the message stays in the inbox. The event's type, a
    // and b arrive as p1, p2 and p3.
    ASSERT_EQ(spy.inbox.size(), 1u);
    const Message& m = spy.inbox.front();
    EXPECT_EQ(m.text, "velkor");
    EXPECT_EQ(m.code, MSG_INPUT);
    EXPECT_EQ(m.p1, kInputKeyDown);
    EXPECT_EQ(m.p2, 28);
    EXPECT_EQ(m.p3, 4);
    EXPECT_EQ(m.p4, 0);
    app.RemoveListener(&spy);
}

TEST_F(XBaseAppTest, ApplicationEventsDriveTheStateMachine) {
    RecordingApp app;
    struct Probe : CGameState {
        CGameState* Clone() const override { return new Probe; }
        void Render(CGfxPage*) override {}
    };
    RegisterState(
        "GSProbe", [] { return new Probe; }, true);
    CEventQueue& q = GetGlobalQueue();
    q.SendEvent("App.PushState", "GSProbe");
    q.ProcessEvents();
    ASSERT_EQ(app.Stack().size(), 1u);
    CGameState* first = app.TopState();
    // p1 carries a state object and wins over the text.
    Probe* given = new Probe;
    given->name = "given";
    // The cast to CGameState* comes first because the integer carries no type: the receiver can
    // only turn it back into the base pointer. "GSNowhere" is not registered here, so using the
    // text could not produce this state.
    q.SendEvent("App.ChangeState", "GSNowhere", reinterpret_cast<intptr_t>(static_cast<CGameState*>(given)));
    q.ProcessEvents();
    ASSERT_EQ(app.Stack().size(), 1u);
    EXPECT_EQ(app.TopState(), given);
    // Compares addresses only, as first may already be deleted. The new state was allocated while
    // first was still on the stack, so the two cannot share an address.
    EXPECT_NE(app.TopState(), first);
    // Neither a state nor a name: ignored.
    q.SendEvent("App.ChangeState");
    q.SendEvent("App.PushState");
    q.ProcessEvents();
    EXPECT_EQ(app.TopState(), given);
    q.SendEvent("App.PopState");
    // One pop more than there are states: the second finds the stack empty and must do no harm.
    q.SendEvent("App.PopState");
    q.ProcessEvents();
    EXPECT_TRUE(app.Stack().empty());
    q.SendEvent("App.ShutDown");
    q.ProcessEvents();
    EXPECT_TRUE(app.QuitRequested());
}

// The picture shown from CreateDisplay to the first frame: "loading..." in white, centred in
// the black client area. A client smaller than the text shows the middle of it.
TEST_F(XBaseAppTest, SplashShowsLoadingCentredInWhiteOnBlack) {
    struct Case {
        int width, height;
        bool fits;  // the whole text fits: its ink is centred and shaped like a line of text
    };
    const Case cases[] = {{640, 300, true}, {201, 77, true}, {24, 6, false}};
    for (const Case& c : cases) {
        ResetHeadlessPlatform();
        RecordingApp app;
        // The serial grows with each picture shown, so a higher one afterwards proves that this
        // CreateDisplay showed something.
        uint64_t before = plat::headless::LastFrame().serial;
        ASSERT_TRUE(app.CreateDisplay(c.width, c.height, 16, kDisplayFramed));
        EXPECT_EQ(app.frames, 0);
        const plat::headless::Frame& frame = plat::headless::LastFrame();
        ASSERT_GT(frame.serial, before);
        ASSERT_EQ(frame.format.width, c.width);
        ASSERT_EQ(frame.format.height, c.height);
        ASSERT_LE(frame.format.depth, 8);  // a small palette picture
        auto rgb = [&](int x, int y) {
            const uint8_t* row = frame.bits + size_t(y) * size_t(frame.format.pitch);
            int depth = frame.format.depth;
            int perByte = 8 / depth;
            // Pixels are packed with the leftmost in the high bits. At depth 1, x = 10 is in byte
            // 1 with shift 8 - (2 + 1) = 5; at depth 4, x = 3 is in byte 1 with shift 0.
            int shift = 8 - depth * (x % perByte + 1);
            return frame.palette[(row[x / perByte] >> shift) & ((1 << depth) - 1)];
        };
        // The box starts inside out, so the first white pixel sets all four edges.
        int white = 0, left = c.width, right = -1, top = c.height, bottom = -1;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                uint32_t p = rgb(x, y);
                ASSERT_TRUE(p == 0x000000 || p == 0xFFFFFF) << x << "," << y << " " << std::hex << p;
                if (p != 0xFFFFFF) continue;
                ++white;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GT(white, 10) << c.width;
        // In the 24 x 6 client the text is cut off, so only the colours and the amount of ink are
        // checked there.
        if (c.fits) {
            // Compares the two margins: ink from 290 to 349 in a width of 640 leaves 290 on both
            // sides. The slack of 4 allows for odd sizes and for blank space around the glyphs.
            EXPECT_LE(std::abs(left - (c.width - 1 - right)), 4) << c.width;   // centred across
            EXPECT_LE(std::abs(top - (c.height - 1 - bottom)), 4) << c.width;  // and up and down
            EXPECT_GE(right - left + 1, 30) << c.width;                        // ten characters in a row
            EXPECT_LE(right - left + 1, 120) << c.width;
            EXPECT_GE(bottom - top + 1, 5) << c.width;  // one line
            EXPECT_LE(bottom - top + 1, 16) << c.width;
        }
        app.CloseDisplay();
    }
}

}  // namespace
