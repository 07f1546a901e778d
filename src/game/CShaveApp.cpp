#include "game/CShaveApp.h"

#include "app/StateRegistry.h"
#include "core/Log.h"
#include "game/CLevel.h"
#include "game/GSGame.h"
#include "game/GSMenu.h"
#include "graphics/CGfxPage.h"
#include "gui/CGuiService.h"
#include "sound/CSoundSystem.h"
#include "text/Stream.h"
#include "textmode/ScreenGeometry.h"

namespace {
constexpr int kFontResource = 111;
constexpr const char* kFontResourceType = "WAVE";
constexpr int kIconResource = 101;
constexpr int kWindowWidth = kScreenWidth, kWindowHeight = kScreenHeight, kPageDepth = 16;
// A framed window the player may resize and maximise; the page keeps its 640 x 300 and is scaled.
constexpr uint32_t kFramedWindow = kDisplayFramed | kDisplayScaled;
constexpr int kEffectsCategory = 1;
}  // namespace

CShaveApp::CShaveApp() { SetShaveHost(this); }

uint32_t CShaveApp::RandomState() const { return ::RandomState(); }

CShaveApp::~CShaveApp() {
    if (ShaveHost() == this) SetShaveHost(nullptr);
}

namespace {
// A wave of the game; 0 (and a log line) when it cannot be had, and the game plays on without it.
int LoadSound(CSoundSystem& sound, const char* name) {
    // No sound device, or a busy one: nothing to load into, and the file is not to blame.
    if (!sound.IsAvailable() || sound.IsDisabled()) return 0;
    std::string path = ProgramPath("%s", name);
    int id = sound.LoadWave(path.c_str(), false, kEffectsCategory);
    if (id == 0)
        LogError(
            "CShaveApp::Init: the sound %s cannot be loaded (missing, not a regular file, or not a PCM "
            "wave); the game plays without it. Put the wave shipped with the game back.",
            path.c_str());
    return id;
}
}  // namespace

void RegisterGameStates() {
    RegisterState(
        "GSMenu", [] { return static_cast<CGameState*>(new GSMenu()); }, true);
    RegisterState(
        "GSGame", [] { return static_cast<CGameState*>(new GSGame()); }, true);
}

bool CShaveApp::Init() {
    SetAppName("TRN6");
    MemoryStream font = OpenResourceStream(kFontResource, kFontResourceType);
    if (!fontImage.Load(font)) LogError("CShaveApp::Init: the font sheet (resource %d) is missing", kFontResource);
    SetIconId(kIconResource);
    if (!CreateDisplay(kWindowWidth, kWindowHeight, kPageDepth, kFramedWindow)) return false;
    Settings().SetInt("fs_resx", kFullscreenWidth);
    Settings().SetInt("fs_resy", kFullscreenHeight);
    // Started with -f: the display made its full-screen page before the full-screen size above
    // was known (at the window's 640 × 300, which cuts off the text screen's last rows). Make
    // the page again at that size, as Alt+Enter would.
    if (IsFullscreen()) {
        DestroyPages();
        if (!CreatePage())
            LogWarning("CShaveApp::Init: no %d x %d full screen; playing in a window", kFullscreenWidth,
                       kFullscreenHeight);
        HandPaletteToPages();
    }
    // GUI notifications reach the top state through the state machine.
    static_cast<CComponent&>(GetGuiService()).AddListener(static_cast<CStateMachine*>(this));
    CSoundSystem& sound = GetSoundSystem();
    shaveSound = LoadSound(sound, "data\\shave.wav");
    foamSound = LoadSound(sound, "data\\foam.wav");
    hurtSound = LoadSound(sound, "data\\hurt.wav");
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
