/*
 * Keeps a table of virtual keys and turns changes in them into handler calls, input events and
 * named actions. Mouse messages reach the table through WindowProc and DriveVKey, which ends in
 * SetVKeyState, where a press, a repeat or a release is told apart and sent out. A release can be
 * held back until BeginUpdate in a later reading, so a short tap is still seen. Because code
 * called from here may rebuild the table, keyGeneration is compared after calls out and the step
 * is given up when it has changed. Index 0 stands for no key throughout, and queries by key code
 * go through keyMap first.
 */
#include "input/XBasicInput.h"

#include <cstdarg>
#include <cstdio>

#include "core/Log.h"
#include "input/ISubclassManager.h"
#include "text/Stream.h"

namespace {

constexpr char kFull[] = "Input.Full";
constexpr char kGeneral[] = "Input.General";
constexpr char kHookName[] = "XInput";
constexpr int kDefaultRelativeThreshold = 5;
constexpr int kDefaultDeadZone = 16000;
// Windows' keyboard settings: delay steps of a quarter second, speed 0 to 31.
constexpr uint32_t kDelayStepMs = 250;
constexpr uint32_t kSpeedNumerator = 367, kSpeedDenominator = 400;
// The control word of a saved binding: index in the device below, direction above. Files
// written before directions were saved hold the plain index, which reads as direction 0.
constexpr int kDirectionShift = 24;
// The low 24 bits, 0xFFFFFF. Control 5 with direction 2 is saved as 5 | 2 << 24 = 33554437; the
// mask gives back 5 and the shift gives back 2.
constexpr int32_t kControlIndexMask = (1 << kDirectionShift) - 1;
constexpr int kMaxDirection = 3;

// The input the installed window procedure forwards to: the last one constructed.
XBasicInput* g_input = nullptr;

plat::LRESULT StaticWindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    // Without an input object the window still needs an answer to its messages, so they get the
    // system's default handling.
    if (!g_input) return plat::DefWindowProc(window, message, wParam, lParam);
    return g_input->WindowProc(window, message, wParam, lParam);
}

}  // namespace

XBasicInput::XBasicInput() {
    g_input = this;
    // Entry 0 exists from the start, so index 0 can mean "none" in keyMap and bindings while real
    // keys begin at 1.
    vkeys.resize(1);
    vkeys[0].name = "No Key";
    vkeyCount = 1;
}

XBasicInput::~XBasicInput() {
    XBasicInput::Release();
    // An input constructed later has taken over the pointer and must keep it.
    if (g_input == this) g_input = nullptr;
}

void XBasicInput::LogFull(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogTo(kFull, format, args);
    va_end(args);
}

void XBasicInput::LogGeneral(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogTo(kGeneral, format, args);
    va_end(args);
}

// Does nothing without a logger. The text is cut at 1023 characters, and it is passed on through
// "%s" so that a percent sign in it is not read as a format again.
void XBasicInput::LogTo(const char* category, const char* format, va_list args) {
    if (!logger) return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    logger->LogCategory(category, "%s", text);
}

// ---- Window side --------------------------------------------------------------------------

bool XBasicInput::Initialize(IEnvironment* env, plat::HWND window) {
    // A repeated call changes nothing once initialized is set. This method does not set the flag
    // itself, and the queries answer false or 0 until it is set.
    if (initialized) return true;
    environment = env;
    logger = env ? dynamic_cast<CLogger*>(env->GetService("Logger")) : nullptr;
    LogFull("XBasicInput::Initialize");
    controls.clear();
    devices.clear();
    bindings.clear();
    gameWindow = window;
    mouseWindow = window;
    // Drops all keys except "No Key". The indices held in bindings and keyMap would then point at
    // nothing, so both are emptied too, and the generation moves on to stop any step still working
    // on the old keys. Handlers and actions are kept, as they are stored by index and name.
    vkeys.resize(1);
    vkeyCount = 1;
    keyMap.fill(0);
    ++keyGeneration;
    relativeThreshold = kDefaultRelativeThreshold;
    deadZone = kDefaultDeadZone;
    int delay = plat::GetKeyboardDelay();
    int speed = plat::GetKeyboardSpeed();
    // Delay setting 0 gives 250 ms and setting 3 gives 1000 ms.
    repeatDelay = uint32_t(delay + 1) * kDelayStepMs;
    repeatInterval = uint32_t(speed) * kSpeedNumerator / kSpeedDenominator;
    // WM_ACTIVATE reports only changes, so a window that is already in front has to be noticed
    // here; otherwise events would stay off until the next activation.
    if (window != 0 && plat::GetActiveWindow() == window) active = true;
    LogFull("Subclassing Window");
    Hook();
    LogFull("XBasicInput::Initialize done");
    return true;
}

