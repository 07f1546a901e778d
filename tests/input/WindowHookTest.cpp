/*
 * Covers how window messages reach the input object, either through the window's own procedure or
 * through a "SubclassManager" service when the environment offers one. The tests call Start(),
 * send messages to the window or to the registered callback, and compare the events in the
 * recorder with the state the input object reports. The first ones check that Release undoes the
 * hook without disturbing a window that has changed since. The rest follow characters, key
 * messages, wheel turns and mouse messages into events, handler calls, button masks and positions.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "input/ISubclassManager.h"

namespace {

// Only the address of this procedure matters: the test that installs it compares pointers and
// sends no message itself, so 77 is not checked.
plat::LRESULT OtherProc(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) { return 77; }

TEST_F(InputTest, HookReplacesTheProcedureAndReleaseRestoresIt) {
    plat::WNDPROC original = plat::GetWindowProc(window);
    Start();
    EXPECT_NE(plat::GetWindowProc(window), original);
    // Reset after Start(), so that the expected count of 1 covers the WM_NULL message alone.
    gameProcCalls = 0;
    Send(plat::WM_NULL);
    EXPECT_EQ(gameProcCalls, 1) << "messages go on to the game's procedure";
    input.Release();
    EXPECT_EQ(plat::GetWindowProc(window), original);
}

TEST_F(InputTest, ReleaseLeavesALaterSubclassAlone) {
    Start();
    plat::SetWindowProc(window, OtherProc);
    // Putting the original procedure back at this point would cut OtherProc out of the chain, so
    // Release may restore it only while the hook is still the current procedure.
    input.Release();
    EXPECT_EQ(plat::GetWindowProc(window), OtherProc);
}

TEST_F(InputTest, ReleaseAfterTheWindowIsGoneSkipsUnhooking) {
    Start();
    // No procedure is left to restore once the window is destroyed, and Release must still report
    // success.
    plat::DestroyWindow(window);
    EXPECT_TRUE(input.Release());
}

// Keeps the callback it is given, so a test can deliver a message by hand, and notes which
// messages were passed on. CallNext's 5 is a marker to recognise in the callback's result.
class FakeSubclassManager : public ISubclassManager {
public:
    bool RegisterHandler(const std::string& name, void* receiver, Callback callback) override {
        registered = name;
        // The parameter hides the member of the same name, hence this->.
        this->callback = std::move(callback);
        return answer;
    }
    bool UnregisterHandler(const std::string& name) override {
        unregistered = name;
        return true;
    }
    plat::LRESULT CallNext(const std::string& name, plat::HWND, uint32_t message, plat::WPARAM, plat::LPARAM) override {
        passedOn.push_back(message);
        return 5;
    }
    bool answer = true;
    std::string registered, unregistered;
    Callback callback;
    std::vector<uint32_t> passedOn;
};

TEST_F(InputTest, SubclassManagerCarriesTheMessagesWhenPresent) {
    FakeSubclassManager manager;
    // Has to precede Start(), which is when the input object registers its handler.
    environment.SetService("SubclassManager", &manager);
    plat::WNDPROC original = plat::GetWindowProc(window);
    Start();
    EXPECT_EQ(manager.registered, "XInput");
    EXPECT_EQ(plat::GetWindowProc(window), original) << "the procedure stays";
    ASSERT_TRUE(manager.callback);
    // The 5 can only come from CallNext, so the callback both handles the character and returns
    // the next handler's result.
    EXPECT_EQ(manager.callback(window, plat::WM_CHAR, 'A', 0), 5);
    EXPECT_EQ(manager.passedOn, std::vector<uint32_t>{plat::WM_CHAR});
    EXPECT_EQ(recorder.OfType(kInputChar).size(), 1u);
    input.Release();
    EXPECT_EQ(manager.unregistered, "XInput");
    // The environment was given the address of a local object, so the entry is removed before that
    // object goes out of scope.
    environment.RemoveService("SubclassManager");
}

TEST_F(InputTest, TypedCapitalAGivesItsKeyCodeAndCharacter) {
    Start();
    Send(plat::WM_CHAR, 'A');
    auto chars = recorder.OfType(kInputChar);
    ASSERT_EQ(chars.size(), 1u);
    // The event's a is the key code and b the character; 'A' is 65 in ASCII.
    EXPECT_EQ(chars[0].a, 30);
    EXPECT_EQ(chars[0].b, 65);
}

TEST_F(InputTest, WindowKeyMessagesCarryTheModifierMask) {
    Start();
    plat::headless::PressKey(kKeyLeftShift);
    // The held shift key has to be read in a frame before the messages arrive, or the mask would
    // not contain it yet.
    Frame();
    recorder.events.clear();
    Send(plat::WM_KEYDOWN, plat::VK_F3);
    Send(plat::WM_SYSKEYUP, plat::VK_F3);
    auto downs = recorder.OfType(kInputWindowKeyDown);
    auto ups = recorder.OfType(kInputWindowKeyUp);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].a, plat::VK_F3);
    EXPECT_EQ(downs[0].b, kModShift);
    EXPECT_EQ(ups[0].a, plat::VK_F3);
}

// A wheel message's raw delta, 120 to a notch and positive for up, with the events expected from
// it.
struct WheelCase {
    int delta;
    size_t ups, downs;
};

class WheelTurns : public InputTest, public ::testing::WithParamInterface<WheelCase> {};

struct WheelHandlers {
    int up = 0, down = 0;
    void OnUp() { ++up; }
    void OnDown() { ++down; }
};

TEST_P(WheelTurns, OneEventAndHandlerCallPerWholeNotch) {
    Start();
    WheelHandlers handlers;
    input.AddKeyHandler(&handlers, &WheelHandlers::OnUp, input.VKeyOfKey(kKeyWheelUp), kHandlerPressed);
    input.AddKeyHandler(&handlers, &WheelHandlers::OnDown, input.VKeyOfKey(kKeyWheelDown), kHandlerPressed);
    // The delta travels as a signed 16-bit value in the high word. Going through uint16_t stops
    // the sign from spreading into higher bits: -240 becomes 0xFF10, and wParam 0xFF100000.
    plat::WPARAM wParam = plat::WPARAM(uint16_t(int16_t(GetParam().delta))) << 16;
    Send(plat::WM_MOUSEWHEEL, wParam);
    EXPECT_EQ(recorder.OfType(kInputWheelUp).size(), GetParam().ups);
    EXPECT_EQ(recorder.OfType(kInputWheelDown).size(), GetParam().downs);
    EXPECT_EQ(handlers.up, int(GetParam().ups));
    EXPECT_EQ(handlers.down, int(GetParam().downs));
    EXPECT_FALSE(input.KeyPressed(kKeyWheelUp)) << "the wheel keys do not change state";
    EXPECT_FALSE(input.KeyPressed(kKeyWheelDown));
}

// Whole notches are counted by dividing by 120 and rounding toward zero: -240 gives two downs and
// 360 three ups, while 60 and -119 give nothing. Rounding down instead would turn -119 into one
// down.
INSTANTIATE_TEST_SUITE_P(Cases, WheelTurns,
                         ::testing::Values(WheelCase{-240, 0, 2}, WheelCase{60, 0, 0}, WheelCase{120, 1, 0},
                                           WheelCase{-119, 0, 0}, WheelCase{360, 3, 0}));

TEST_F(InputTest, MouseMessagesDriveTheButtonsAndPositionEvenWhileInactive) {
    Start();
    Send(plat::WM_ACTIVATE, plat::WA_INACTIVE);
    recorder.events.clear();
    plat::headless::InjectMouseMove(window, 12, 34);  // puts the pointer there
    Send(plat::WM_RBUTTONDOWN, plat::MK_RBUTTON | plat::MK_MBUTTON, plat::MakeLParam(12, 34));
    // The right button is bit 2 and the middle button bit 4, both taken from the message's wParam.
    EXPECT_EQ(input.MouseButtons(), 2 | 4);
    EXPECT_EQ(input.MouseX(), 12);
    EXPECT_EQ(input.MouseY(), 34);
    EXPECT_TRUE(recorder.events.empty());
    Frame();  // a reading has seen the press: its release goes out at once

    Send(plat::WM_ACTIVATE, plat::WA_ACTIVE);
    // On a button-up message wParam lists the buttons still held, so the mask falls from 6 to 4.
    Send(plat::WM_RBUTTONUP, plat::MK_MBUTTON, plat::MakeLParam(12, 34));
    EXPECT_EQ(input.MouseButtons(), 4);
    auto mouse = recorder.OfType(kInputMouse);
    ASSERT_EQ(mouse.size(), 1u);
    // The position is packed with x above the low 16 bits: 12 * 65536 + 34 = 786466.
    EXPECT_EQ(mouse[0].a, 12 * 65536 + 34);
    EXPECT_EQ(mouse[0].b, 4);
    ASSERT_EQ(recorder.OfType(kInputKeyUp).size(), 1u);
    EXPECT_EQ(recorder.OfType(kInputKeyUp)[0].a, kKeyMouseButton2);
}

TEST_F(InputTest, MouseWindowChoosesTheClientArea) {
    Start();
    plat::HWND other = plat::CreateWindow("InputTestClass", "other", plat::WS_OVERLAPPED, 100, 50, 200, 200, 0);
    plat::headless::InjectMouseMove(window, 200, 100);
    plat::POINT expected{200, 100};
    // The expected point goes from one client area to screen coordinates and into the other,
    // because the offset depends on where both windows lie.
    plat::ClientToScreen(window, expected);
    plat::ScreenToClient(other, expected);
    input.SetMouseWindow(other);
    Frame();
    EXPECT_EQ(input.MouseX(), expected.x);
    EXPECT_EQ(input.MouseY(), expected.y);
}

}  // namespace
