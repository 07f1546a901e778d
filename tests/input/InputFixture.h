// A headless game window with a CDXInput hooked into it, scripted devices, the virtual clock
// and a recorder of input events and warnings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/CDXInput.h"
#include "input/KeyCodes.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"
#include "support/LogCapture.h"

struct EventRecorder : IInputListener {
    std::vector<InputEvent> events;
    bool OnInputEvent(const InputEvent& event) override {
        events.push_back(event);
        return false;
    }
    std::vector<InputEvent> OfType(int type) const {
        std::vector<InputEvent> found;
        for (const InputEvent& e : events)
            if (e.type == type) found.push_back(e);
        return found;
    }
    // Types in arrival order, leaving out the mouse events every frame raises.
    std::vector<int> KeyTypes() const {
        std::vector<int> types;
        for (const InputEvent& e : events)
            if (e.type != kInputMouse) types.push_back(e.type);
        return types;
    }
};

class InputTest : public ::testing::Test {
protected:
    static plat::LRESULT GameProc(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) {
        ++gameProcCalls;
        return plat::DefWindowProc(w, m, wp, lp);
    }

    void SetUp() override {
        plat::headless::ResetWindowSystem();
        plat::headless::ResetInputDevices();
        plat::headless::SetClock(1000);
        plat::headless::SetKeyboardSettings(0, 31);
        gameProcCalls = 0;
        plat::WNDCLASS windowClass;
        windowClass.procedure = GameProc;
        windowClass.className = "InputTestClass";
        ASSERT_TRUE(plat::RegisterClass(windowClass));
        window = plat::CreateWindow("InputTestClass", "input", plat::WS_OVERLAPPED, 0, 0, 640, 300, 0);
        ASSERT_NE(window, 0u);
        plat::ShowWindow(window, plat::SW_SHOW);
        log.Clear();
    }

    void TearDown() override {
        input.Release();
        plat::headless::ResetInputDevices();
        plat::headless::ResetWindowSystem();
    }

    // Initializes with the devices set up so far, runs the first frame (which only acquires
    // the devices) and starts recording.
    void Start() {
        ASSERT_TRUE(input.Initialize(&environment, window));
        Frame();
        input.AddListener(&recorder);
    }

    void Frame() { input.Update(); }
    void FrameAt(uint32_t ms) {
        plat::headless::SetClock(ms);
        input.Update();
    }
    plat::LRESULT Send(uint32_t message, plat::WPARAM wParam = 0, plat::LPARAM lParam = 0) {
        return plat::SendMessage(window, message, wParam, lParam);
    }

    static inline int gameProcCalls = 0;
    LogCapture log;  // what the test logs (SetUp clears what making the window wrote)
    IEnvironment environment;
    plat::HWND window = 0;
    CDXInput input;
    EventRecorder recorder;
};
