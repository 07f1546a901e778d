// The playground's application: a 640 x 400 16-bit window with a ship, a glow and two GUI
// windows on it, a looping sound that follows the ship, named actions whose bindings are
// kept in a file, the console command "bind", and two states ("GSPlay", "GSInfo").
#pragma once

#include <string>

#include "app/XFrameApp.h"
#include "graphics/CImage.h"
#include "harness/IScriptTarget.h"

class CImageFont;

// The binding ids of the actions: a key and a joystick direction for each.
constexpr int kBindLeftKey = 1, kBindRightKey = 2, kBindLeftJoystick = 3, kBindRightJoystick = 4;
constexpr const char* kActionLeft = "left";
constexpr const char* kActionRight = "right";

class CPlaygroundApp : public XFrameApp, public IScriptTarget {
public:
    CPlaygroundApp();

    bool Init() override;
    // Pops every state.
    void Exit() override;
    void Update(float elapsed) override;
    void Render(CGfxPage* page) override;
    void FixedUpdate() override;
    bool OnMessage(const Message& message) override { return false; }
    // Counts the field's bounces; the rest as the framework does.
    void OnEvent(const Event& event) override;
    // "bind" lists the bindings; "bind left|right KEYCODE" binds an action to a key, saves the
    // bindings and loads them again.
    void HandleCommand(const TokenList& tokens, const std::string& line) override;

    // IScriptTarget (IsFullscreen and RequestQuit are XBaseApp's).
    plat::HWND GetWindow() const override { return XFrameApp::GetWindow(); }
    bool IsFullscreen() const override { return XBaseApp::IsFullscreen(); }
    CGfxPage* GetPage() override { return XFrameApp::GetPage(); }
    // The playground draws no text cells; the harness's text checks do not apply to it.
    const CImage& FontImage() const override { return noFont; }
    uint64_t FramesDrawn() const override { return framesDrawn; }
    // It draws nothing at random.
    uint32_t RandomState() const override { return 0; }
    void RequestQuit() override { XFrameApp::RequestQuit(); }
    // A recording ends with checks of the last page's pixels.
    bool DrawsTextCells() const override { return false; }

    // Where the bindings are kept (before Init).
    void SetBindingsFile(const std::string& path) { bindingsFile = path; }

    // What the states use.
    CImage& Ship() { return ship; }
    CImage& Glow() { return glow; }
    CImage& GlowMask() { return glowMask; }
    CImageFont* Font() { return ConsoleFont(); }
    int LoopSound() const { return loopSound; }
    int ClickSound() const { return clickSound; }
    int Bounces() const { return bounces; }

private:
    // The default keys (A and D, the first joystick's X axis) for bindings not set.
    void DefaultBindings();
    // The actions anew from the bindings.
    void ApplyBindings();
    bool SaveBindings();
    bool LoadBindings();

    CImage ship, glow, glowMask;
    CImage noFont{1, 1, 8};
    std::string bindingsFile;
    int loopSound = 0;
    int clickSound = 0;
    int bounces = 0;
    int32_t bounceEvent = 0;
    int bindCommand = 0;
    uint64_t framesDrawn = 0;
};
