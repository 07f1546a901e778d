// The SDL devices and the SDL window's mouse messages, driven by events pushed into SDL's
// queue and by SDL's virtual joysticks on the dummy video driver: the same way real devices
// come in, up to the input's virtual keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/CDXInput.h"
#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/SdlWindowFixture.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"
#include "platform/sdl/SdlSyntheticInput.h"

using namespace plat;

namespace {

// Listens to the input and keeps its events, so that a test can count how many of one type
// arrived.
struct Recorder : IInputListener {
    std::vector<InputEvent> events;
    bool OnInputEvent(const InputEvent& e) override {
        // Events of type kInputMouse are left out of the list; wheel events have types of their
        // own and are kept.
        if (e.type != kInputMouse) events.push_back(e);
        return false;
    }
    int Count(int type) const {
        int n = 0;
        for (const InputEvent& e : events) n += e.type == type;
        return n;
    }
};

// The game window on SDL with the input hooked into it.
class SdlInputTest : public SdlWindowFixture {
protected:
    void SetUp() override {
        SdlWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Pump();
    }
    void TearDown() override {
        input.reset();
        sdl::DetachVirtualJoysticks();
        SdlWindowFixture::TearDown();
    }

    // Devices attached so far are the ones the input sees.
    void Start() {
        input = std::make_unique<CDXInput>();
        ASSERT_TRUE(input->Initialize(&environment, window));
        Send(WM_ACTIVATE, WA_ACTIVE);  // the dummy desktop may not have given it the focus
        input->Update();               // acquires the devices
        input->AddListener(&recorder);
    }
    void Send(uint32_t message, WPARAM wParam) { SendMessage(window, message, wParam, 0); }
    // Hands every waiting SDL event to the window as its messages.
    void Pump() {
        MSG m;
        while (PeekMessage(m, true)) DispatchMessage(m);
    }
    // The page pixel the input reports after the pointer moved to (x, y) of the output.
    POINT PointerAt(int x, int y) {
        EXPECT_TRUE(sdl::PushMouseMotion(window, x, y, 0, 0));
        Pump();
        return POINT{input->MouseX(), input->MouseY()};
    }

    IEnvironment environment;
    std::unique_ptr<CDXInput> input;
    Recorder recorder;
};

TEST_F(SdlInputTest, MouseButtonsBecomeLeftRightMiddleInThatOrder) {
    Start();
    const struct {
        int sdlButton;
        int keyCode;
        int mask;
    } cases[] = {
        {sdl::kSdlButtonLeft, 216, 1},
        {sdl::kSdlButtonRight, 217, 2},
        {sdl::kSdlButtonMiddle, 218, 4},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sdl::PushMouseButton(window, c.sdlButton, true, 10, 10));
        Pump();
        EXPECT_TRUE(input->KeyPressed(c.keyCode)) << c.sdlButton;
        EXPECT_EQ(input->MouseButtons(), c.mask) << c.sdlButton;
        input->Update();  // a reading sees the press: the release then goes out at once
        ASSERT_TRUE(sdl::PushMouseButton(window, c.sdlButton, false, 10, 10));
        Pump();
        EXPECT_FALSE(input->KeyPressed(c.keyCode)) << c.sdlButton;
    }
}

// A click whose release comes before the next reading (a touchpad tap, xdotool click): that
// reading sees the button pressed, as a new press, and the one after it released.
TEST_F(SdlInputTest, ClickBetweenTwoReadingsIsSeen) {
    Start();
    input->Update();
    for (int sdlButton : {sdl::kSdlButtonLeft, sdl::kSdlButtonRight}) {
        const int code = sdlButton == sdl::kSdlButtonLeft ? 216 : 217;
        ASSERT_TRUE(sdl::PushMouseButton(window, sdlButton, true, 10, 10));
        ASSERT_TRUE(sdl::PushMouseButton(window, sdlButton, false, 10, 10));
        Pump();
        input->Update();
        EXPECT_TRUE(input->KeyPressed(code)) << sdlButton;
        EXPECT_TRUE(input->ReleasedKeyPressed(code)) << sdlButton;
        input->Update();
        EXPECT_FALSE(input->KeyPressed(code)) << sdlButton;
    }
    EXPECT_EQ(recorder.Count(kInputKeyDown), 2);
    EXPECT_EQ(recorder.Count(kInputKeyUp), 2);
}

TEST_F(SdlInputTest, WheelNotchesArriveAsEventsAndAsTheWheelAxis) {
    Start();
    // The upward key lies two after the first virtual key of the wheel axis; the name check below
    // catches a shift in that numbering.
    int wheelUp = input->VKeyOfKey(215) + 2;
    ASSERT_EQ(input->VKeyName(wheelUp), "Wheel up");
    ASSERT_TRUE(sdl::PushMouseWheel(window, 2, false));
    Pump();
    EXPECT_EQ(recorder.Count(kInputWheelUp), 2);
    input->Update();
    EXPECT_TRUE(input->VKeyPressed(wheelUp)) << "two notches are 240 units of motion";
    // No notch came since the last reading, so the axis is back at zero and the key is released.
    input->Update();
    EXPECT_FALSE(input->VKeyPressed(wheelUp));
    // A desktop with natural scrolling flips the direction; the notch still counts as down.
    ASSERT_TRUE(sdl::PushMouseWheel(window, 1, true));
    Pump();
    EXPECT_EQ(recorder.Count(kInputWheelDown), 1);
}

