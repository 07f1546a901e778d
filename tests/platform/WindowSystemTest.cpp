/*
 * Drives the headless window system through its Win32-style calls and checks message order,
 * message contents, window geometry and default handling. The fixture resets the system and
 * registers one class, whose procedure records what it receives in g_seen and g_trail and hands
 * what it does not answer itself to DefWindowProc. Sent messages reach that record at once; posted
 * and injected ones wait in the queue until a test takes and dispatches them. The record is global
 * and keeps growing within a test, so a test clears it just before the step it wants to judge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

using namespace plat;

namespace {

// The defaulted comparison covers all four fields, so a test can compare a recorded message, or a
// whole list of them, with one EXPECT_EQ.
struct Seen {
    HWND window;
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
};

// Global because a window procedure is a plain function with no place for a fixture pointer; SetUp
// empties it between tests.
std::vector<Seen> g_seen;
std::vector<std::string> g_trail;  // which procedure saw a message, in order
// Off by default, so that a test which destroys a window does not find an unexpected WM_QUIT in
// its queue.
bool g_quitOnDestroy = false;

// The message is recorded before it is handled. Messages sent while it is being handled therefore
// come after it in g_seen, as WM_DESTROY does when the default handling of WM_CLOSE destroys the
// window. The answer 42 to WM_USER tells a reply from this procedure apart from the 0 given when
// no procedure ran.
LRESULT Recorder(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({window, message, wParam, lParam});
    g_trail.push_back("base");
    if (message == WM_DESTROY && g_quitOnDestroy) PostQuitMessage(7);
    if (message == WM_USER) return 42;
    return DefWindowProc(window, message, wParam, lParam);
}

// Must be set before Subclass receives its first message, since Subclass forwards through it.
WNDPROC g_previous = nullptr;
// Notes itself before forwarding, so the trail reads "sub", "base" when both procedures ran in
// that order.
LRESULT Subclass(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    g_trail.push_back("sub");
    return CallWindowProc(g_previous, window, message, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is chosen first, so that the reset and the registration apply to the
        // headless one. The reset has to precede RegisterClass: a class of the same name left by
        // an earlier test would make the registration fail.
        SelectBackend("headless");
        headless::ResetWindowSystem();
        g_seen.clear();
        g_trail.clear();
        g_quitOnDestroy = false;
        WNDCLASS cls;
        cls.className = "VelkorClass";
        cls.procedure = Recorder;
        cls.cursor = kArrowCursor;
        ASSERT_TRUE(RegisterClass(cls));
    }
    void TearDown() override { headless::ResetWindowSystem(); }

    // The default outer size of 646 x 325 leaves a client of 640 x 300: the frame takes 3 on each
    // side, the caption another 19 (646 - 6 and 325 - 19 - 6). The window starts hidden. EXPECT is
    // used because the fatal ASSERT macros need a function that returns void.
    HWND Make(uint32_t style = 0x80CA0000, int width = 646, int height = 325) {
        HWND w = CreateWindow("VelkorClass", "TRN6", style, 0, 0, width, height, 0);
        EXPECT_NE(w, 0u);
        return w;
    }
    // Takes every queued message (dispatching each) until the queue reports nothing new.
    std::vector<uint32_t> Drain(HWND window) {
        std::vector<uint32_t> ids;
        MSG m;
        // No window is named here, so messages for all windows are taken; the activation test
        // relies on this when Drain(a) also delivers the message for b.
        while (PeekMessage(m, true)) {
            ids.push_back(m.message);
            // WM_QUIT is addressed to the loop and not to a window, so it is noted but has no
            // procedure to go to.
            if (m.message != WM_QUIT) DispatchMessage(m);
        }
        return ids;
    }
    // Reduces the record to message numbers, for checks that care about order but not about
    // parameters.
    std::vector<uint32_t> SeenIds() {
        std::vector<uint32_t> ids;
        for (const Seen& s : g_seen) ids.push_back(s.message);
        return ids;
    }
};

TEST_F(WindowSystemTest, LifecycleSendsTheMessagesInWindowsOrder) {
    HWND w = Make();
    // Creation sends WM_CREATE alone; showing and activation come with ShowWindow.
    EXPECT_EQ(SeenIds(), (std::vector<uint32_t>{WM_CREATE}));
    g_seen.clear();
    ShowWindow(w, SW_SHOW);
    EXPECT_EQ(SeenIds(), (std::vector<uint32_t>{WM_SHOWWINDOW, WM_ACTIVATE}));
    EXPECT_EQ(g_seen[1].wParam, WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), w);
    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(SeenIds(), (std::vector<uint32_t>{WM_DESTROY, WM_NCDESTROY}));
    // The handle is dead once WM_NCDESTROY was sent: it is no longer a window, no longer active,
    // and destroying it again fails.
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetActiveWindow(), 0u);
    EXPECT_FALSE(DestroyWindow(w));
}

TEST_F(WindowSystemTest, ClassesAreUniqueWithoutRegardToCaseAndOutliveNoWindow) {
    WNDCLASS again;
    again.className = "velkorclass";
    // A valid procedure is given so that the name, equal but for its case, is the one reason left
    // for the refusal.
    again.procedure = Recorder;
    EXPECT_FALSE(RegisterClass(again));
    WNDCLASS noProcedure;
    noProcedure.className = "Other";
    EXPECT_FALSE(RegisterClass(noProcedure));
    EXPECT_EQ(CreateWindow("Unknown", "", 0, 0, 0, 10, 10, 0), 0u);
    HWND w = Make();
    // A class cannot go while one of its windows exists. After DestroyWindow the first call
    // removes it and the second finds nothing to remove.
    EXPECT_FALSE(UnregisterClass("VelkorClass"));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("VelkorClass"));
    EXPECT_FALSE(UnregisterClass("VelkorClass"));
}

TEST_F(WindowSystemTest, PeekLooksGetTakesAndAnEmptyHeadlessQueueGivesNull) {
    HWND w = Make();
    PostMessage(w, WM_USER + 1, 5, 6);
    MSG m;
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessage(m, false));  // still there
    EXPECT_EQ(GetMessage(m), 1);
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(m.lParam, 6);
    EXPECT_FALSE(PeekMessage(m, true));
    // The return value has to be 1, because 0 means WM_QUIT and would end a loop that runs while
    // GetMessage is non-zero. The empty queue shows as WM_NULL for window 0 instead.
    EXPECT_EQ(GetMessage(m), 1);  // never blocks, never invents a quit
    EXPECT_EQ(m.message, WM_NULL);
    EXPECT_EQ(m.hwnd, 0u);
}

TEST_F(WindowSystemTest, PostedComeBeforeQuitAndQuitBeforePaint) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    // Clears what showing the window left in the queue, so that the four messages below are the
    // only ones.
    Drain(w);
    InvalidateRect(w, nullptr, false);
    // The quit is requested before the two messages are posted and still comes after them: it is
    // held back until no posted message is left.
    PostQuitMessage(3);
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(0, WM_USER + 2, 0, 0);  // a message for no window still queues
    MSG m;
    std::vector<uint32_t> order;
    std::vector<int> results;
    for (int i = 0; i < 4; ++i) {
        // Only WM_QUIT gives 0. The queue goes on working afterwards, and the fourth call still
        // delivers the pending paint.
        results.push_back(GetMessage(m));
        order.push_back(m.message);
        if (m.message == WM_QUIT) EXPECT_EQ(m.wParam, 3u);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2, WM_QUIT, WM_PAINT}));
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0, 1}));
}

TEST_F(WindowSystemTest, PaintIsCoalescedAndOnlyForVisibleWindows) {
    HWND w = Make();
    InvalidateRect(w, nullptr, false);
    MSG m;
    EXPECT_FALSE(PeekMessage(m, false)) << "a hidden window is not painted";
    ShowWindow(w, SW_SHOW);
    Drain(w);
    // Three invalidations leave one pending paint, not three queued messages, so the second taking
    // below finds nothing.
    for (int i = 0; i < 3; ++i) InvalidateRect(w, nullptr, false);
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.message, WM_PAINT);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_FALSE(PeekMessage(m, true)) << "taking the paint validates the window";
    InvalidateRect(w, nullptr, false);
    g_seen.clear();
    // The paint is sent straight to the procedure: the recorder has it without any dispatch, and
    // nothing remains for the queue.
    UpdateWindow(w);
    EXPECT_EQ(SeenIds(), (std::vector<uint32_t>{WM_PAINT}));
    EXPECT_FALSE(PeekMessage(m, true));
    InvalidateRect(w, nullptr, false);
    // The paint is pending when the window is minimised; it must then be withheld, as for a hidden
    // window.
    CloseWindow(w);  // minimised
    EXPECT_FALSE(PeekMessage(m, true));
}

TEST_F(WindowSystemTest, SentMessagesRunAtOncePostedOnesWait) {
    HWND w = Make();
    g_seen.clear();
    EXPECT_EQ(SendMessage(w, WM_USER, 1, 2), 42);
    EXPECT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(PostMessage(w, WM_USER, 1, 2));
    // Still one: posting only queues the message, and the recorder sees it when DispatchMessage
    // runs below.
    EXPECT_EQ(g_seen.size(), 1u);
    MSG m;
    ASSERT_EQ(GetMessage(m), 1);
    EXPECT_EQ(DispatchMessage(m), 42);
    EXPECT_EQ(g_seen.size(), 2u);
    // A handle that was not given out: posting reports failure, sending answers 0.
    EXPECT_FALSE(PostMessage(w + 100, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(w + 100, WM_USER, 0, 0), 0);
    // A message for window 0 reaches no procedure, otherwise the recorder would have answered 42.
    EXPECT_EQ(DispatchMessage(MSG{0, WM_USER, 0, 0}), 0);
}

TEST_F(WindowSystemTest, CloseDestroysAndTheApplicationsQuitEndsTheLoop) {
    g_quitOnDestroy = true;
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    Drain(w);
    g_seen.clear();
    // Only queues WM_CLOSE. Dispatching it lets the default handling destroy the window, and the
    // recorder then posts the quit from WM_DESTROY.
    headless::InjectClose(w);
    MSG m;
    std::vector<uint32_t> taken;
    int exitCode = -1;
    while (GetMessage(m)) {
        taken.push_back(m.message);
        DispatchMessage(m);
    }
    // The loop ends on the message that gave 0, so m still holds WM_QUIT and its wParam is the 7
    // passed to PostQuitMessage.
    exitCode = int(m.wParam);
    // The two destroy messages are missing here because they are sent from inside the dispatch and
    // do not pass through the queue.
    EXPECT_EQ(taken, (std::vector<uint32_t>{WM_CLOSE}));
    EXPECT_EQ(SeenIds(), (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(exitCode, 7);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowSystemTest, ReplacedProcedureSeesMessagesFirstAndCanBeRestored) {
    HWND w = Make();
    // The returned old procedure is stored before any message is sent, as Subclass forwards to it.
    g_previous = SetWindowProc(w, Subclass);
    EXPECT_EQ(g_previous, Recorder);
    EXPECT_EQ(GetWindowProc(w), Subclass);
    g_trail.clear();
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
    EXPECT_EQ(g_trail, (std::vector<std::string>{"sub", "base"}));
    // Putting the saved procedure back returns the one it displaces, which takes Subclass out of
    // the chain.
    EXPECT_EQ(SetWindowProc(w, g_previous), Subclass);
    g_trail.clear();
    SendMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(g_trail, (std::vector<std::string>{"base"}));
    EXPECT_EQ(SetWindowProc(w, nullptr), nullptr) << "a null procedure is refused";
    EXPECT_EQ(GetWindowProc(w), Recorder);
    // A null result stands for failure here too, this time because the window does not exist.
    EXPECT_EQ(SetWindowProc(w + 100, Subclass), nullptr);
}

TEST_F(WindowSystemTest, DefaultHandling) {
    HWND w = Make();
    // cursorAfter is the cursor expected after the call, where 0 means that it was left alone.
    struct Case {
        uint32_t message;
        LPARAM lParam;
        LRESULT expected;
        HCURSOR cursorAfter;
    };
    // For WM_SETCURSOR the low word of lParam says which part of the window was hit. Only the
    // client area gets the class cursor and the answer 1; other parts give 0 and no change.
    const Case cases[] = {
        {WM_ERASEBKGND, 0, 1, 0},
        {WM_SETCURSOR, MakeLParam(HTCLIENT, WM_MOUSEMOVE), 1, kArrowCursor},
        {WM_SETCURSOR, MakeLParam(2, WM_MOUSEMOVE), 0, 0},  // caption: left alone
        {WM_USER + 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from no cursor makes a change visible, and keeps the arrow set by one case out
        // of the next.
        SetCursor(0);
        // Called directly, so the recorder's own answers play no part.
        EXPECT_EQ(DefWindowProc(w, c.message, WPARAM(w), c.lParam), c.expected) << c.message;
        EXPECT_EQ(GetCursor(), c.cursorAfter) << c.message;
    }
}

TEST_F(WindowSystemTest, FrameOfEachStyleGivesTheClientCallersComputeFor) {
    // The outer sizes the application computes from the system metrics must leave exactly
    // the client it asked for.
    const int dlgX = GetSystemMetrics(SM_CXDLGFRAME), dlgY = GetSystemMetrics(SM_CYDLGFRAME);
    const int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        uint32_t style;
        int addX, addY;        // outer minus client
        int originX, originY;  // client origin of a window at (0, 0)
    };
    // With a dialog frame of 3 and a caption of 19, the first case adds 6 and 25 to the client
    // size and puts its origin at (3, 22).
    const Case cases[] = {
        {0x80CA0000, 2 * dlgX, caption + 2 * dlgY, dlgX, caption + dlgY},
        {0x80CF0000, 2 * frameX, caption + 2 * frameY, frameX, caption + frameY},
        {0x80070000, 2 * frameX, 2 * frameY, frameX, frameY},
        {0x80000000, 0, 0, 0, 0},
        {0x00000000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HWND w = Make(c.style, 640 + c.addX, 300 + c.addY);
        RECT client;
        // A client rectangle starts at (0, 0), so right and bottom are its width and height.
        ASSERT_TRUE(GetClientRect(w, client));
        EXPECT_EQ(client.right, 640) << std::hex << c.style;
        EXPECT_EQ(client.bottom, 300) << std::hex << c.style;
        POINT origin{0, 0};
        // The window lies at (0, 0), so the converted origin is the thickness of the left frame
        // and of the caption with the top frame.
        ClientToScreen(w, origin);
        EXPECT_EQ(origin.x, c.originX) << std::hex << c.style;
        EXPECT_EQ(origin.y, c.originY) << std::hex << c.style;
        DestroyWindow(w);
    }
}

TEST_F(WindowSystemTest, PositionChangesSendSizeOnlyWhenTheClientChanges) {
    HWND w = Make(0x80CA0000, 646, 325);
    g_seen.clear();
    // SWP_NOSIZE makes the call ignore the two zeros given as size.
    SetWindowPos(w, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(SeenIds(), (std::vector<uint32_t>{WM_MOVE}));
    g_seen.clear();
    SetWindowPos(w, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_TRUE(g_seen.empty()) << "same style, same frame: nothing changes";
    SetWindowStyle(w, 0x80000000);
    // The frame is worked out anew from the changed style. The client origin goes from (103, 72)
    // to (100, 50) and its size from 640 x 300 to 646 x 325, hence a move and a size message.
    SetWindowPos(w, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ASSERT_EQ(SeenIds(), (std::vector<uint32_t>{WM_MOVE, WM_SIZE}));
    EXPECT_EQ(g_seen[1].lParam, MakeLParam(646, 325)) << "without a frame the client is the whole window";
    RECT outer;
    GetWindowRect(w, outer);
    EXPECT_EQ(outer.left, 100);
    // The outer rectangle keeps its place and size, 100 + 646; only its division into frame and
    // client changed.
    EXPECT_EQ(outer.right, 746);
}

TEST_F(WindowSystemTest, PlacementComesBackAfterTheWindowWasChanged) {
    HWND w = Make(0x80CA0000, 646, 325);
    SetWindowPos(w, 189, 221, 0, 0, SWP_NOSIZE);
    ShowWindow(w, SW_SHOW);
    WINDOWPLACEMENT saved;
    ASSERT_TRUE(GetWindowPlacement(w, saved));
    // The size of the Win32 structure: three 4-byte fields, two points and one rectangle, 12 + 16
    // + 16 bytes.
    EXPECT_EQ(saved.length, 44u);
    EXPECT_EQ(saved.showCmd, uint32_t(SW_SHOWNORMAL));
    SetWindowStyle(w, 0);
    // Takes the frameless window to 1024 x 768, the change that the saved placement has to undo.
    SetWindowPos(w, 0, 0, 1024, 768, SWP_FRAMECHANGED);
    SetWindowStyle(w, 0x80CA0000);
    // Brings the frame back but neither position nor size, which are left to SetWindowPlacement.
    // The style must be restored first, or the client would not come out as 640 x 300.
    SetWindowPos(w, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
    ASSERT_TRUE(SetWindowPlacement(w, saved));
    RECT outer, client;
    GetWindowRect(w, outer);
    GetClientRect(w, client);
    EXPECT_EQ(outer.left, 189);
    EXPECT_EQ(outer.top, 221);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 300);
}

TEST_F(WindowSystemTest, KeysFollowTheWindowsRules) {
    HWND w = Make();
    // The three flags are the bits expected in lParam: Alt held, key already down before, and key
    // being released.
    struct Step {
        int vk;
        bool down;
        uint32_t message;
        bool altBit, previousBit, transitionBit;
    };
    // Alt held turns keys into system keys; a second down is a repeat; F10 is a system key.
    const Step steps[] = {
        {'A', true, WM_KEYDOWN, false, false, false},
        {'A', true, WM_KEYDOWN, false, true, false},
        {'A', false, WM_KEYUP, false, true, true},
        {VK_MENU, true, WM_SYSKEYDOWN, true, false, false},
        {VK_RETURN, true, WM_SYSKEYDOWN, true, false, false},
        {VK_RETURN, false, WM_SYSKEYUP, true, true, true},
        {VK_MENU, false, WM_SYSKEYUP, false, true, true},
        {VK_F10, true, WM_SYSKEYDOWN, false, false, false},
    };
    // The steps build on each other, as the held keys carry over. The second 'A' is a repeat
    // because the first was not released, and Return is a system key only while VK_MENU is down.
    // Releasing VK_MENU is still WM_SYSKEYUP, but with the Alt bit already clear.
    for (const Step& s : steps) {
        ASSERT_TRUE(headless::InjectKey(w, s.vk, s.down));
        MSG m;
        ASSERT_TRUE(PeekMessage(m, true));
        EXPECT_EQ(m.message, s.message) << s.vk;
        EXPECT_EQ(m.wParam, WPARAM(s.vk));
        EXPECT_EQ((m.lParam & kKeyAltBit) != 0, s.altBit) << s.vk;
        EXPECT_EQ((m.lParam & kKeyPreviousStateBit) != 0, s.previousBit) << s.vk;
        EXPECT_EQ((m.lParam & kKeyTransitionBit) != 0, s.transitionBit) << s.vk;
        // A repeated key comes as a further message with count 1; it is not added to the earlier
        // one.
        EXPECT_EQ(m.lParam & 0xFFFF, 1) << "repeat count";
    }
    headless::InjectKey(w, VK_RETURN, true, true);
    MSG m;
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_NE(m.lParam & kKeyExtendedBit, 0) << "keypad Enter carries the extended bit";
}

TEST_F(WindowSystemTest, TranslateAddsControlCharactersRightAfterTheirKey) {
    HWND w = Make();
    struct Case {
        int vk;
        int character;  // 0: none
    };
    const Case cases[] = {{VK_BACK, 8}, {VK_TAB, 9}, {VK_RETURN, 13}, {VK_ESCAPE, 27}, {'A', 0}, {VK_F3, 0}};
    for (const Case& c : cases) {
        headless::InjectKey(w, c.vk, true);
        // A marker behind the key. A character added by TranslateMessage must come out before it;
        // had it been appended to the queue, it would follow the marker.
        PostMessage(w, WM_USER, 0, 0);
        MSG m;
        ASSERT_EQ(GetMessage(m), 1);
        EXPECT_EQ(TranslateMessage(m), c.character != 0) << c.vk;
        GetMessage(m);
        if (c.character) {
            EXPECT_EQ(m.message, WM_CHAR);
            EXPECT_EQ(m.wParam, WPARAM(c.character));
            GetMessage(m);
        }
        EXPECT_EQ(m.message, WM_USER);
        headless::InjectKey(w, c.vk, false);
        GetMessage(m);
        EXPECT_FALSE(TranslateMessage(m)) << "key-up makes no character";
    }
}

TEST_F(WindowSystemTest, TextArrivesAsLatin1Characters) {
    HWND w = Make();
    // The input is UTF-8: C3 A4 becomes the single character E4, while E2 82 AC is the code 20AC,
    // too large for Latin-1, and is dropped without a substitute.
    headless::InjectText(w, "a\xC3\xA4\xE2\x82\xAC!");  // a, a-umlaut, euro sign (not Latin-1), !
    std::vector<WPARAM> chars;
    MSG m;
    while (PeekMessage(m, true)) {
        EXPECT_EQ(m.message, WM_CHAR);
        chars.push_back(m.wParam);
    }
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xE4, '!'}));
}

TEST_F(WindowSystemTest, MouseMessagesCarryClientPointAndHeldButtons) {
    HWND w = Make(0x80CA0000, 646, 325);
    // Moves the client origin to (103, 222), so that client and screen coordinates cannot be
    // mistaken for each other.
    SetWindowPos(w, 100, 200, 0, 0, SWP_NOSIZE);
    headless::InjectKey(w, VK_SHIFT, true);
    headless::InjectMouseButton(w, 0, true, 10, 20);
    headless::InjectMouseMove(w, 11, 21);
    headless::InjectMouseButton(w, 1, true, 11, 21);
    headless::InjectMouseButton(w, 0, false, 11, 21);
    headless::InjectMouseWheel(w, -240, 12, 22);
    std::vector<MSG> got;
    MSG m;
    // The cursor requests and the Shift key's own message are left out; only the five mouse
    // messages are compared.
    while (PeekMessage(m, true))
        if (m.message != WM_SETCURSOR && m.message != WM_KEYDOWN) got.push_back(m);
    struct Expected {
        uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // The button flags describe the state after the event: a press includes its own button, and
    // the release of the left one carries only the right one and Shift.
    const Expected expected[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakeLParam(10, 20)},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MakeLParam(11, 21)},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, MakeLParam(11, 21)},
        {WM_LBUTTONUP, MK_RBUTTON | MK_SHIFT, MakeLParam(11, 21)},
        // wheel: delta in the signed high word, the point in screen coordinates
        {WM_MOUSEWHEEL, (WPARAM(uint16_t(-240)) << 16) | MK_RBUTTON | MK_SHIFT,
         MakeLParam(100 + 3 + 12, 200 + 22 + 22)},
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(got[i].lParam, expected[i].lParam) << i;
    }
    // The delta is stored as the unsigned word 65296 and must be read back with its sign: -240 /
    // 120 is two notches towards the user.
    EXPECT_EQ(SignedHighWord(got[4].wParam) / WHEEL_DELTA, -2);
    POINT p;
    GetCursorPos(p);
    // The cursor is kept in screen coordinates, here (115, 244), and converts back to the last
    // injected client point.
    ScreenToClient(w, p);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 22);
}

TEST_F(WindowSystemTest, MouseMovesAskForTheCursorFirst) {
    HWND w = Make();
    headless::InjectMouseMove(w, 1, 2);
    MSG m;
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_SETCURSOR);
    // The low word is the part that was hit, the high word the mouse message that caused the
    // request.
    EXPECT_EQ(LowWord(uint64_t(m.lParam)), HTCLIENT);
    EXPECT_EQ(HighWord(uint64_t(m.lParam)), int(WM_MOUSEMOVE));
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
}

TEST_F(WindowSystemTest, ActivationMovesBetweenWindowsAsPostedMessages) {
    HWND a = Make();
    HWND b = Make();
    ShowWindow(a, SW_SHOW);
    ShowWindow(b, SW_SHOW);  // a stays active
    EXPECT_EQ(GetActiveWindow(), a);
    Drain(a);
    g_seen.clear();
    headless::InjectActivate(b, true);
    // The active window changes at once, while both windows learn of it later from the queue.
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_TRUE(g_seen.empty()) << "posted, not sent";
    Drain(a);
    ASSERT_EQ(g_seen.size(), 2u);
    // The window that loses activation hears of it first, and each message names the other window
    // in lParam. When no window takes over, as below, that is 0.
    EXPECT_EQ(g_seen[0], (Seen{a, WM_ACTIVATE, WA_INACTIVE, LPARAM(b)}));
    EXPECT_EQ(g_seen[1], (Seen{b, WM_ACTIVATE, WA_ACTIVE, LPARAM(a)}));
    g_seen.clear();
    headless::InjectActivate(b, false);
    Drain(a);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{b, WM_ACTIVATE, WA_INACTIVE, 0}}));
    EXPECT_EQ(GetActiveWindow(), 0u);
}

TEST_F(WindowSystemTest, UserResizePostsTheNewClientSize) {
    HWND w = Make(0x80CF0000, 648, 327);
    // The size given is that of the client, not of the outer window.
    headless::InjectResize(w, 800, 600);
    MSG m;
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_SIZE);
    EXPECT_EQ(m.lParam, MakeLParam(800, 600));
    RECT client;
    GetClientRect(w, client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

TEST_F(WindowSystemTest, IdleHookFeedsTheQueueWhenItRunsDry) {
    HWND w = Make();
    int calls = 0;
    headless::SetIdleHook([&] {
        ++calls;
        MSG inner;
        // The queue is empty here too, so this call would start the hook again without end if it
        // were not guarded; the final count of 2 shows that it is.
        PeekMessage(inner, false);  // no recursion into the hook
        if (calls == 2) headless::InjectClose(w);
    });
    PostMessage(w, WM_USER, 0, 0);
    MSG m;
    GetMessage(m);
    EXPECT_EQ(calls, 0) << "not called while messages wait";
    GetMessage(m);
    EXPECT_EQ(m.message, WM_NULL);
    GetMessage(m);
    // The hook ran inside this very GetMessage call and posted the close, which the call then
    // returned instead of WM_NULL.
    EXPECT_EQ(m.message, WM_CLOSE);
    EXPECT_EQ(calls, 2);
}

TEST_F(WindowSystemTest, HeadlessDesktopSettings) {
    EXPECT_EQ(GetKeyboardDelay(), 1);
    EXPECT_EQ(GetKeyboardSpeed(), 31);
    headless::SetKeyboardSettings(0, 31);
    EXPECT_EQ(GetKeyboardDelay(), 0);
    headless::SetScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // Answers 1 at once without waiting for a user; the text is kept as "caption: text" for the
    // test to read.
    EXPECT_EQ(MessageBox(0, "Couldn't create.", "Fehler/Error"), 1);
    EXPECT_EQ(headless::LastMessageBox(), "Fehler/Error: Couldn't create.");
    // SetCursor returns the cursor it replaces, which shows that the arrow is set from the start.
    EXPECT_EQ(SetCursor(0), kArrowCursor);
    EXPECT_EQ(SetCursor(kArrowCursor), 0u);
}

}  // namespace

namespace {

// The recorder's view of the loop: a pass begins when PeekMessage finds nothing; the user's
// input is seen as it is posted, the program's own messages and the characters that
// TranslateMessage adds are not.
TEST_F(WindowSystemTest, PassAndInputHooksSeeThePassesAndOnlyTheUsersInput) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    Drain(w);
    int passes = 0;
    std::vector<uint32_t> input;
    // Installed after Drain, so the passes and messages of the setup are not counted.
    SetPassHook([&] { ++passes; });
    SetInputHook([&](const MSG& m) { input.push_back(m.message); });
    MSG m;
    EXPECT_FALSE(PeekMessage(m, false));
    EXPECT_EQ(passes, 1);
    PostMessage(w, WM_USER, 0, 0);            // the program's own
    headless::InjectKey(w, VK_RETURN, true);  // the user's
    headless::InjectText(w, "a");
    EXPECT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(passes, 1) << "no pass while messages wait";
    while (PeekMessage(m, true)) {
        TranslateMessage(m);  // adds a WM_CHAR 13 for the Enter
        DispatchMessage(m);
    }
    // The loop's last PeekMessage found the queue empty and began the second pass.
    EXPECT_EQ(passes, 2);
    headless::InjectMouseMove(w, 3, 4);
    headless::InjectMouseButton(w, 0, true, 3, 4);
    headless::InjectClose(w);
    // The single WM_CHAR is the injected "a"; neither the posted WM_USER nor the character 13 made
    // from Enter is listed. The mouse messages appear without having been taken, since the hook
    // runs when they are posted.
    EXPECT_EQ(input, (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR,
                                            WM_LBUTTONDOWN, WM_CLOSE}));
    // Both hooks refer to local variables of this test and must be gone before it returns.
    SetPassHook(nullptr);
    SetInputHook(nullptr);
}

}  // namespace