// Looked up anew at each call, so hooking, unhooking and passing messages on each depend on
// whether the service exists at that moment.
ISubclassManager* XBasicInput::SubclassManager() const {
    return environment ? dynamic_cast<ISubclassManager*>(environment->GetService("SubclassManager")) : nullptr;
}

bool XBasicInput::Hook() {
    LogFull("SubclassingInputWindow");
    if (ISubclassManager* manager = SubclassManager()) {
        // On this path the window's own procedure is left alone and previousProc stays null;
        // WindowProc passes messages on through the manager instead.
        return manager->RegisterHandler(
            kHookName, this,
            [this](plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) { return WindowProc(w, m, wp, lp); });
    }
    // Hooking twice would make the procedure call itself for ever.
    if (plat::GetWindowProc(gameWindow) != StaticWindowProc)
        previousProc = plat::SetWindowProc(gameWindow, StaticWindowProc);
    LogFull("SubclassingInputWindow done");
    return true;
}

bool XBasicInput::Unhook() {
    LogFull("UnSubclassingInputWindow");
    if (ISubclassManager* manager = SubclassManager()) {
        LogFull("UnSubclassingInputWindow done");
        return manager->UnregisterHandler(kHookName);
    }
    // Someone who subclassed after us keeps their procedure; ours must not come back.
    if (plat::GetWindowProc(gameWindow) == StaticWindowProc && previousProc)
        plat::SetWindowProc(gameWindow, previousProc);
    previousProc = nullptr;
    LogFull("UnSubclassingInputWindow done");
    return true;
}

bool XBasicInput::Release() {
    LogFull("XBasicInput::Release");
    // The window may have been destroyed before the input, and its procedure can then no longer be
    // read or restored.
    if (gameWindow != 0 && plat::IsWindow(gameWindow)) Unhook();
    previousProc = nullptr;
    LogFull("XBasicInput::Release done");
    return true;
}

// Positions are relative to the client area of mouseWindow. If that is no valid window, they stay
// in screen coordinates.
void XBasicInput::ReadMousePosition() {
    plat::POINT point;
    plat::GetCursorPos(point);
    if (plat::IsWindow(mouseWindow)) plat::ScreenToClient(mouseWindow, point);
    mouseX = point.x;
    mouseY = point.y;
}

// Puts x in the upper 16 bits and y in the lower: (100, 50) gives 100 * 65536 + 50 = 6553650. It
// is a sum, so a negative y borrows from the upper half: (100, -1) gives 6553599. Unsigned
// arithmetic keeps large values from overflowing a signed int.
int XBasicInput::MouseWord() const { return int(uint32_t(mouseX) * 65536u + uint32_t(mouseY)); }

