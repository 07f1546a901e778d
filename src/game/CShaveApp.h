// The game's application: sets the framework up for the text-mode shaving game (window
// title, font sheet, 640 × 300 window, the three sounds, the title state) and composes each
// frame from the stacked states on the 80 × 25 text screen.
#pragma once

#include "app/XFrameApp.h"
#include "game/IShaveHost.h"
#include "graphics/CImage.h"
#include "harness/IScriptTarget.h"
#include "textmode/CTextScreen.h"

class CShaveApp : public XFrameApp, public IShaveHost, public IScriptTarget {
public:
    CShaveApp();
    ~CShaveApp() override;

    bool Init() override;
    // Pops every state.
    void Exit() override;
    void Update(float elapsed) override;
    void Render(CGfxPage* page) override;
    void FixedUpdate() override;
    // GUI notifications reach the top state; false.
    bool OnGuiEvent(const GuiNotification& event) override;
    bool OnMessage(const Message& message) override { return false; }

    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) { screen.PutChar(x, y, c, fg, bg); }
    void PutString(int x, int y, const std::string& text, uint8_t fg, uint8_t bg) {
        screen.PutString(x, y, text, fg, bg);
    }
    void PutStringCentered(int x, int y, const std::string& text, uint8_t fg, uint8_t bg) {
        screen.PutStringCentered(x, y, text, fg, bg);
    }

    // IShaveHost
    XBasicInput& Input() override;
    CSoundSystem& Sound() override;
    int ShaveSound() const override { return shaveSound; }
    int FoamSound() const override { return foamSound; }
    int HurtSound() const override { return hurtSound; }
    bool IsFullscreen() const override { return XBaseApp::IsFullscreen(); }
    ITextScreen& Screen() override { return screen; }
    void RequestQuit() override { XFrameApp::RequestQuit(); }

    // IScriptTarget (IsFullscreen and RequestQuit above)
    plat::HWND GetWindow() const override { return XFrameApp::GetWindow(); }
    CGfxPage* GetPage() override { return XFrameApp::GetPage(); }
    const CImage& FontImage() const override { return fontImage; }
    // Frames composed so far (the script runner waits for them).
    uint64_t FramesDrawn() const override { return framesDrawn; }
    uint32_t RandomState() const override;

private:
    CImage fontImage{1, 1, 8};
    CTextScreen screen{fontImage};
    int shaveSound = 0;
    int foamSound = 0;
    int hurtSound = 0;
    uint64_t framesDrawn = 0;
};

// Registers "GSMenu" and "GSGame" in the state registry (replacing earlier factories).
void RegisterGameStates();
