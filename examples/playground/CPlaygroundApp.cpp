/*
 * Sets up the window, images, sounds and key bindings, then passes input, updates and drawing on
 * to the stack of states. Bindings work in two steps: a binding id maps to a virtual key, and
 * ApplyBindings builds the left and right actions from the ids that have one, so it has to run
 * after a change of bindings. Init takes them from a file or falls back to the defaults, and the
 * bind command changes one key, saves, reloads and applies.
 */
#include "CPlaygroundApp.h"

#include "GSInfo.h"
#include "GSPlay.h"
#include "PlaygroundIds.h"
#include "app/StateRegistry.h"
#include "core/Log.h"
#include "events/CEventQueue.h"
#include "graphics/CGfxPage.h"
#include "gui/CGuiService.h"
#include "input/KeyCodes.h"
#include "sound/CSoundSystem.h"
#include "text/Stream.h"

namespace {
constexpr int kPageWidth = 640, kPageHeight = 400, kPageDepth = 16;
constexpr int kFullscreenWidth = 640, kFullscreenHeight = 480;
constexpr uint32_t kFramedWindow = kDisplayFramed | kDisplayScaled;
constexpr int kEffectsCategory = 1;
constexpr int kIconResource = 101;
// The framework's "frametime" is a thousandth of the step in milliseconds (the game keeps 50,
// and its many tiny steps a pass); the playground takes steps of 10 ms, 100 a second, so its
// ship keeps its pace whatever the rate of frames.
constexpr int kFrameTime = 10000;

// An image of data/ beside the program; false (and a log line naming the file) when it cannot be had.
bool LoadImage(CImage& image, const char* name) {
    std::string path = ProgramPath("data\\%s", name);
    FileStream stream;
    if (stream.Open(path.c_str(), kStreamRead) && image.Load(stream)) return true;
    LogError("Playground: the image %s cannot be loaded; make it again with tools/gen_sprites.py", path.c_str());
    return false;
}

// An id of 0 means no sound. It comes back silently when sound is unavailable or disabled, and
// with a log line when the file fails to load.
int LoadSound(CSoundSystem& sound, const char* name) {
    if (!sound.IsAvailable() || sound.IsDisabled()) return 0;
    std::string path = ProgramPath("data\\%s", name);
    int id = sound.LoadWave(path.c_str(), false, kEffectsCategory);
    if (id == 0) LogError("Playground: the sound %s cannot be loaded; it plays without it", path.c_str());
    return id;
}
}  // namespace

CPlaygroundApp::CPlaygroundApp() {
    bindCommand = RegisterCommand("bind");
    bounceEvent = GetGlobalQueue().RegisterEvent(kBounceEvent);
    RegisterState(
        "GSPlay", [] { return static_cast<CGameState*>(new GSPlay()); }, true);
    RegisterState(
        "GSInfo", [] { return static_cast<CGameState*>(new GSInfo()); }, true);
}

bool CPlaygroundApp::Init() {
    SetAppName("Playground");
    SetIconId(kIconResource);
    if (!CreateDisplay(kPageWidth, kPageHeight, kPageDepth, kFramedWindow)) return false;
    Settings().SetInt("fs_resx", kFullscreenWidth);
    Settings().SetInt("fs_resy", kFullscreenHeight);
    Settings().SetInt("frametime", kFrameTime);
    // The results of the image loads are ignored: a missing one is logged and the start goes on.
    LoadImage(ship, "ship.igf");
    LoadImage(glow, "glow.igf");
    LoadImage(glowMask, "glow_mask.igf");
    CSoundSystem& sound = GetSoundSystem();
    loopSound = LoadSound(sound, "shave.wav");
    clickSound = LoadSound(sound, "foam.wav");
    // A path set before Init is kept; the default beside the program fills in only for an empty
    // one.
    if (bindingsFile.empty()) bindingsFile = ProgramPath("playground-keys.dat");
    if (!LoadBindings()) DefaultBindings();
    ApplyBindings();
    // GUI notifications reach the top state through the state machine.
    static_cast<CComponent&>(GetGuiService()).AddListener(static_cast<CStateMachine*>(this));
    // The first state comes last, when the images, sounds and actions it can ask for are in place.
    ChangeStateByName("GSPlay");
    return true;
}

void CPlaygroundApp::Exit() {
    while (!Stack().empty()) PopState();
}

void CPlaygroundApp::Update(float elapsed) {
    UpdateStates(elapsed);
    GetGuiService().Update(elapsed);
}

void CPlaygroundApp::Render(CGfxPage* page) {
    if (!page) return;
    ++framesDrawn;
    // The GUI draws after the states, so its windows cover what they drew.
    for (CGameState* state : Stack()) state->Render(page);
    GetGuiService().Render(page);
}