// Observes messages without swallowing them: each case ends in break, and the message then goes on
// to the manager, the previous procedure or the system default, whose result is returned. Events
// are raised only while the window is active, but mouse buttons are tracked either way.
plat::LRESULT XBasicInput::WindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
    case plat::WM_ACTIVATE: active = wParam != 0; break;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        if (active) Raise(kInputWindowKeyDown, int(wParam), ModifierMask());
        break;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
        if (active) Raise(kInputWindowKeyUp, int(wParam), ModifierMask());
        break;
    case plat::WM_CHAR:
        if (active) Raise(kInputChar, TranslateWindowsKey(int(wParam)), int(wParam));
        break;
    case plat::WM_MOUSEWHEEL:
        if (active) {
            // Whole notches only: with Windows' step of 120, a turn of 240 gives 2 and a turn of
            // 60 gives 0, which raises nothing.
            int notches = plat::SignedHighWord(wParam) / plat::WHEEL_DELTA;
            int type = notches < 0 ? kInputWheelDown : kInputWheelUp;
            int code = notches < 0 ? kKeyWheelDown : kKeyWheelUp;
            for (int n = notches < 0 ? -notches : notches; n > 0; --n) {
                Raise(type, MouseWord(), MouseButtons());
                // The wheel has no held state, so its handler is called directly instead of
                // through SetVKeyState. The key does not become pressed here, and KeyPressed will
                // not report this turn.
                CallHandler(keyMap[size_t(code)], kHandlerPressed);
            }
        }
        break;
    default:
        // The range runs from mouse movement to the middle button's double click. wParam carries
        // the state of all three buttons in each of these messages, so a button change missed
        // elsewhere is caught up at the next movement.
        if (message >= plat::WM_MOUSEMOVE && message <= plat::WM_MBUTTONDBLCLK) {
            static const struct {
                int keyCode;
                plat::WPARAM bit;
            } kButtons[] = {{kKeyMouseButton1, plat::MK_LBUTTON},
                            {kKeyMouseButton2, plat::MK_RBUTTON},
                            {kKeyMouseButton3, plat::MK_MBUTTON}};
            for (const auto& b : kButtons)
                if (int vkey = keyMap[size_t(b.keyCode)]) DriveVKey(vkey, (wParam & b.bit) != 0);
            ReadMousePosition();
            if (active) Raise(kInputMouse, MouseWord(), MouseButtons());
        }
        break;
    }
    if (ISubclassManager* manager = SubclassManager())
        return manager->CallNext(kHookName, window, message, wParam, lParam);
    // Reached only without a manager. CallWindowProc is the way Windows requires a replaced
    // procedure to be called.
    if (previousProc) return plat::CallWindowProc(previousProc, window, message, wParam, lParam);
    return plat::DefWindowProc(window, message, wParam, lParam);
}

// ---- Key states ---------------------------------------------------------------------------

void XBasicInput::Raise(int type, int a, int b, const std::string& text) {
    InputEvent event;
    event.type = type;
    event.a = a;
    event.b = b;
    event.text = text;
    Dispatch(event);
}

void XBasicInput::CallHandler(int vkey, int kind) {
    auto it = handlers.find({vkey, kind});
    if (it == handlers.end()) return;
    // The handler may replace or remove itself.
    std::function<void()> call = it->second.call;
    if (call) call();
}

// Built from the current key states, so it depends on the modifier codes being mapped. Ctrl and
// Alt together give 1 + 4 = 5.
int XBasicInput::ModifierMask() {
    return (CtrlPressed() ? kModControl : 0) | (ShiftPressed() ? kModShift : 0) | (AltPressed() ? kModAlt : 0);
}

// The key code is read before the first event because a listener may rebuild vkeys. On false the
// caller must not touch the key again.
bool XBasicInput::Notify(int vkey, int keyType, int vkeyType, uint32_t generation) {
    int mask = ModifierMask();
    int code = vkeys[size_t(vkey)].keyCode;
    if (code != 0) {
        Raise(keyType, code, mask);
        if (generation != keyGeneration) return false;
    }
    Raise(vkeyType, vkey, mask);
    return generation == keyGeneration;
}