TEST_F(SdlInputTest, MotionAddsUpBetweenReadings) {
    Start();
    // Two small moves, each within the threshold of 5, make one that is not.
    ASSERT_TRUE(sdl::PushMouseMotion(window, 13, 10, 3, 0));
    ASSERT_TRUE(sdl::PushMouseMotion(window, 17, 8, 4, -2));
    Pump();
    // These keys follow the change between two readings, not the motion itself: going from 0 to 3
    // + 4 = 7 presses 213, and going from 7 back to 0 presses 212 at the next Update.
    input->Update();
    EXPECT_TRUE(input->KeyPressed(213)) << "moved right by 7";
    EXPECT_FALSE(input->KeyPressed(212));
    EXPECT_FALSE(input->KeyPressed(214)) << "up by 2 only";
    input->Update();
    EXPECT_TRUE(input->KeyPressed(212)) << "stopping is a change of 7 to the left";
    EXPECT_FALSE(input->KeyPressed(213));
}

TEST_F(SdlInputTest, VirtualJoystickAxesRecentreAndHatsPointTheirWay) {
    int pad = sdl::AttachVirtualJoystick("Test Pad", 2, 4, 1);
    if (pad < 0) GTEST_SKIP() << "SDL offers no virtual joystick here";
    Start();
    ASSERT_EQ(input->DeviceName(2), "Test Pad");
    struct AxisStep {
        int16_t value;
        bool low, high;
    };
    const AxisStep steps[] = {
        {-32768, true, false}, {0, false, false}, {32767, false, true}, {0, false, false}, {-16000, false, false}};
    for (const AxisStep& s : steps) {
        ASSERT_TRUE(sdl::SetVirtualJoystickAxis(pad, 1, s.value));
        input->Update();
        EXPECT_EQ(input->KeyPressed(221), s.low) << s.value;
        EXPECT_EQ(input->KeyPressed(222), s.high) << s.value;
        EXPECT_FALSE(input->KeyPressed(219)) << "the X axis stays at rest";
    }
    ASSERT_TRUE(sdl::SetVirtualJoystickButton(pad, 3, true));
    input->Update();
    EXPECT_TRUE(input->KeyPressed(226)) << "fourth button";

    int hat = input->VKeyOfKey(222) + 1 + 4;
    ASSERT_EQ(input->VKeyName(hat), "Hat Switch left");
    struct HatStep {
        uint8_t bits;
        bool left, right, up, down;
    };
    const HatStep hats[] = {
        {sdl::kSdlHatUp, false, false, true, false},
        {sdl::kSdlHatUp | sdl::kSdlHatRight, false, true, true, false},
        {sdl::kSdlHatRight, false, true, false, false},
        {sdl::kSdlHatDown | sdl::kSdlHatRight, false, true, false, true},
        {sdl::kSdlHatDown, false, false, false, true},
        {sdl::kSdlHatDown | sdl::kSdlHatLeft, true, false, false, true},
        {sdl::kSdlHatLeft, true, false, false, false},
        {sdl::kSdlHatUp | sdl::kSdlHatLeft, true, false, true, false},
        {0, false, false, false, false},
    };
    for (const HatStep& s : hats) {
        ASSERT_TRUE(sdl::SetVirtualJoystickHat(pad, 0, s.bits));
        input->Update();
        EXPECT_EQ(input->VKeyPressed(hat), s.left) << int(s.bits);
        EXPECT_EQ(input->VKeyPressed(hat + 1), s.right) << int(s.bits);
        EXPECT_EQ(input->VKeyPressed(hat + 2), s.up) << int(s.bits);
        EXPECT_EQ(input->VKeyPressed(hat + 3), s.down) << int(s.bits);
    }
}

// A pointer position in output pixels and the page pixel it must be reported as.
struct PointerCase {
    int x, y, pageX, pageY;
};

TEST_F(SdlInputTest, PointerIsMeasuredInPagePixelsInAWindowAndInFullScreen) {
    Start();
    auto check = [&](const char* what, const std::vector<PointerCase>& cases) {
        for (const PointerCase& c : cases) {
            POINT p = PointerAt(c.x, c.y);
            EXPECT_EQ(p.x, c.pageX) << what << " at " << c.x << "," << c.y;
            EXPECT_EQ(p.y, c.pageY) << what << " at " << c.x << "," << c.y;
        }
    };
    check("window as asked", {{0, 0, 0, 0}, {100, 50, 100, 50}, {639, 299, 639, 299}});

    // A 640 x 300 page in an output twice as wide: bars left and right.
    std::vector<uint8_t> page(640 * 2 * 300, 0);
    PixelFormat format{16, 640, 300, 1280};
    ASSERT_TRUE(PresentToWindow(window, page.data(), format, nullptr));
    if (!sdl::SetOutputSize(window, 1280, 300)) GTEST_SKIP() << "the desktop keeps its own window size";
    check("letterboxed window", {{320, 0, 0, 0}, {330, 10, 10, 10}, {959, 299, 639, 299}, {100, 20, 0, 20}});

    // Full screen on the dummy driver's 1024 x 768 desktop.
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    {
        std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 480, 16));
        ASSERT_TRUE(surface);
        ASSERT_EQ(screenW * 3, screenH * 4) << "the cases below assume a 4:3 desktop";
        check("full screen 640 x 480",
              {{0, 0, 0, 0}, {screenW / 2, screenH / 2, 320, 240}, {screenW - 1, screenH - 1, 639, 479}});
    }
    {
        // A wider page in the same desktop: bars above and below.
        std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 300, 16));
        ASSERT_TRUE(surface);
        int bar = (screenH - screenW * 300 / 640) / 2;
        check("full screen 640 x 300", {{0, bar, 0, 0},
                                        {screenW / 2, screenH / 2, 320, 150},
                                        {10, 2, 6, 0},
                                        {screenW - 1, screenH - 1, 639, 299}});
    }
}

}  // namespace
