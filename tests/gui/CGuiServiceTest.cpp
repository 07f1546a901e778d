/*
 * Checks the GUI service against real bitmap pages and against its environment. Windows with known
 * colours are drawn through Render, and the page's pixels, clip rectangle and origin are read
 * back; the clip tests work on the service directly after SetPage. Both meet one conversion: the
 * service takes a position and a size, while the page keeps inclusive right and bottom edges. The
 * last tests follow input events to the tree and check that destroying the GUI cuts that
 * connection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "graphics/CWinGPage.h"
#include "gui/CGuiService.h"
#include "input/XBasicInput.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kGrey = 0x808080;

std::vector<uint32_t> Pixels(const CGfxPage& page) {
    std::vector<uint32_t> out;
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x) out.push_back(page.GetPixel(x, y));
    return out;
}

class GuiOnPage : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a page that was not created.
    void SetUp() override { ASSERT_TRUE(page.Create(0, 40, 30, 32)); }
    CTestWindow* Add(CComponent& parent, const std::string& name, int x, int y, int w, int h, int border,
                     uint32_t colour, uint32_t flags = 0) {
        auto* win = new CTestWindow(journal, name, x, y, w, h, border, flags, colour);
        parent.AddChild(win);
        return win;
    }
    Journal journal;
    CWinGPage page;
    CGuiService gui;
};

TEST_F(GuiOnPage, EmptyTreeChangesNoPixelAndKeepsClipAndOrigin) {
    // Varying values make a stray write or a shift visible. The clip is narrowed only after the
    // whole page is filled.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) page.PutPixel(x, y, uint32_t(x * 977 + y * 131), true);
    page.SetClipRect(3, 4, 30, 20);
    page.SetOrigin(2, 1);
    std::vector<uint32_t> before = Pixels(page);
    gui.Update(0.02f);
    gui.Render(&page);
    EXPECT_EQ(Pixels(page), before);
    EXPECT_EQ((std::vector<int>{page.GetClipLeft(), page.GetClipTop(), page.GetClipRight(), page.GetClipBottom()}),
              (std::vector<int>{3, 4, 30, 20}));
    EXPECT_EQ(page.GetOriginX(), 2);
    EXPECT_EQ(page.GetOriginY(), 1);
    EXPECT_EQ(gui.Width(), 40) << "the frame takes the page's size";
    EXPECT_EQ(gui.Height(), 30);
}

TEST_F(GuiOnPage, NestedChildrenAreClippedToTheirParentsAndToThePage) {
    // a: (2,2) 20 x 14 with a 2-pixel red border and a green client area (4,4)-(19,13);
    // a1 inside a's client area at (10,5), 12 x 8, blue: sticks out right and below;
    // c: (34,25) 10 x 10, grey border 1 and yellow client: runs off the page;
    // off: entirely right of the page; hidden: over a, never drawn.
    CTestWindow* a = Add(gui, "a", 2, 2, 20, 14, 2, kGreen);
    a->borderColour = kRed;
    Add(*a, "a1", 10, 5, 12, 8, 0, kBlue)->borderColour = kBlue;
    Add(gui, "c", 34, 25, 10, 10, 1, kYellow)->borderColour = kGrey;
    Add(gui, "off", 50, 5, 5, 5, 0, kRed)->borderColour = kRed;
    Add(gui, "hidden", 0, 0, 30, 30, 0, kRed, kCompHidden)->borderColour = kRed;
    gui.Render(&page);

    // Corners are inclusive. The checks below go from the topmost layer down and the first match
    // wins: a1 starts at (4,4) + (10,5) = (14,9) and is cut at a's client corner (19,13), c is cut
    // at the page's (39,29).
    auto inside = [](int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    int wrong = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint32_t expected = 0;
            if (inside(x, y, 14, 9, 19, 13))
                expected = kBlue;
            else if (inside(x, y, 4, 4, 19, 13))
                expected = kGreen;
            else if (inside(x, y, 2, 2, 21, 15))
                expected = kRed;
            else if (inside(x, y, 35, 26, 39, 29))
                expected = kYellow;
            else if (inside(x, y, 34, 25, 39, 29))
                expected = kGrey;
            if (page.GetPixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << std::hex << page.GetPixel(x, y)
                              << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(page.GetClipRight(), 39) << "the whole-page clip is restored";
    EXPECT_EQ(page.GetOriginX(), 0);
}

TEST_F(GuiOnPage, ClipStackRestoresThePagesInclusiveRectangle) {
    CWinGPage big;
    ASSERT_TRUE(big.Create(0, 640, 300, 16));
    gui.SetPage(&big);
    // The push stores the rectangle given and the pop brings it back: right is 10 + 100 - 1 = 109,
    // bottom 20 + 50 - 1 = 69. SaveClip reads the page and reverses this: 109 - 10 + 1 = 100.
    gui.PushClip(10, 20, 100, 50, 0, 0);
    gui.SetClip(0, 0, 5, 5);
    gui.PopClip();
    EXPECT_EQ((std::vector<int>{big.GetClipLeft(), big.GetClipTop(), big.GetClipRight(), big.GetClipBottom()}),
              (std::vector<int>{10, 20, 109, 69}));
    gui.SaveClip();
    int x = 0, y = 0, w = 0, h = 0, ox = -1, oy = -1;
    gui.GetClip(x, y, w, h, ox, oy);
    EXPECT_EQ((std::vector<int>{x, y, w, h, ox, oy}), (std::vector<int>{10, 20, 100, 50, 0, 0}));
}

TEST_F(GuiOnPage, SetClipMarksEmptyAndOffPageRectanglesClippedAway) {
    gui.SetPage(&page);
    struct Case {
        int x, y, w, h;
        bool away;
    };
    const Case cases[] = {
        {5, 5, 0, 10, true},    {5, 5, 10, 0, true},   {5, 5, -3, 10, true},    {45, 5, 10, 10, true},
        {5, -20, 10, 10, true}, {5, 5, 10, 10, false}, {35, 25, 10, 10, false},
    };
    for (const Case& k : cases) {
        gui.SetClip(k.x, k.y, k.w, k.h);
        EXPECT_EQ(gui.IsClippedAway(), k.away) << k.x << "," << k.y << " " << k.w << "x" << k.h;
    }
    // Left by the last case: 35 + 10 - 1 = 44 would pass the page's edge, so the clip ends at 39.
    EXPECT_EQ(page.GetClipRight(), 39) << "an off-page part is cut away";
}

TEST(GuiServiceWithoutPage, DrawsNothingAndKeepsItsStacksBalanced) {
    Journal journal;
    CGuiService gui;
    gui.AddChild(new CTestWindow(journal, "w", 0, 0, 10, 10));
    gui.Draw();
    // GetClip on an empty stack leaves its arguments untouched, so a surviving -1 shows that Draw
    // popped all it pushed.
    int x = -1, y = -1, w = -1, h = -1, ox = -1, oy = -1;
    gui.GetClip(x, y, w, h, ox, oy);
    EXPECT_EQ(x, -1) << "nothing left on the stack";
}

// --- The service and the input ---

class FakeInput : public XBasicInput {
public:
    bool Update() override { return true; }
    bool ShiftPressed() override { return shift; }
    bool shift = false;
};

TEST(GuiServiceRegistration, InputEventsReachTheTreeWhileRegistered) {
    IEnvironment env;
    FakeInput input;
    // Registered before the GUI is built, so the new service finds it and starts listening.
    env.SetService("Input", &input);
    Journal journal;
    auto* gui = new CGuiService(&env);
    EXPECT_EQ(env.GetService("GUI"), gui->ServicePart());
    EXPECT_EQ(gui->Input(), &input);
    auto* a = new CTestWindow(journal, "a", 0, 0, 10, 10, 0, kCompTabStop);
    auto* b = new CTestWindow(journal, "b", 20, 0, 10, 10, 0, kCompTabStop);
    gui->AddChild(a);
    gui->AddChild(b);
    journal.Clear();

    // x sits in the upper half and y in the lower, here (5,6) inside a. The 1 is the left button,
    // newly held, so a button message comes before the move.
    input.Dispatch(InputEvent{kInputMouse, (5 << 16) | 6, 1, ""});
    EXPECT_EQ(journal.TypesFor("a"), (std::vector<uint32_t>{kGuiLButtonDown, kGuiMouseMove}));
    gui->SetFocus(a);
    input.shift = true;
    input.Dispatch(InputEvent{kInputKeyDown, CWindowFrame::kTabKey, 2, ""});
    EXPECT_EQ(gui->GetFocus(), b) << "Shift+Tab from the first wraps to the last";

    // Has to happen while env and input still exist, since the destruction signs off from both.
    delete gui;
    EXPECT_EQ(env.GetService("GUI"), nullptr);
    EXPECT_EQ(input.Count(), 0u) << "the input no longer calls the destroyed frame";
}

TEST(GuiServiceRegistration, ProcessWideServiceIsRegisteredAsGui) {
    CGuiService& gui = GetGuiService();
    EXPECT_EQ(&gui, &GetGuiService());
    EXPECT_EQ(GetEnvironment().GetService("GUI"), gui.ServicePart());
}

}  // namespace