// A press made inside reading 7 has holdThrough 7, so it may end once that reading has closed or
// reading 8 has begun. A press between readings 7 and 8 has holdThrough 8 and must outlast reading
// 8. Once EndPass is in use, the pass of the press must have ended as well.
bool XBasicInput::ReleaseDue(const VKey& key) const {
    const bool readingOver = readings > key.holdThrough || (readings == key.holdThrough && !inUpdate);
    return readingOver && (!passAware || passes > key.pressPass);
}

// EndUpdate must follow, even after false: inUpdate stays set until then, and presses from window
// messages would be taken for presses made inside a reading.
bool XBasicInput::BeginUpdate() {
    inUpdate = true;
    ++readings;
    const uint32_t generation = keyGeneration;
    for (int v = 1; ValidKey(v); ++v) {
        // Calls SetVKeyState directly, since ReleaseDue has just been checked. Keys not yet due
        // keep their flag and are tried again at the next reading.
        if (vkeys[size_t(v)].releaseHeld && ReleaseDue(vkeys[size_t(v)])) SetVKeyState(v, false);
        if (generation != keyGeneration) return false;
    }
    return true;
}

// Four cases: new press, still down, release, and still up. While the window is inactive the
// states and repeat times still change, but no handler or event goes out.
void XBasicInput::SetVKeyState(int vkey, bool down) {
    if (!ValidKey(vkey)) return;
    // Handlers and listeners may release the input or make its keys anew; after every call
    // out the key is looked up again, and the step ends if the keys are no longer these.
    const uint32_t generation = keyGeneration;
    auto same = [&] { return generation == keyGeneration && ValidKey(vkey); };
    if (down && !vkeys[size_t(vkey)].pressed) {
        VKey& key = vkeys[size_t(vkey)];
        key.pressed = true;
        key.pressTime = now;
        key.repeatPending = true;
        key.hit = true;
        key.holdThrough = readings;  // DriveVKey holds a press made between two readings longer
        key.pressPass = passes;
        key.releaseHeld = false;
        // Only a key that was seen up gets a number. A key already down when first read has
        // released false, so it does not count as a new press until it has been let go once.
        if (key.released) key.pressSerial = ++pressCounter;
        if (!active) return;
        CallHandler(vkey, kHandlerPressed);
        if (!same() || !Notify(vkey, kInputKeyDown, kInputVKeyDown, generation)) return;
        std::string action;
        // Searched after the handlers and events. If one of them consumed the press, released is
        // false by now and a kActionNewPress binding no longer fires.
        if (FindTriggeredAction(vkey, action)) Raise(kInputAction, 0, 0, action);
    } else if (down) {
        vkeys[size_t(vkey)].releaseHeld = false;  // down again before the held release went out
        // Called at each report of the key being down, not at the repeat rate; the waiting times
        // below limit only hit and the key-down events.
        if (active) CallHandler(vkey, kHandlerHeld);
        if (!same()) return;
        VKey& key = vkeys[size_t(vkey)];
        // Unsigned subtraction stays right when the tick count wraps: now 5 and pressTime
        // 4294967290 give 11.
        uint32_t waited = now - key.pressTime;
        if (key.repeatPending) {
            if (waited < repeatDelay) return;
            // From here on the shorter interval counts, measured from the last repeat sent. With a
            // delay of 500 and an interval of 28, a press at 1000 repeats at 1500 at the earliest
            // and then at 1528.
            key.repeatPending = false;
        } else if (waited < repeatInterval) {
            return;
        }
        key.hit = true;
        key.pressTime = now;
        if (active) Notify(vkey, kInputKeyDown, kInputVKeyDown, generation);
    } else if (vkeys[size_t(vkey)].pressed) {
        vkeys[size_t(vkey)].releaseHeld = false;
        if (active) {
            // The handler and the key-up events run while pressed is still true, so a query made
            // from them still finds the key down.
            CallHandler(vkey, kHandlerReleased);
            if (!same() || !Notify(vkey, kInputKeyUp, kInputVKeyUp, generation)) return;
        }
        // Must come before the search for an action: kActionWhileUp matches only once the key is
        // up, and kActionWhilePressed must no longer match.
        vkeys[size_t(vkey)].pressed = false;
        std::string action;
        if (active && FindTriggeredAction(vkey, action)) Raise(kInputAction, 0, 0, action);
        if (same()) vkeys[size_t(vkey)].released = true;
    } else {
        // A key found up without a preceding press is marked too; this makes its first later press
        // count as new.
        vkeys[size_t(vkey)].released = true;
    }
}

