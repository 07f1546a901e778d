#include "game/CShaveApp.h"

#include "app/StateRegistry.h"
#include "game/GSGame.h"
#include "game/GSMenu.h"
#include "graphics/CGfxPage.h"
#include "gui/CGuiService.h"
#include "sound/CSoundSystem.h"
#include "text/Log.h"
#include "text/Stream.h"

namespace {
constexpr int kFontResource = 111;
constexpr const char* kFontResourceType = "WAVE";
constexpr int kIconResource = 101;
constexpr int kWindowWidth = 640, kWindowHeight = 300, kPageDepth = 16;
constexpr uint32_t kFramedWindow = 0x02;
constexpr int kFullscreenWidth = 640, kFullscreenHeight = 480;
constexpr int kFullscreenOriginY = 90;  // centres the 300 text rows in 480
constexpr int kEffectsCategory = 1;
}  // namespace

CShaveApp::CShaveApp() { SetShaveHost(this); }

CShaveApp::~CShaveApp() {
    if (ShaveHost() == this) SetShaveHost(nullptr);
}

void RegisterGameStates() {
    RegisterState("GSMenu", [] { return static_cast<CGameState*>(new GSMenu()); }, true);
    RegisterState("GSGame", [] { return static_cast<CGameState*>(new GSGame()); }, true);
}

bool CShaveApp::Init() {
    SetAppName("TRN6");
    MemoryStream font = OpenResourceStream(kFontResource, kFontResourceType);
    if (!fontImage.Load(font)) LogError("CShaveApp::Init: the font sheet (resource %d) is missing", kFontResource);
    SetIconId(kIconResource);
    if (!CreateDisplay(kWindowWidth, kWindowHeight, kPageDepth, kFramedWindow)) return false;
    Settings().SetInt("fs_resx", kFullscreenWidth);
    Settings().SetInt("fs_resy", kFullscreenHeight);
    // GUI notifications reach the top state through the state machine.
    static_cast<CComponent&>(GetGuiService()).AddListener(static_cast<CStateMachine*>(this));
    CSoundSystem& sound = GetSoundSystem();
    shaveSound = sound.LoadWave(ProgramPath("data\\shave.wav").c_str(), false, kEffectsCategory);
    foamSound = sound.LoadWave(ProgramPath("data\\foam.wav").c_str(), false, kEffectsCategory);
    hurtSound = sound.LoadWave(ProgramPath("data\\hurt.wav").c_str(), false, kEffectsCategory);
    PushState(new GSMenu());
    return true;
}

void CShaveApp::Exit() {
    while (!Stack().empty()) PopState();
}

void CShaveApp::Update(float elapsed) {
    UpdateStates(elapsed);
    GetGuiService().Update(elapsed);
}

void CShaveApp::Render(CGfxPage* page) {
    if (!page) return;
    ++framesDrawn;
    screen.SetPage(page);
    if (IsFullscreen()) page->SetOrigin(0, kFullscreenOriginY);
    // Clears the page and puts the states' cells, the top state's last; a frame writes each
    // pixel of the text screen once instead of clearing it and then drawing cell by cell.
    screen.BeginFrame();
    for (CGameState* state : Stack()) state->Render(page);
    screen.EndFrame();
    if (IsFullscreen()) page->SetOrigin(0, 0);
    GetGuiService().Render(page);
}

void CShaveApp::FixedUpdate() {
    if (!Stack().empty() && !IsConsoleOpen()) TopState()->HandleInput();
}

bool CShaveApp::OnGuiEvent(const GuiNotification& event) {
    if (TopState()) TopState()->OnGuiEvent(event);
    return false;
}

XBasicInput& CShaveApp::Input() { return XBaseApp::Input(); }

CSoundSystem& CShaveApp::Sound() { return GetSoundSystem(); }