void CPlaygroundApp::FixedUpdate() {
    // Only the top state handles input, and not while the console is open, so typing there does
    // not steer.
    if (TopState() && !IsConsoleOpen()) TopState()->HandleInput();
}

void CPlaygroundApp::OnEvent(const Event& event) {
    if (event.id == bounceEvent) {
        ++bounces;
        if (clickSound) GetSoundSystem().Play(clickSound);
        return;
    }
    XFrameApp::OnEvent(event);
}

void CPlaygroundApp::DefaultBindings() {
    CDXInput& keys = Input();
    keys.ClearVKeyBindings();
    keys.BindVKey(kBindLeftKey, keys.VKeyOfKey(kKeyA));
    keys.BindVKey(kBindRightKey, keys.VKeyOfKey(kKeyD));
    // Without a joystick its keys do not exist and these stay unbound.
    if (int vkey = keys.VKeyOfKey(kKeyJoy1Left)) keys.BindVKey(kBindLeftJoystick, vkey);
    if (int vkey = keys.VKeyOfKey(kKeyJoy1Right)) keys.BindVKey(kBindRightJoystick, vkey);
}

void CPlaygroundApp::ApplyBindings() {
    CDXInput& keys = Input();
    // Both actions are removed first, so a key that is no longer bound does not stay attached
    // beside the new one.
    keys.RemoveAction(kActionLeft);
    keys.RemoveAction(kActionRight);
    for (int id : {kBindLeftKey, kBindLeftJoystick})
        if (int vkey = keys.BoundVKey(id)) keys.AddAction(kActionLeft, vkey, kActionWhilePressed);
    for (int id : {kBindRightKey, kBindRightJoystick})
        if (int vkey = keys.BoundVKey(id)) keys.AddAction(kActionRight, vkey, kActionWhilePressed);
}

bool CPlaygroundApp::SaveBindings() {
    FileStream stream;
    bool saved = stream.Open(bindingsFile.c_str(), kStreamWrite) && Input().SaveVKeyBindings(stream);
    stream.Close();
    if (!saved) Print("The bindings cannot be written to %s; check that its folder is writable.", bindingsFile.c_str());
    return saved;
}

bool CPlaygroundApp::LoadBindings() {
    FileStream stream;
    if (!stream.Open(bindingsFile.c_str(), kStreamRead)) return false;
    // True here reports controls that could not be attached, not success. Either way the method
    // returns true once the file has opened, so Init puts in the defaults only when it cannot be
    // opened.
    if (Input().LoadVKeyBindings(stream))
        LogWarning("Playground: some controls of %s are not attached now; their actions stay unbound",
                   bindingsFile.c_str());
    stream.Close();
    return true;
}

void CPlaygroundApp::HandleCommand(const TokenList& tokens, const std::string& line) {
    if (tokens.empty() || tokens[0].type != bindCommand) {
        XFrameApp::HandleCommand(tokens, line);
        return;
    }
    CDXInput& keys = Input();
    if (tokens.size() == 1) {
        for (int id : {kBindLeftKey, kBindRightKey, kBindLeftJoystick, kBindRightJoystick})
            Print("binding %d: %s", id, keys.BoundVKey(id) ? keys.VKeyName(keys.BoundVKey(id)).c_str() : "none");
        return;
    }
    // The second token exists here, since lines of no token or one have already returned.
    bool left = tokens[1].text == kActionLeft, right = tokens[1].text == kActionRight;
    // Stays 0, which leads to the usage text, unless there are exactly three tokens and the last
    // is an integer with a virtual key. "bind left 30" looks up key code 30; "bind left" has two
    // tokens and gives 0.
    int vkey = tokens.size() == 3 && tokens[2].type == TOKEN_INTEGER ? keys.VKeyOfKey(tokens[2].value) : 0;
    if (tokens.size() != 3 || !(left || right) || vkey == 0) {
        Print("Usage: bind left|right KEYCODE (a key code of this machine's devices, e.g. 30 for A)");
        return;
    }
    // Only the keyboard binding of the action is replaced; the joystick one keeps its own id.
    keys.BindVKey(left ? kBindLeftKey : kBindRightKey, vkey);
    // Saved and read back, so what the actions use is what the next start will load.
    if (SaveBindings() && LoadBindings())
        Print("%s is now %s (saved)", tokens[1].text.c_str(), keys.VKeyName(vkey).c_str());
    // Runs even when saving failed: the reload is then skipped, and the key just bound still works
    // for this run.
    ApplyBindings();
}