// Example of a tap between readings 7 and 8: the press sets holdThrough to 8, and the release only
// sets releaseHeld. Reading 8 still finds the key down, and BeginUpdate of reading 9 lets it go,
// provided the pass has ended where passes are counted.
void XBasicInput::DriveVKey(int vkey, bool down) {
    if (!ValidKey(vkey)) return;
    if (!down) {
        VKey& key = vkeys[size_t(vkey)];
        if (key.pressed && !ReleaseDue(key)) {
            key.releaseHeld = true;  // let go at the next reading
            return;
        }
        SetVKeyState(vkey, false);
        return;
    }
    const uint32_t generation = keyGeneration;
    // Noted before SetVKeyState changes it: only a new press may extend holdThrough, not a
    // repeated report of a key already down.
    const bool press = !vkeys[size_t(vkey)].pressed;
    SetVKeyState(vkey, true);
    // Pressed inside a reading, the step after it sees the press. Pressed between two (a
    // window message), the next reading and its step must come before the release goes out.
    if (press && !inUpdate && generation == keyGeneration && ValidKey(vkey) && vkeys[size_t(vkey)].pressed)
        vkeys[size_t(vkey)].holdThrough = readings + 1;
}

bool XBasicInput::SetThresholds(int reserved, int relative, int zone) {
    if (!initialized) return false;
    // -1 means "leave as it is" and therefore cannot be stored as a value.
    if (reserved != -1) reservedThreshold = reserved;
    if (relative != -1) relativeThreshold = relative;
    if (zone != -1) deadZone = zone;
    return true;
}

// ---- Actions and handlers -----------------------------------------------------------------

void XBasicInput::AddAction(const std::string& name, int vkey, int mode) { actions.insert({name, Action{vkey, mode}}); }

void XBasicInput::RemoveAction(const std::string& name) { actions.erase(name); }

// Only looks and consumes nothing. One name is reported even if several actions match: with "fire"
// and "jump" on the same key and mode, the result is "fire".
bool XBasicInput::FindTriggeredAction(int vkey, std::string& name) {
    if (!initialized || !ValidKey(vkey)) return false;
    const VKey& key = vkeys[size_t(vkey)];
    for (const auto& [actionName, action] : actions) {
        if (action.vkey != vkey) continue;
        bool fires = (action.mode == kActionWhilePressed && key.pressed) ||
                     (action.mode == kActionWhileUp && !key.pressed) ||
                     (action.mode == kActionNewPress && key.pressed && key.released);
        if (fires) {
            name = actionName;
            return true;
        }
    }
    return false;
}

// One matching binding of the name is enough. The search stops there, so new presses on the name's
// later bindings are not consumed.
bool XBasicInput::ActionActive(const std::string& name, bool peek) {
    if (!initialized) return false;
    auto [first, last] = actions.equal_range(name);
    for (auto it = first; it != last; ++it) {
        int vkey = it->second.vkey;
        if (!ValidKey(vkey)) continue;
        const VKey& key = vkeys[size_t(vkey)];
        switch (it->second.mode) {
        case kActionWhilePressed:
            if (key.pressed) return true;
            break;
        case kActionWhileUp:
            if (!key.pressed) return true;
            break;
        case kActionNewPress:
            // Peeking reads the flags directly and so still answers true while captured; the
            // consuming form goes through ReleasedVKeyPressed, which refuses then.
            if (peek ? key.pressed && key.released : ReleasedVKeyPressed(vkey)) return true;
            break;
        default: break;
        }
    }
    return false;
}

