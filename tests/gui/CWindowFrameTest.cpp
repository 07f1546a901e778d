/*
 * Follows the frame's work from raw input to drawing. Input is translated into messages; mouse
 * moves yield button messages by comparison with the buttons held before, while keys either move
 * the focus or go to the component that has it. Drawing walks the tree with a stack of clips and
 * origins that has to be empty again at the end. The results are read from the windows' shared
 * journal and from the clip and origin the recording frame keeps. The last test attaches the frame
 * to an environment and detaches it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "input/KeyCodes.h"

namespace {

// Modifiers travel in value; flags and position keep their defaults.
GuiMessage Key(uint32_t type, uint32_t key, int mods = 0) {
    GuiMessage m;
    m.type = type;
    m.key = key;
    m.value = mods;
    return m;
}

struct RecordingListener : IGuiListener {
    std::vector<GuiNotification> got;
    bool OnGuiEvent(const GuiNotification& n) override {
        got.push_back(n);
        return false;
    }
};

class Frame : public ::testing::Test {
protected:
    CTestWindow* Add(CComponent& parent, const std::string& name, int x, int y, int w, int h,
                     uint32_t flags = kCompTabStop, int border = 0) {
        auto* win = new CTestWindow(journal, name, x, y, w, h, border, flags);
        parent.AddChild(win);
        return win;
    }
    Journal journal;
    CRecordingFrame frame;
};

TEST(WindowFrameInput, TranslateInput) {
    struct Case {
        const char* name;
        int type, a, b;
        bool taken;
        GuiMessage expected;
    };
    // The expected fields are type, flags, x, y, value, key and extra. A mouse position packs x
    // above y in 16 signed bits each, so 0xFFFEFFFD gives -2 and -3. Key and character codes lose
    // their upper bits: 0x1000F becomes 15, 0x10061 becomes 0x61. The wheel's direction lies in
    // the event type and becomes -1 for up, 1 for down.
    const Case cases[] = {
        {"mouse", 1, (100 << 16) | 50, 3, true, {kGuiMouseMove, 3, 100, 50, 0, 0, 0}},
        {"mouse left of and above the window", 1, int(0xFFFEFFFDu), 0, true, {kGuiMouseMove, 0, -2, -3, 0, 0, 0}},
        {"character", 2, 30, 0x10061, true, {kGuiChar, 0, 0, 0, 0, 0x61, 0}},
        {"wheel up", 3, (7 << 16) | 9, 0, true, {kGuiMouseWheel, 0, 7, 9, -1, 0, 0}},
        {"wheel down", 4, (7 << 16) | 9, 0, true, {kGuiMouseWheel, 0, 7, 9, 1, 0, 0}},
        {"key pressed", 7, 0x1000F, 2, true, {kGuiKeyDown, 0, 0, 0, 2, 15, 0}},
        {"key released", 8, 28, 1, true, {kGuiKeyUp, 0, 0, 0, 1, 28, 0}},
        {"joystick and others ignored", 5, 1, 1, false, {}},
        {"unknown type", 99, 1, 1, false, {}},
    };
    for (const Case& k : cases) {
        GuiMessage m;
        EXPECT_EQ(CWindowFrame::TranslateInput(k.type, k.a, k.b, m), k.taken) << k.name;
        if (!k.taken) continue;
        EXPECT_EQ(m.type, k.expected.type) << k.name;
        EXPECT_EQ(m.flags, k.expected.flags) << k.name;
        EXPECT_EQ(m.x, k.expected.x) << k.name;
        EXPECT_EQ(m.y, k.expected.y) << k.name;
        EXPECT_EQ(m.value, k.expected.value) << k.name;
        EXPECT_EQ(m.key, k.expected.key) << k.name;
        EXPECT_EQ(m.extra, 0) << k.name;
    }
}

TEST_F(Frame, EmptyTreeTakesInputButHandlesNothing) {
    EXPECT_FALSE(frame.HandleMessage(Mouse(kGuiMouseMove, 10, 10, kGuiButtonLeft)));
    EXPECT_FALSE(frame.HandleMessage(Mouse(kGuiMouseMove, 10, 10, kGuiButtonRight)));
    EXPECT_FALSE(frame.HandleMessage(Key(kGuiKeyDown, kKeyTab)));
    EXPECT_FALSE(frame.HandleMessage(Key(kGuiChar, 'a')));
    EXPECT_TRUE(frame.OnInput(1, (10 << 16) | 10, 0)) << "the input listener always answers true";
    EXPECT_EQ(frame.Hovered(), nullptr);
}

TEST_F(Frame, ButtonChangesBecomeButtonMessagesBeforeTheMove) {
    Add(frame, "w", 0, 0, 100, 100, 0);
    struct Step {
        uint32_t buttons;
        std::vector<uint32_t> expected;
    };
    // The frame remembers the buttons of the previous move, so the order of the steps matters.
    // Each change gives one message, left before right whether pressed or released: going from
    // right held to left held gives left down, then right up. The move comes last.
    const Step steps[] = {
        {0, {kGuiMouseMove}},
        {kGuiButtonLeft, {kGuiLButtonDown, kGuiMouseMove}},
        {kGuiButtonLeft | kGuiButtonRight, {kGuiRButtonDown, kGuiMouseMove}},
        {0, {kGuiLButtonUp, kGuiRButtonUp, kGuiMouseMove}},
        {kGuiButtonRight, {kGuiRButtonDown, kGuiMouseMove}},
        {kGuiButtonLeft, {kGuiLButtonDown, kGuiRButtonUp, kGuiMouseMove}},
    };
    for (const Step& s : steps) {
        journal.Clear();
        frame.HandleMessage(Mouse(kGuiMouseMove, 40, 30, s.buttons));
        EXPECT_EQ(journal.TypesFor("w"), s.expected) << s.buttons;
        // Derived button messages carry the flags and position of the move that caused them.
        for (const auto& e : journal.messages) {
            EXPECT_EQ(e.flags, s.buttons);
            EXPECT_EQ(e.x, 40);
            EXPECT_EQ(e.y, 30);
        }
    }
}

// A change of focus is reported by the loser first, then by the winner, so the listener hears a
// gained, a lost, b gained. p1 carries the component on the other side as an integer, null when
// there was none.
TEST_F(Frame, SetFocusTellsBothSidesAndTheRootsListeners) {
    CTestWindow* a = Add(frame, "a", 0, 0, 10, 10);
    CTestWindow* b = Add(frame, "b", 20, 0, 10, 10);
    a->SetId(1);
    b->SetId(2);
    RecordingListener listener;
    frame.AddListener(&listener);
    journal.Clear();
    frame.SetFocus(a);
    frame.SetFocus(b);
    frame.SetFocus(b);  // already focused: nothing
    EXPECT_EQ(journal.TypesFor("a"), (std::vector<uint32_t>{kGuiFocusGained, kGuiFocusLost}));
    EXPECT_EQ(journal.TypesFor("b"), std::vector<uint32_t>{kGuiFocusGained});
    EXPECT_FALSE(a->Flags() & kCompFocused);
    EXPECT_TRUE(b->Flags() & kCompFocused);
    ASSERT_EQ(listener.got.size(), 3u);
    const struct {
        CComponent* sender;
        int id;
        uint32_t code;
        CComponent* other;
    } expected[] = {{a, 1, kNotifyFocusGained, nullptr}, {a, 1, kNotifyFocusLost, b}, {b, 2, kNotifyFocusGained, a}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(listener.got[i].sender, expected[i].sender) << i;
        EXPECT_EQ(listener.got[i].id, expected[i].id) << i;
        EXPECT_EQ(listener.got[i].code, expected[i].code) << i;
        EXPECT_EQ(reinterpret_cast<CComponent*>(listener.got[i].p1), expected[i].other) << i;
    }
    frame.SetFocus(nullptr);
    EXPECT_EQ(frame.GetFocus(), nullptr);
    EXPECT_EQ(listener.got.back().code, kNotifyFocusLost);
}

TEST_F(Frame, TabMovesTheFocusAndShiftTabMovesItBack) {
    CTestWindow* a = Add(frame, "a", 0, 0, 10, 10);
    CTestWindow* b = Add(frame, "b", 20, 0, 10, 10);
    CTestWindow* c = Add(frame, "c", 40, 0, 10, 10);
    frame.SetFocus(a);
    EXPECT_TRUE(frame.HandleMessage(Key(kGuiKeyDown, CWindowFrame::kTabKey)));
    EXPECT_EQ(frame.GetFocus(), b);
    frame.HandleMessage(Key(kGuiKeyDown, CWindowFrame::kTabKey));
    frame.HandleMessage(Key(kGuiKeyDown, CWindowFrame::kTabKey));
    EXPECT_EQ(frame.GetFocus(), a) << "wraps around";
    frame.shift = true;
    frame.HandleMessage(Key(kGuiKeyDown, CWindowFrame::kTabKey));
    EXPECT_EQ(frame.GetFocus(), c);
    EXPECT_EQ(journal.Count("a", kGuiKeyDown), 0) << "navigation keys are not handed to the focus";
}

TEST_F(Frame, TabInsideAHiddenParentIsNotNavigation) {
    CTestWindow* box = Add(frame, "box", 0, 0, 100, 100, 0);
    CTestWindow* in1 = Add(*box, "in1", 0, 0, 10, 10);
    Add(*box, "in2", 20, 0, 10, 10);
    frame.SetFocus(in1);
    // Setting the flag directly, not through SetVisible, leaves the focus inside a hidden box. Tab
    // then neither moves it to in2 nor reaches in1 as a key, and the answer is false.
    box->ChangeFlags(kCompHidden, 0);  // hidden without moving the focus
    EXPECT_FALSE(frame.HandleMessage(Key(kGuiKeyDown, CWindowFrame::kTabKey)));
    EXPECT_EQ(frame.GetFocus(), in1);
    EXPECT_EQ(journal.Count("in1", kGuiKeyDown), 0);
}

TEST_F(Frame, KeysGoToTheFocusAndAnUnfocusableFocusSwallowsThem) {
    CTestWindow* a = Add(frame, "a", 0, 0, 10, 10);
    journal.Clear();
    frame.SetFocus(a);
    EXPECT_FALSE(frame.HandleMessage(Key(kGuiChar, 'x')));
    a->answer = 1;
    EXPECT_TRUE(frame.HandleMessage(Key(kGuiKeyUp, kKeyA)));
    EXPECT_EQ(journal.TypesFor("a"), (std::vector<uint32_t>{kGuiFocusGained, kGuiChar, kGuiKeyUp}));
    // A focused component that becomes unfocusable keeps the focus. Keys are then answered with
    // true without being handed to it.
    a->ChangeFlags(kCompNoFocus, 0);
    journal.Clear();
    EXPECT_TRUE(frame.HandleMessage(Key(kGuiKeyDown, kKeyA)));
    EXPECT_TRUE(journal.messages.empty());
}

TEST_F(Frame, ArrowKeysMoveToTheNearestNeighbourInThatDirection) {
    // A 3 x 3 grid of 20 x 20 buttons, 40 pixels apart, plus an unfocusable label right of
    // the centre that must never take the focus.
    CTestWindow* grid[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            grid[row][col] = Add(frame, "g" + std::to_string(row) + std::to_string(col), col * 40, row * 40, 20, 20);
    Add(frame, "label", 50, 40, 10, 20, kCompTabStop | kCompNoFocus);
    struct Case {
        int fromRow, fromCol;
        uint32_t key;
        int toRow, toCol;
        bool moved;
    };
    // Each case sets its own start. At an edge of the grid there is no neighbour, so the key
    // answers false and the focus stays; arrows do not wrap as Tab does.
    const Case cases[] = {
        {1, 1, CWindowFrame::kUpKey, 0, 1, true},   {1, 1, CWindowFrame::kDownKey, 2, 1, true},
        {1, 1, CWindowFrame::kLeftKey, 1, 0, true}, {1, 1, CWindowFrame::kRightKey, 1, 2, true},
        {0, 0, CWindowFrame::kUpKey, 0, 0, false},  {2, 2, CWindowFrame::kRightKey, 2, 2, false},
        {0, 0, CWindowFrame::kDownKey, 1, 0, true}, {2, 0, CWindowFrame::kRightKey, 2, 1, true},
    };
    for (const Case& k : cases) {
        frame.SetFocus(grid[k.fromRow][k.fromCol]);
        EXPECT_EQ(frame.HandleMessage(Key(kGuiKeyDown, k.key)), k.moved) << k.fromRow << k.fromCol << " " << k.key;
        EXPECT_EQ(frame.GetFocus(), grid[k.toRow][k.toCol]) << k.fromRow << k.fromCol << " " << k.key;
    }
}

TEST_F(Frame, NavigateSearchesInsideContainersInScreenCoordinates) {
    CTestWindow* left = Add(frame, "left", 0, 0, 20, 20);
    // box is no tab stop but is searched. Its border puts inner at 100 + 5 = 105 on the screen, to
    // the right of left, and the way back leads out of box again.
    CTestWindow* box = Add(frame, "box", 100, 0, 100, 100, 0, 5);
    CTestWindow* inner = Add(*box, "inner", 0, 0, 20, 20);
    EXPECT_EQ(frame.Navigate(&frame, left, CWindowFrame::kRightKey), inner);
    EXPECT_EQ(frame.Navigate(&frame, inner, CWindowFrame::kLeftKey), left);
    EXPECT_EQ(frame.Navigate(left, left, CWindowFrame::kRightKey), nullptr) << "no children: none";
    Add(frame, "far", 600, 0, 20, 20);
    // far begins 475 pixels beyond inner's right edge at 125. A search that finds no neighbour
    // returns its start, whereas a container without children gives null.
    EXPECT_EQ(frame.Navigate(&frame, inner, CWindowFrame::kRightKey), inner) << "beyond the search distance";
}

TEST_F(Frame, PushAndPopRestoreTheClipAndOrigin) {
    // The push records the values it is given, and the pop brings them back over the later SetClip
    // and SetOrigin. The frame's rectangle has exclusive edges: 10 + 100 = 110, 20 + 50 = 70.
    frame.PushClip(10, 20, 100, 50, 3, 4);
    int x = -1, y = -1, w = -1, h = -1, ox = -1, oy = -1;
    frame.GetClip(x, y, w, h, ox, oy);
    EXPECT_EQ((std::vector<int>{x, y, w, h, ox, oy}), (std::vector<int>{10, 20, 100, 50, 3, 4}));
    frame.SetClip(0, 0, 5, 5);
    frame.SetOrigin(1, 1);
    frame.PopClip();
    EXPECT_EQ(frame.clip, (GuiRect{10, 20, 110, 70}));
    EXPECT_EQ(frame.origin, (GuiPoint{3, 4}));
    EXPECT_EQ(frame.ClipDepth(), 0u);
    frame.PopClip();  // empty stacks: nothing
    EXPECT_EQ(frame.clip, (GuiRect{10, 20, 110, 70}));
    // Reset so that untouched arguments show: with the stack empty GetClip writes nothing.
    x = y = w = h = ox = oy = -1;
    frame.GetClip(x, y, w, h, ox, oy);
    EXPECT_EQ((std::vector<int>{x, y, w, h, ox, oy}), (std::vector<int>{-1, -1, -1, -1, -1, -1}));
}

// A visible window is updated, then drawn in two passes: its frame with clip and origin at its
// full rectangle, its paint with those of the client area. inner lies at 14 + 80 = 94 and 14 + 40
// = 54 and is cut at outer's client corner (106,66); its own client area starts 2 further in.
// outside and hidden are updated but not drawn.
TEST_F(Frame, DrawClipsEachChildToItsRectangleAndClientArea) {
    CTestWindow* outer = Add(frame, "outer", 10, 10, 100, 60, 0, 4);
    Add(*outer, "inner", 80, 40, 50, 50, 0, 2);  // sticks out of outer's client area
    Add(*outer, "outside", 200, 0, 10, 10, 0);   // entirely outside: skipped
    CTestWindow* hidden = Add(frame, "hidden", 0, 0, 10, 10, kCompHidden);
    frame.Draw();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"update outer", "frame outer clip 10,10,110,70 origin 10,10",
                                                        "paint outer clip 14,14,106,66 origin 14,14", "update inner",
                                                        "frame inner clip 94,54,106,66 origin 94,54",
                                                        "paint inner clip 96,56,106,66 origin 96,56", "update outside",
                                                        "update hidden"}));
    EXPECT_EQ(frame.clip, (GuiRect{0, 0, 640, 300})) << "restored";
    EXPECT_EQ(frame.origin, (GuiPoint{0, 0}));
    EXPECT_EQ(frame.ClipDepth(), 0u);
    (void)hidden;
}

TEST_F(Frame, AClientAreaWithoutSizeIsNotDrawn) {
    Add(frame, "flat", 10, 10, 8, 8, 0, 4);  // border 4 on both sides leaves 0 x 0
    // Right and bottom are 10 + 8 = 18. The border is drawn, but the empty client area gets no
    // paint call.
    frame.Draw();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"update flat", "frame flat clip 10,10,18,18 origin 10,10"}));
}

TEST_F(Frame, ClippedAwayComponentsAreNotPainted) {
    // Zero width leaves nothing to draw, so even the frame call is left out; the update still
    // happens.
    Add(frame, "empty", 10, 10, 0, 20, 0);
    frame.Draw();
    EXPECT_EQ(journal.events, std::vector<std::string>{"update empty"});
    frame.SetClip(10, 10, 20, 0);
    EXPECT_TRUE(frame.IsClippedAway());
    frame.SetClip(0, 0, 1, 1);
    EXPECT_FALSE(frame.IsClippedAway());
}

TEST_F(Frame, EmptyTreeDrawRestoresTheClip) {
    // Values other than the defaults, so a Draw that reset the clip instead of restoring it would
    // fail: 5 + 7 = 12, 6 + 8 = 14.
    frame.SetClip(5, 6, 7, 8);
    frame.SetOrigin(2, 3);
    frame.clipCalls.clear();
    frame.Draw();
    EXPECT_EQ(frame.clip, (GuiRect{5, 6, 12, 14}));
    EXPECT_EQ(frame.origin, (GuiPoint{2, 3}));
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(Frame, CloseHidesAndDestroys) {
    CTestWindow* a = Add(frame, "a", 0, 0, 10, 10);
    CTestWindow* deep = Add(*a, "deep", 0, 0, 5, 5);
    deep->SetId(77);
    journal.Clear();
    // The search reaches grandchildren. Hiding comes before destroying, which is why kGuiShow
    // precedes kGuiDestroying.
    frame.CloseById(77);
    EXPECT_EQ(journal.TypesFor("deep"), (std::vector<uint32_t>{kGuiShow, kGuiDestroying}));
    EXPECT_TRUE(deep->IsDestroyed());
    frame.CloseById(77);  // destroyed ones are not found again
    EXPECT_EQ(journal.Count("deep", kGuiShow), 1);
    frame.Close(a);
    frame.Cleanup();
    EXPECT_TRUE(frame.Children().empty());
}

// --- Services ---

struct FakeService : IService {};

// Keeps the pointers it is given, so the test can send events through them and see the frame sign
// off.
struct FakeWindowFrameService : IWindowFrameService {
    std::vector<IWindowFrameListener*> listeners;
    void AddListener(IWindowFrameListener* l) override { listeners.push_back(l); }
    void RemoveListener(IWindowFrameListener* l) override { std::erase(listeners, l); }
};

TEST_F(Frame, ServicePartFollowsInputAndWindowFrame) {
    IEnvironment env;
    FakeService early, late;
    FakeWindowFrameService window;
    env.SetService("Input", &early);
    // Attaching looks for services already registered; those added later are picked up as they
    // arrive, and a removed one is let go.
    env.SetService("GUI", frame.ServicePart());
    EXPECT_EQ(frame.Input(), &early) << "found on attach";
    env.RemoveService("Input");
    EXPECT_EQ(frame.Input(), nullptr);
    env.SetService("Input", &late);
    EXPECT_EQ(frame.Input(), &late) << "picked up when added";
    env.SetService("WindowFrame", &window);
    ASSERT_EQ(window.listeners.size(), 1u);
    Add(frame, "w", 0, 0, 10, 10);
    journal.Clear();
    EXPECT_TRUE(window.listeners[0]->OnWindowFrameEvent({kWindowFrameResized, 320, 200}));
    EXPECT_EQ(frame.Width(), 320);
    EXPECT_EQ(frame.Height(), 200);
    EXPECT_EQ(journal.TypesFor("w"), std::vector<uint32_t>{kGuiSize});
    window.listeners[0]->OnWindowFrameEvent({2, 1, 1});
    EXPECT_EQ(frame.Width(), 320) << "other event types are ignored";
    // The frame belongs to the fixture and outlives env and window, so removing its service part
    // has to drop both the input and the listener entry.
    env.RemoveService("GUI");
    EXPECT_EQ(frame.Input(), nullptr);
    EXPECT_TRUE(window.listeners.empty());
}

}  // namespace
