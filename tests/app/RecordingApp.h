// A small game on the framework for the application tests: it records what the framework
// calls, in order, and lets a test choose what Init does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/StateRegistry.h"
#include "app/XFrameApp.h"
#include "graphics/CGfxPage.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"
#include "platform/Module.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

// Puts the headless platform back to a known state: no windows, no messages, full screen
// granted, no keys held, the clock at 1000 ms.
inline void ResetHeadlessPlatform() {
    plat::headless::SetIdleHook(nullptr);
    plat::headless::ResetWindowSystem();
    plat::headless::ResetDisplay();
    plat::headless::ResetInputDevices();
    plat::headless::SetClock(1000);
    const char* argv[] = {"trn6"};
    plat::SetProcessArguments(1, argv);
}

class RecordingApp : public XFrameApp {
public:
    std::vector<std::string> calls;
    std::function<bool()> init;     // what Init does; true when unset
    std::vector<Message> messages;  // MSG codes other than MSG_WINDOW that reached OnMessage
    std::vector<Message> sent;      // everything delivered synchronously through the hub
    int fixedUpdates = 0;
    int frames = 0;

    bool Init() override {
        calls.push_back("Init");
        return init ? init() : true;
    }
    void Exit() override {
        calls.push_back("Exit");
        while (!Stack().empty()) PopState();
    }
    void Update(float elapsed) override {
        calls.push_back("Update");
        UpdateStates(elapsed);
    }
    void Render(CGfxPage* page) override {
        ++frames;
        calls.push_back("Render");
        for (CGameState* state : Stack()) state->Render(page);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (CGameState* top = TopState()) top->HandleInput();
    }
    bool OnMessage(const Message& message) override {
        if (message.code != MSG_WINDOW) messages.push_back(message);
        return false;
    }

    // Test access to the protected parts.
    using XBaseApp::active;
    using XBaseApp::displayFlags;
    using XBaseApp::fullscreen;
    using XBaseApp::window;
    using XFrameApp::CheckGlobalKeys;
    using XFrameApp::IdlePass;
};