bool XBasicInput::AddKeyHandler(const KeyHandler& handler, int vkey, int kind) {
    // The index is not checked against the existing keys, so a handler may be registered before
    // its key is made. It is found once a key with that index changes.
    handlers[{vkey, kind}] = handler;
    return true;
}

bool XBasicInput::RemoveKeyHandler(const KeyHandler& handler) {
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (it->second.receiver == handler.receiver && it->second.method == handler.method) {
            // Stops after one entry, because the iterator is invalid after erase. A method
            // registered for two kinds needs two calls to be removed.
            handlers.erase(it);
            break;
        }
    }
    return true;
}

// ---- Queries ------------------------------------------------------------------------------

int XBasicInput::FirstPressedVKey() {
    if (!initialized) return 0;
    for (int i = 1; ValidKey(i); ++i)
        if (vkeys[size_t(i)].pressed) return i;
    return 0;
}

bool XBasicInput::KeyPressed(int keyCode) {
    int vkey = MappedVKey(keyCode);
    // Index 0 is a valid entry for VKeyPressed, so an unmapped code has to be turned away here.
    return vkey != 0 && VKeyPressed(vkey);
}

bool XBasicInput::KeyReleased(int keyCode) {
    int vkey = MappedVKey(keyCode);
    return vkey != 0 && VKeyReleased(vkey);
}

bool XBasicInput::ReleasedKeyPressed(int keyCode) {
    int vkey = MappedVKey(keyCode);
    return vkey != 0 && ReleasedVKeyPressed(vkey);
}

int XBasicInput::VKeyOfKey(int keyCode) { return MappedVKey(keyCode); }

int XBasicInput::MappedVKey(int keyCode) const {
    // The unsigned comparison covers both ends of the range: -1 becomes 4294967295 and is refused.
    if (!initialized || uint32_t(keyCode) >= uint32_t(kKeyCodeLimit)) return 0;
    return keyMap[size_t(keyCode)];
}

// The pointer leads into vkeys and is good only until that vector is resized, so it must not be
// kept across a call to handlers or listeners.
VKey* XBasicInput::CheckedVKey(int vkey, const char* caller) {
    if (!initialized) return nullptr;
    if (!ValidKey(vkey)) {
        LogWarning("CDXInput::%s VKey Index out of bounds %d >= %d!", caller, vkey, vkeyCount);
        return nullptr;
    }
    return &vkeys[size_t(vkey)];
}

bool XBasicInput::VKeyPressed(int vkey) {
    const VKey* key = CheckedVKey(vkey, "VKeyPressed");
    return key && key->pressed;
}

bool XBasicInput::ReleasedVKeyPressed(int vkey) {
    VKey* key = CheckedVKey(vkey, "ReleasedVKeyPressed");
    // The flags are tested before anything changes, so a refused query leaves the press for a
    // later one. After a success, a second caller gets false until the key has been seen up and
    // pressed again.
    if (!key || captured || !key->pressed || !key->released) return false;
    key->released = false;
    return true;
}

bool XBasicInput::VKeyReleased(int vkey) {
    const VKey* key = CheckedVKey(vkey, "VKeyReleased");
    // Tells whether the key was seen up since its last consumed press, not whether it is up now:
    // it stays true during a press nobody has consumed.
    return key && key->released;
}

bool XBasicInput::VKeySetReleaseFlag(int vkey) {
    VKey* key = CheckedVKey(vkey, "VKeySetReleaseFlag");
    if (!key) return false;
    // A key that is up is left alone; clearing its flag would make the next press not count as
    // new.
    if (key->pressed) key->released = false;
    return true;
}

bool XBasicInput::VKeyHit(int vkey) { return initialized && ValidKey(vkey) && vkeys[size_t(vkey)].hit; }

