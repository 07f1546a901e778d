/*
 * Drives a small component tree through its root and checks what comes out. The windows write into
 * one shared journal: messages with type and position in one list, updates, notifies and deletions
 * as text in another. A typical test calls a tree operation or feeds a mouse message to the root's
 * HandleMessage, then compares the journal and the state of the tree. Destroyed components stay in
 * the tree until Cleanup, which Update also performs, while removed ones pass to the test. The
 * second fixture looks at tab order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "support/LogCapture.h"

namespace {

// A root with three children: a (10,10 100x50, border 5), b overlapping a (60,30 100x50), and
// c (300,200 50x50) holding c1 (5,5 20x20).
class ComponentTree : public ::testing::Test {
protected:
    // Hit tests prefer the child added last, so b lies over a where they overlap. The journal is
    // cleared at the end because adding a window sends it a message.
    void SetUp() override {
        a = Add(root, "a", 10, 10, 100, 50, 5);
        b = Add(root, "b", 60, 30, 100, 50);
        c = Add(root, "c", 300, 200, 50, 50);
        c1 = Add(*c, "c1", 5, 5, 20, 20);
        journal.Clear();
    }
    // The window is handed to the parent and the pointer is returned for inspection. A test that
    // takes the window out with RemoveChild has to delete it itself.
    CTestWindow* Add(CComponent& parent, const std::string& name, int x, int y, int w, int h, int border = 0,
                     uint32_t flags = 0) {
        auto* w1 = new CTestWindow(journal, name, x, y, w, h, border, flags);
        parent.AddChild(w1);
        return w1;
    }
    static std::string Named(CComponent* c) {
        auto* w = dynamic_cast<CTestWindow*>(c);
        return w ? w->name : "none";
    }

    // Declared before root because members are destroyed in reverse order: a window that writes to
    // the journal while root goes down still finds it alive.
    Journal journal;
    CRecordingFrame root;
    CTestWindow* a = nullptr;
    CTestWindow* b = nullptr;
    CTestWindow* c = nullptr;
    CTestWindow* c1 = nullptr;
};

TEST_F(ComponentTree, AddChildToSecondParentIsRefusedAndLogged) {
    {
        // The capture covers the one call; its lines are read through a static function after the
        // object has gone.
        LogCapture log;
        c->AddChild(a);
    }
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    EXPECT_EQ(LogCapture::Lines()[0], "[Error]Component already has parent!\n");
    EXPECT_EQ(a->Parent(), &root);
    EXPECT_EQ(c->Children().size(), 1u);
    EXPECT_TRUE(journal.messages.empty());
}

TEST_F(ComponentTree, AddAndRemoveSendTheirMessagesAndRemoveDoesNotDelete) {
    CTestWindow* d = Add(root, "d", 0, 0, 10, 10);
    EXPECT_EQ(journal.TypesFor("d"), std::vector<uint32_t>{kGuiAddedToParent});
    root.RemoveChild(d);
    EXPECT_EQ(journal.TypesFor("d"), (std::vector<uint32_t>{kGuiAddedToParent, kGuiRemovedFromParent}));
    EXPECT_EQ(d->Parent(), nullptr);
    EXPECT_EQ(root.Children().size(), 3u);
    root.RemoveChild(d);  // no longer a child: nothing
    EXPECT_EQ(journal.Count("d", kGuiRemovedFromParent), 1);
    root.Update(0.0f);
    EXPECT_TRUE(std::find(journal.events.begin(), journal.events.end(), "delete d") == journal.events.end());
    delete d;
}

TEST_F(ComponentTree, RemovingAComponentClearsEveryReferenceIntoIt) {
    // Focus, modality, capture and hover all point inside c when it is taken out.
    root.SetFocus(c1);
    root.SetModal(c1);
    root.SetCapture(c1);
    root.HandleMessage(Mouse(kGuiMouseMove, 310, 210));  // routed to the capture; c is hovered by nobody
    // Without the capture the same move sets the hover to c, the root's direct child under the
    // point. The capture is then set again so that all four references exist when c leaves.
    root.SetCapture(nullptr);
    root.HandleMessage(Mouse(kGuiMouseMove, 310, 210));
    root.SetCapture(c1);
    root.RemoveChild(c);
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_EQ(root.Modal(), nullptr);
    EXPECT_EQ(root.Capture(), nullptr);
    EXPECT_EQ(root.Hovered(), nullptr);
    EXPECT_FALSE(c1->Flags() & kCompFocused);
    delete c;
}

// DestroyChild marks the whole subtree and leaves it in place; the memory goes in Cleanup. Until
// then the pointers stay valid, which the checks on c, c1 and c2 rely on.
TEST_F(ComponentTree, DestroyReachesEveryDescendantOnceAndDeletesAtCleanup) {
    CTestWindow* c2 = Add(*c1, "c2", 0, 0, 5, 5);
    journal.Clear();
    root.DestroyChild(c);
    root.DestroyChild(c);  // already destroyed: nothing
    for (const char* who : {"c", "c1", "c2"}) EXPECT_EQ(journal.Count(who, kGuiDestroying), 1) << who;
    for (CComponent* w : {static_cast<CComponent*>(c), static_cast<CComponent*>(c1), static_cast<CComponent*>(c2)}) {
        EXPECT_TRUE(w->IsDestroyed());
        EXPECT_FALSE(w->IsVisible());
        EXPECT_FALSE(w->IsFocusable());
    }
    EXPECT_TRUE(journal.events.empty()) << "nothing is deleted before Cleanup";
    EXPECT_EQ(root.Children().size(), 3u);
    root.Cleanup();
    EXPECT_EQ(root.Children().size(), 2u);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"delete c", "delete c1", "delete c2"}));
}

// A component can destroy itself from its own message handler because deletion is deferred;
// deleting b at once would take the running handler away during the call.
TEST_F(ComponentTree, ComponentDestroyedWhileHandlingAClickGetsNothingMoreAndGoesAtCleanup) {
    b->onMessage = [&](const GuiMessage& m) {
        if (m.type == kGuiLButtonDown) root.DestroyChild(b);
    };
    EXPECT_EQ(root.Children().size(), 3u);
    root.HandleMessage(Mouse(kGuiLButtonDown, 100, 60));
    EXPECT_EQ(journal.Count("b", kGuiLButtonDown), 1);
    EXPECT_EQ(journal.Count("b", kGuiDestroying), 1);
    // The point lies over a and b; with b destroyed, a (under it) gets the next click.
    root.HandleMessage(Mouse(kGuiLButtonUp, 100, 40));
    // (100,40) is inside a's client area, (15,15) to (105,55), so a gets the plain button message
    // and not the frame variant.
    EXPECT_EQ(journal.Count("b", kGuiLButtonUp), 0);
    EXPECT_EQ(journal.Count("a", kGuiLButtonUp), 1);
    root.Update(0.0f);
    EXPECT_EQ(root.Children(), (std::vector<CComponent*>{a, c}));
}

// Children leave in two ways: those marked destroyed are deleted with their subtree, the others
// lose their parent and pass to the caller, who deletes them.
TEST_F(ComponentTree, RemoveAllChildrenDeletesTheDestroyedAndHandsBackTheRest) {
    root.DestroyChild(c);
    journal.Clear();
    root.RemoveAllChildren();
    EXPECT_TRUE(root.Children().empty());
    EXPECT_TRUE(journal.messages.empty()) << "no messages";
    // c and its child were waiting for Cleanup: the tree owns them, so they go now.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"delete c", "delete c1"}));
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
    root.Cleanup();
    EXPECT_EQ(journal.events.size(), 2u) << "nothing is deleted twice";
    delete a;
    delete b;
}

TEST_F(ComponentTree, DestroyChildrenOnlyHiddenKeepsVisibleOnes) {
    b->SetVisible(false);
    root.DestroyChildren(true);
    root.Cleanup();
    EXPECT_EQ(root.Children(), (std::vector<CComponent*>{a, c}));
    root.DestroyChildren(false);
    root.Cleanup();
    EXPECT_TRUE(root.Children().empty());
}

// Destroying the window unlinks it from c and clears the root's focus, so neither keeps a pointer
// to freed memory. No mark or Cleanup is involved.
TEST_F(ComponentTree, DeletingALinkedChildTakesItOutOfItsParent) {
    root.SetFocus(c1);
    delete c1;
    EXPECT_TRUE(c->Children().empty());
    EXPECT_EQ(root.GetFocus(), nullptr);
}

// Each direct child is flipped by itself, not set to a common state: b starts hidden and ends up
// shown while a and c go the other way.
TEST_F(ComponentTree, ToggleChildrenFlipsVisibility) {
    b->SetVisible(false);
    root.ToggleChildren();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(c->IsVisible());
    EXPECT_TRUE(c1->IsVisible()) << "grandchildren are not toggled";
}

// Points are in root coordinates. A rectangle includes its left and top edges but not its right
// and bottom. (310,210) is (10,10) inside c and so within c1, which covers 5 to 25; (340,240) is
// (40,40) inside c and misses c1. c ends at 300 + 50 = 350, so (350,250) is already outside.
TEST_F(ComponentTree, HitTest) {
    struct Case {
        const char* name;
        GuiPoint point;
        bool deep;
        bool forMouse;
        uint32_t bFlags;
        const char* expected;
    };
    const Case cases[] = {
        {"overlap prefers the last added", {70, 40}, false, true, 0, "b"},
        {"only the first", {20, 20}, false, true, 0, "a"},
        {"hidden is skipped", {70, 40}, false, true, kCompHidden, "a"},
        {"mouse-transparent skipped for the mouse", {70, 40}, false, true, kCompNoMouse, "a"},
        {"mouse-transparent found otherwise", {70, 40}, false, false, kCompNoMouse, "b"},
        {"not deep stops at the child", {310, 210}, false, true, 0, "c"},
        {"deep finds the grandchild", {310, 210}, true, true, 0, "c1"},
        {"deep falls back to the child", {340, 240}, true, true, 0, "c"},
        {"right and bottom edges are outside", {350, 250}, true, true, 0, nullptr},
        {"nothing there", {5, 5}, true, true, 0, nullptr},
    };
    for (const Case& k : cases) {
        // The first argument sets flags, the second clears them. Clearing whichever of the two the
        // case does not ask for undoes the case before: with kCompHidden wanted, kCompNoMouse is
        // cleared; with 0, both are.
        b->ChangeFlags(k.bFlags, ~k.bFlags & (kCompHidden | kCompNoMouse));
        EXPECT_EQ(Named(root.HitTest(k.point, k.deep, k.forMouse)), k.expected ? k.expected : "none") << k.name;
    }
}

// The root converts the point for the receiver, and the origin depends on the part hit. In the
// client area it is the client origin: (20,25) - (15,15) = (5,10). On the border it is the
// window's corner, (11,30) - (10,10) = (1,20); button and move types change to their frame
// variants and the answer is true. c1 starts at (305,205), so (306,207) arrives as (1,2).
TEST_F(ComponentTree, MouseRouting) {
    // a: rectangle (10,10)-(110,60), border 5, so its client area starts at (15,15).
    struct Case {
        const char* name;
        uint32_t type;
        GuiPoint point;
        const char* receiver;  // null: nobody
        uint32_t received;
        GuiPoint at;
        bool answer;
    };
    const Case cases[] = {
        {"move in the client area", kGuiMouseMove, {20, 25}, "a", kGuiMouseMove, {5, 10}, false},
        {"left down on the border", kGuiLButtonDown, {11, 30}, "a", kGuiFrameLButtonDown, {1, 20}, true},
        {"move on the border", kGuiMouseMove, {11, 30}, "a", kGuiFrameMouseMove, {1, 20}, true},
        {"left up on the border", kGuiLButtonUp, {11, 30}, "a", kGuiFrameLButtonUp, {1, 20}, true},
        {"right down on the border", kGuiRButtonDown, {11, 30}, "a", kGuiFrameRButtonDown, {1, 20}, true},
        {"right up on the border", kGuiRButtonUp, {11, 30}, "a", kGuiFrameRButtonUp, {1, 20}, true},
        {"wheel on the border is dropped", kGuiMouseWheel, {11, 30}, nullptr, 0, {}, false},
        {"wheel in the client area", kGuiMouseWheel, {20, 25}, "a", kGuiMouseWheel, {5, 10}, false},
        {"grandchild reached through its parent", kGuiLButtonDown, {306, 207}, "c1", kGuiLButtonDown, {1, 2}, false},
        {"nothing under the point", kGuiLButtonDown, {500, 10}, nullptr, 0, {}, false},
        {"frame move variant is not routed", kGuiFrameMouseMove, {20, 25}, nullptr, 0, {}, false},
        {"keys are not routed", kGuiKeyDown, {20, 25}, nullptr, 0, {}, false},
    };
    for (const Case& k : cases) {
        journal.Clear();
        bool answer = root.HandleMessage(Mouse(k.type, k.point.x, k.point.y));
        EXPECT_EQ(answer, k.answer) << k.name;
        std::vector<Journal::Entry> got;
        for (const auto& e : journal.messages)
            if (e.type != kGuiMouseLeave) got.push_back(e);
        if (!k.receiver) {
            EXPECT_TRUE(got.empty()) << k.name;
            continue;
        }
        // Calling back() on an empty vector is undefined, so a missing message has to end the test
        // here.
        ASSERT_FALSE(got.empty()) << k.name;
        EXPECT_EQ(got.back().who, k.receiver) << k.name;
        EXPECT_EQ(got.back().type, k.received) << k.name;
        EXPECT_EQ(got.back().x, k.at.x) << k.name;
        EXPECT_EQ(got.back().y, k.at.y) << k.name;
    }
}

TEST_F(ComponentTree, ChildAnswerIsTheAnswer) {
    // Client-area messages to a answer false in MouseRouting; here the window's own answer travels
    // back through the root.
    a->answer = 1;
    EXPECT_TRUE(root.HandleMessage(Mouse(kGuiLButtonDown, 20, 25)));
}

// The root remembers which direct child is under the pointer. When that changes, the former child
// gets a leave message if it carries kCompMouseOver. The flag is cleared with it, so one mark
// brings one leave.
TEST_F(ComponentTree, HoverChangesSendLeaveOnlyToAMarkedChild) {
    root.HandleMessage(Mouse(kGuiMouseMove, 20, 25));
    EXPECT_EQ(root.Hovered(), a);
    a->ChangeFlags(kCompMouseOver, 0);  // as a window class marks itself
    root.HandleMessage(Mouse(kGuiMouseMove, 310, 210));
    EXPECT_EQ(root.Hovered(), c);
    EXPECT_EQ(journal.Count("a", kGuiMouseLeave), 1);
    EXPECT_FALSE(a->Flags() & kCompMouseOver);
    EXPECT_EQ(journal.Count("c", kGuiMouseEnter), 0) << "routing sends no enter";
    root.HandleMessage(Mouse(kGuiMouseMove, 500, 10));
    EXPECT_EQ(root.Hovered(), nullptr);
    EXPECT_EQ(journal.Count("c", kGuiMouseLeave), 0) << "c carried no mark";
    root.HandleMessage(Mouse(kGuiMouseMove, 310, 210));
    c->ChangeFlags(kCompMouseOver, 0);
    EXPECT_FALSE(root.HandleMessage(Mouse(kGuiMouseLeave, 0, 0)));
    EXPECT_EQ(root.Hovered(), nullptr);
    EXPECT_EQ(journal.Count("c", kGuiMouseLeave), 1);
}

// The holder gets mouse messages wherever the pointer is, and the root answers true even for a
// click on c1 that answers false in MouseRouting. Enter and leave follow from comparing the
// pointer with c1's rectangle, (305,205) to (325,225).
TEST_F(ComponentTree, CaptureTakesEveryMouseMessageWithEnterAndLeave) {
    root.SetCapture(c1);
    // The new holder is notified with 8208 and the former one with 8209; on a direct hand-over the
    // former one hears first.
    EXPECT_EQ(journal.events, std::vector<std::string>{"c1 notify 8208"});
    // The steps form one sequence: whether enter or leave is due depends on where the step before
    // left the pointer. Going from (307,207) to (400,400) gives leave, then move; the later steps
    // out there give no second leave.
    struct Step {
        uint32_t type;
        GuiPoint point;
        std::vector<uint32_t> c1Gets;
    };
    const Step steps[] = {
        {kGuiMouseMove, {20, 25}, {kGuiMouseMove}},  // over a, outside c1: still c1's
        {kGuiMouseMove, {306, 207}, {kGuiMouseEnter, kGuiMouseMove}},
        {kGuiLButtonDown, {307, 207}, {kGuiLButtonDown}},
        {kGuiMouseMove, {400, 400}, {kGuiMouseLeave, kGuiMouseMove}},
        {kGuiRButtonUp, {400, 400}, {kGuiRButtonUp}},
        {kGuiMouseWheel, {400, 400}, {kGuiMouseWheel}},
    };
    for (const Step& s : steps) {
        journal.Clear();
        EXPECT_TRUE(root.HandleMessage(Mouse(s.type, s.point.x, s.point.y)));
        EXPECT_EQ(journal.TypesFor("c1"), s.c1Gets) << s.type;
        EXPECT_TRUE(journal.TypesFor("a").empty());
    }
    journal.Clear();
    root.HandleMessage(Mouse(kGuiLButtonDown, 306, 208));
    EXPECT_EQ(journal.messages.back().x, 1) << "positions arrive in c1's coordinates";
    EXPECT_EQ(journal.messages.back().y, 3);
    journal.Clear();
    root.SetCapture(a);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"c1 notify 8209", "a notify 8208"}));
    journal.Clear();
    root.ReleaseCapture();
    EXPECT_EQ(journal.events, std::vector<std::string>{"a notify 8209"});
    EXPECT_EQ(root.Capture(), nullptr);
}

// A modal component confines mouse input to its own subtree: c1 inside c still gets its click,
// while one on a is dropped with the answer false.
TEST_F(ComponentTree, ModalComponentBlocksEverythingOutsideIt) {
    c->SetModal(c);  // kept on the root whoever is asked
    EXPECT_EQ(root.Modal(), c);
    EXPECT_TRUE(root.IsBlocked(a));
    EXPECT_FALSE(root.IsBlocked(c1));
    EXPECT_FALSE(root.HandleMessage(Mouse(kGuiLButtonDown, 20, 25)));
    EXPECT_TRUE(journal.TypesFor("a").empty());
    root.HandleMessage(Mouse(kGuiLButtonDown, 306, 207));
    EXPECT_EQ(journal.Count("c1", kGuiLButtonDown), 1);
    root.SetModal(nullptr);
    EXPECT_FALSE(root.IsBlocked(a));
}

// The distance from the component's corner to the grabbed point is kept during the drag. A move to
// (320,230) puts the corner at (315,225) on the root, which is (15,25) inside c at (300,200).
TEST_F(ComponentTree, DraggingKeepsTheGrabOffsetUntilTheButtonsAreUp) {
    root.BeginDrag(c1, {310, 210});  // c1 sits at (305,205) on screen: grabbed at (5,5)
    EXPECT_TRUE(c1->Flags() & kCompDragged);
    EXPECT_TRUE(root.HandleMessage(Mouse(kGuiLButtonDown, 20, 25)));
    EXPECT_TRUE(journal.TypesFor("a").empty()) << "a drag swallows everything but moves";
    EXPECT_TRUE(root.HandleMessage(Mouse(kGuiMouseMove, 320, 230, kGuiButtonLeft)));
    EXPECT_EQ(journal.TypesFor("c1"), std::vector<uint32_t>{kGuiMoveTo});
    EXPECT_EQ(c1->GetPosition(), (GuiPoint{15, 25}));
    // A move without buttons in its flags ends the drag first, so c1 stays put and a, under the
    // point, receives the move.
    root.HandleMessage(Mouse(kGuiMouseMove, 20, 25, 0));
    EXPECT_EQ(root.Dragged(), nullptr);
    EXPECT_FALSE(c1->Flags() & kCompDragged);
    EXPECT_EQ(c1->GetPosition(), (GuiPoint{15, 25}));
    EXPECT_EQ(journal.Count("a", kGuiMouseMove), 1) << "the release move is routed as usual";
}

// A disabled component swallows the message by answering true, and nothing reaches its children.
// Routing does not pass over a disabled child, though: a is still hit and still sent the click.
TEST_F(ComponentTree, DisabledComponentAnswersTrueWithoutActing) {
    root.SetEnabled(false);
    EXPECT_TRUE(root.HandleMessage(Mouse(kGuiLButtonDown, 20, 25)));
    EXPECT_TRUE(journal.messages.empty());
    root.SetEnabled(true);
    a->SetEnabled(false);
    root.HandleMessage(Mouse(kGuiLButtonDown, 20, 25));
    EXPECT_EQ(journal.Count("a", kGuiLButtonDown), 1);
}

// The size in each message is the root's new one, not the receiver's own.
TEST_F(ComponentTree, ResizeBroadcastsTheNewSizeParentsFirst) {
    root.Resize(640, 300);
    EXPECT_EQ(root.Width(), 640);
    EXPECT_EQ(root.Height(), 300);
    std::vector<std::string> order;
    for (const auto& e : journal.messages) {
        EXPECT_EQ(e.type, kGuiSize);
        EXPECT_EQ(e.x, 640);
        EXPECT_EQ(e.y, 300);
        order.push_back(e.who);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "c1"}));
}

TEST_F(ComponentTree, UpdateWalksDepthFirstAndStopsEachQueueAtTheFirstHandledEntry) {
    // c handles code 2, so its queue stops there for this update. The handled entry is used up and
    // 3 waits for the next call, which leaves a count of 1.
    c->stopCode = 2;
    for (uint32_t code : {1u, 2u, 3u}) c->Queue(GuiNotification{c, 0, code});
    root.Update(0.25f);
    EXPECT_FLOAT_EQ(root.Elapsed(), 0.25f);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"update a", "update b", "update c", "update c1", "c queued 1", "c queued 2"}));
    EXPECT_EQ(c->QueuedCount(), 1u);
}

TEST_F(ComponentTree, UpdateDeletesWhatWasDestroyedDuringIt) {
    b->onMessage = nullptr;
    struct Destroyer : CTestWindow {
        using CTestWindow::CTestWindow;
        // Destroys itself while the parent is walking its children. The mark leaves the child list
        // intact during the walk; the deletion follows before the same Update returns.
        void OnUpdate(float) override { Parent()->DestroyChild(this); }
    };
    root.AddChild(new Destroyer(journal, "d", 0, 0, 1, 1));
    root.Update(0.0f);
    EXPECT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(journal.events.back(), "delete d");
}

struct RecordingListener : IGuiListener {
    std::vector<GuiNotification> got;
    bool answer = false;
    bool OnGuiEvent(const GuiNotification& n) override {
        got.push_back(n);
        return answer;
    }
};

// The call is made on the root, yet the sender inside the notification decides whose handlers and
// listeners run. The fields are sender, id, code and p1, so 7 selects the handlers and 11 is
// passed along. Handlers added for the same code run in the order added.
TEST_F(ComponentTree, FireNotificationRunsTheSendersHandlersThenItsListeners) {
    RecordingListener onA, onRoot;
    a->AddListener(&onA);
    root.AddListener(&onRoot);
    std::vector<std::string> order;
    a->AddHandler(7, [&](const GuiNotification&) { order.push_back("handler 7"); });
    a->AddHandler(7, [&](const GuiNotification&) { order.push_back("second 7"); });
    a->AddHandler(8, [&](const GuiNotification&) { order.push_back("handler 8"); });
    onA.answer = true;
    EXPECT_TRUE(root.FireNotification(GuiNotification{a, 0, 7, 11}));
    EXPECT_EQ(order, (std::vector<std::string>{"handler 7", "second 7"}));
    ASSERT_EQ(onA.got.size(), 1u);
    EXPECT_EQ(onA.got[0].p1, 11);
    EXPECT_TRUE(onRoot.got.empty());
}

TEST_F(ComponentTree, PostNotificationGoesToTheRootsListenersUnlessTheSenderIsDestroyed) {
    RecordingListener onA, onRoot;
    a->AddListener(&onA);
    root.AddListener(&onRoot);
    c1->PostNotification(c1, 42, 99, 1, 2, 3, 4);
    ASSERT_EQ(onRoot.got.size(), 1u);
    EXPECT_EQ(onRoot.got[0].sender, c1);
    EXPECT_EQ(onRoot.got[0].id, 42);
    EXPECT_EQ(onRoot.got[0].p4, 4);
    EXPECT_TRUE(onA.got.empty());
    // Marks c1 along with c but does not delete it yet, so the next call is made on a living
    // object and is dropped because of the mark.
    root.DestroyChild(c);
    c1->PostNotification(c1, 42, 99);
    EXPECT_EQ(onRoot.got.size(), 1u);
}

// For x the client origin of inner is 10 + 5 + 10 + 2 = 27, for y 10 + 5 + 20 + 2 = 37, so (1,1)
// becomes (28,38). Seen from a, just inner's own part counts: (12,22). Rectangles shift all four
// edges alike and keep their size.
TEST_F(ComponentTree, CoordinateConversionsAddPositionAndClientOffsetPerLevel) {
    CTestWindow* inner = Add(*a, "inner", 10, 20, 30, 30, 2);
    // inner's client origin: a (10,10) + a's border 5 + inner (10,20) + inner's border 2.
    EXPECT_EQ(root.PointFromDescendant(inner, {1, 1}), (GuiPoint{28, 38}));
    EXPECT_EQ(root.PointToDescendant(inner, {28, 38}), (GuiPoint{1, 1}));
    EXPECT_EQ(a->PointFromDescendant(inner, {0, 0}), (GuiPoint{12, 22}));
    EXPECT_EQ(root.RectFromDescendant(inner, {0, 0, 4, 4}), (GuiRect{27, 37, 31, 41}));
    EXPECT_EQ(root.RectToDescendant(inner, {27, 37, 31, 41}), (GuiRect{0, 0, 4, 4}));
    EXPECT_EQ(inner->GetRoot(), &root);
    EXPECT_EQ(root.GetRoot(), &root);
}

// Tab order: the children of a row, with the flags given per child.
class FocusOrder : public ::testing::Test {
protected:
    CTestWindow* Add(CComponent& parent, const std::string& name, uint32_t flags) {
        auto* w = new CTestWindow(journal, name, 0, 0, 10, 10, 0, flags);
        parent.AddChild(w);
        return w;
    }
    Journal journal;
    CRecordingFrame root;
};

// The search starts at the given child's place in the order t1, hidden, plain, t2, t3 and passes
// over what is hidden or no tab stop. A start that cannot take the focus itself still counts as a
// place.
TEST_F(FocusOrder, NextFocusable) {
    CTestWindow* t1 = Add(root, "t1", kCompTabStop);
    CTestWindow* hidden = Add(root, "hidden", kCompTabStop | kCompHidden);
    CTestWindow* plain = Add(root, "plain", kCompNoFocus);
    CTestWindow* t2 = Add(root, "t2", kCompTabStop);
    CTestWindow* t3 = Add(root, "t3", kCompTabStop);
    struct Case {
        const char* name;
        CComponent* from;
        bool backwards;
        CComponent* expected;
    };
    const Case cases[] = {
        {"next tab stop", t1, false, t2},
        {"wraps to the first tab stop", t3, false, t1},
        {"backwards", t2, true, t1},
        {"backwards wraps", t1, true, t3},
        {"from a hidden child", hidden, false, t2},
        {"from an unfocusable child", plain, false, t2},
        {"from nowhere: the first tab stop", nullptr, false, t1},
        {"from nowhere backwards: the last", nullptr, true, t3},
    };
    for (const Case& k : cases) EXPECT_EQ(root.NextFocusable(k.from, k.backwards), k.expected) << k.name;
    EXPECT_EQ(t1->NextFocusable(t1, false), nullptr) << "no children: none";
}

// A container that is no tab stop is still searched if it can take the focus; kCompNoFocus on
// closed shuts off its child too. From in2 the wrap stays inside box, although the root has t1 to
// offer.
TEST_F(FocusOrder, NextFocusableSearchesInsideAFocusableContainer) {
    CTestWindow* t1 = Add(root, "t1", kCompTabStop);
    CTestWindow* box = Add(root, "box", 0);
    CTestWindow* in1 = Add(*box, "in1", kCompTabStop);
    CTestWindow* in2 = Add(*box, "in2", kCompTabStop);
    CTestWindow* closed = Add(root, "closed", kCompNoFocus);
    Add(*closed, "unreachable", kCompTabStop);
    EXPECT_EQ(root.NextFocusable(in1, false), in2);
    EXPECT_EQ(root.NextFocusable(in2, false), in1) << "the container answers its own wrap";
    EXPECT_EQ(root.NextFocusable(t1, false), in1);
}

// With no tab stop to go to, the result is the starting component and not null, so setting the
// focus to it changes nothing.
TEST_F(FocusOrder, NoTabStopLeavesTheFocusWhereItIs) {
    CTestWindow* only = Add(root, "only", 0);
    EXPECT_EQ(root.NextFocusable(only, false), only);
}

// t2 gives way to t3, and hiding t3 wraps around to t1. When t1 is hidden as well no stop is left,
// so the focus remains on a hidden window.
TEST_F(FocusOrder, HidingTheFocusMovesItToTheNextTabStop) {
    CTestWindow* t1 = Add(root, "t1", kCompTabStop);
    CTestWindow* t2 = Add(root, "t2", kCompTabStop);
    CTestWindow* t3 = Add(root, "t3", kCompTabStop);
    root.SetFocus(t2);
    t2->SetVisible(false);
    EXPECT_EQ(root.GetFocus(), t3);
    t3->SetVisible(false);
    EXPECT_EQ(root.GetFocus(), t1);
    t1->SetVisible(false);
    EXPECT_EQ(root.GetFocus(), t1) << "no visible tab stop left: the focus stays";
}

}  // namespace