void XBasicInput::ClearMouseButtons() {
    for (int code : {kKeyMouseButton1, kKeyMouseButton2, kKeyMouseButton3}) {
        int vkey = keyMap[size_t(code)];
        if (vkey != 0 && ValidKey(vkey)) {
            vkeys[size_t(vkey)].pressed = false;
            // A held release left behind would make BeginUpdate mark the button as seen up. A
            // button physically still down is pressed again by the next mouse message that shows
            // its bit.
            vkeys[size_t(vkey)].releaseHeld = false;
        }
    }
}

bool XBasicInput::KeyPressedSince(int keyCode, uint64_t serial) {
    int vkey = MappedVKey(keyCode);
    // Strictly above: with 12 remembered, press 13 answers true, and asking again with 13 answers
    // false. Nothing is consumed, and a capture does not matter.
    return vkey != 0 && ValidKey(vkey) && vkeys[size_t(vkey)].pressSerial > serial;
}

void XBasicInput::SetCaptured(bool capture) {
    // Without this a second start during a capture would move capturedFrom forward, and presses
    // made since the first start would escape the capturer.
    if (capture == captured) return;
    captured = capture;
    if (captured) {
        // With 20 stored here, a key still held at the end loses its flag if its serial is 21,
        // while an unconsumed press numbered 18 remains available.
        capturedFrom = pressCounter;
        return;
    }
    // What was pressed for the capturer stays the capturer's: a key still held is no new press.
    for (VKey& key : vkeys)
        if (key.pressed && key.pressSerial > capturedFrom) key.released = false;
}

bool XBasicInput::ShiftPressed() { return KeyPressed(kKeyRightShift) || KeyPressed(kKeyLeftShift); }
bool XBasicInput::CtrlPressed() { return KeyPressed(kKeyRightControl) || KeyPressed(kKeyLeftControl); }
bool XBasicInput::AltPressed() { return KeyPressed(kKeyRightAlt) || KeyPressed(kKeyLeftAlt); }

int XBasicInput::MouseX() { return initialized ? mouseX : 0; }
int XBasicInput::MouseY() { return initialized ? mouseY : 0; }
plat::POINT XBasicInput::MousePosition() {
    plat::POINT p;
    if (initialized) {
        p.x = mouseX;
        p.y = mouseY;
    }
    return p;
}

int XBasicInput::MouseButtons() {
    // Reads the virtual keys, not the message, so a button whose release is still held back counts
    // as down.
    return (KeyPressed(kKeyMouseButton1) ? 1 : 0) | (KeyPressed(kKeyMouseButton2) ? 2 : 0) |
           (KeyPressed(kKeyMouseButton3) ? 4 : 0);
}

std::string XBasicInput::VKeyName(int vkey) { return ValidKey(vkey) ? vkeys[size_t(vkey)].name : std::string(); }

std::string XBasicInput::ControlName(int index) {
    return uint32_t(index) < controls.size() ? controls[size_t(index)].name : std::string();
}

uint32_t XBasicInput::ControlType(int index) {
    return uint32_t(index) < controls.size() ? controls[size_t(index)].type : 0;
}

int XBasicInput::VKeyDevice(int vkey) {
    if (!ValidKey(vkey)) return 0;
    int control = vkeys[size_t(vkey)].control;
    // 0 is also the index of the first device, so this answer alone does not tell an unknown key
    // from a key on that device.
    return uint32_t(control) < controls.size() ? controls[size_t(control)].device : 0;
}

std::string XBasicInput::DeviceName(int index) {
    return uint32_t(index) < devices.size() ? devices[size_t(index)].name : std::string();
}

void XBasicInput::MapKey(int keyCode, int vkey) {
    // Codes out of range are ignored, and a later mapping of the same code replaces the earlier
    // one.
    if (uint32_t(keyCode) < uint32_t(kKeyCodeLimit)) keyMap[size_t(keyCode)] = vkey;
}

// ---- Numbered bindings --------------------------------------------------------------------

int XBasicInput::BoundVKey(int id) {
    auto it = bindings.find(id);
    return it == bindings.end() ? 0 : it->second;
}

// The triples are collected before anything is written, because the count comes first in the
// stream and must leave out bindings that cannot be resolved.
bool XBasicInput::SaveVKeyBindings(Stream& stream) {
    if (!stream.IsOpen() || stream.Eof() || stream.Mode() == kStreamRead) return false;
    struct Saved {
        int32_t id;
        const std::string* device;
        int32_t control;  // index in device | direction << kDirectionShift
    };
    // Only bindings whose key, control and device exist are written, and the count says
    // how many: a reader takes exactly that many triples and whatever follows stays intact.
    std::vector<Saved> saved;
    for (const auto& [id, vkey] : bindings) {
        if (!ValidKey(vkey)) continue;
        const VKey& key = vkeys[size_t(vkey)];
        if (uint32_t(key.control) >= controls.size()) continue;
        const DeviceControl& control = controls[size_t(key.control)];
        if (uint32_t(control.device) >= devices.size()) continue;
        // The key's offset within its control: with firstKey 40 and keyCount 2, key 41 has
        // direction 1.
        int direction = vkey - control.firstKey;
        if (direction < 0 || direction >= control.keyCount || direction > kMaxDirection) continue;
        // A larger index would spill into the direction bits, and a negative one would set them
        // all.
        if (key.controlInDevice < 0 || key.controlInDevice > kControlIndexMask) continue;
        saved.push_back(
            {id, &devices[size_t(control.device)].name, key.controlInDevice | (direction << kDirectionShift)});
    }
    // A write counts when the stream says it took the bytes; the memory stream answers 0 by
    // design, so there the position tells.
    bool written = true;
    // After the first failure the remaining writes are skipped, so written keeps that result to
    // the end.
    auto put = [&](size_t bytes, auto write) {
        if (!written) return;
        int64_t before = stream.Tell();
        if (size_t(write()) == bytes) return;
        written = before >= 0 && stream.Tell() - before == int64_t(bytes);
    };
    put(4, [&] { return stream.WriteU32(uint32_t(saved.size())); });
    for (const Saved& entry : saved) {
        put(4, [&] { return stream.WriteS32(entry.id); });
        // Four bytes are expected besides the characters, so a name of 8 characters must account
        // for 12.
        put(4 + entry.device->size(), [&] { return stream.WriteString(*entry.device); });
        put(4, [&] { return stream.WriteS32(entry.control); });
    }
    return written;
}

bool XBasicInput::LoadVKeyBindings(Stream& stream) {
    // Cleared before the stream is checked: after an unreadable stream the bindings are empty,
    // although the result is false.
    bindings.clear();
    if (!stream.IsOpen() || stream.Eof()) return false;
    uint32_t count = stream.ReadU32();
    bool missing = false;
    // The count comes from the file: read triple by triple and stop where the data ends, so
    // a wrong count costs neither memory nor time.
    for (uint32_t i = 0; i < count && !stream.Eof(); ++i) {
        int32_t id = stream.ReadS32();
        std::string deviceName = stream.ReadString();
        int32_t word = stream.ReadS32();
        // The values just read may be incomplete, so they are not used.
        if (stream.Eof()) break;
        int32_t control = word & kControlIndexMask;
        int32_t direction = word >> kDirectionShift;
        const DeviceControl* found = nullptr;
        // A negative word would give a negative direction, which passes the keyCount test and
        // would bind a key before the control's first.
        if (word >= 0) {
            for (const InputDevice& device : devices) {
                // Devices may share a name, so the search goes on past one that lacks the control
                // or the direction. The first that fits is taken.
                if (device.name != deviceName || size_t(control) >= device.controls.size()) continue;
                const DeviceControl& candidate = device.controls[size_t(control)];
                if (direction >= candidate.keyCount) continue;
                found = &candidate;
                break;
            }
        }
        if (!found) {
            missing = true;
            continue;
        }
        // If an id occurs twice in the stream, the later triple wins.
        bindings[id] = found->firstKey + direction;
    }
    return missing;
}
