// The input under any order of device changes, frames, window messages, queries and bindings,
// with key handlers and listeners that release the input, or release and initialize it again,
// in the middle of a frame. A plain model says which key events must arrive, in which order,
// and what each key's flags are afterwards; any difference aborts.
//
// The devices: the headless keyboard, a three-button mouse and one joystick (two axes, two
// buttons, a hat). The model reads the key layout from the input once (the layout has its own
// tests) and follows every key the operations can reach.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "input/CDXInput.h"
#include "input/KeyCodes.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"
#include "text/Stream.h"

namespace {

namespace hl = plat::headless;

constexpr int kPressable[] = {kKeyA, kKeyB, kKeyLeftShift, kKeyLeftControl, kKeyEscape};
constexpr int kMouseButtons = 3, kJoyButtons = 2;
// The axis keys trip strictly outside 32767 plus or minus 16000, so these values sit on both sides
// of each limit: 16766 presses and 16767 does not, 48767 does not and 48768 does. The two ends and
// the centre complete the set.
constexpr int32_t kAxisValues[] = {0, 16766, 16767, 32767, 48767, 48768, 65535};
// Directions in hundredths of a degree. The diagonals lie on the shared edge of two hat keys, and
// 35999 tests that the division by 100 gives 359 and not a wrap to 0.
constexpr uint32_t kHatValues[] = {plat::kPovCentered, 0, 4500, 9000, 13500, 18000, 22500, 27000, 31500, 35999};
// Steps on both sides of the threshold of 5. Several moves may add up before a frame reads them,
// so what counts is the sum, not the single step.
constexpr int kMotion[] = {0, 3, 6, -6, 20, -40};
constexpr int kRepeatDelay = 250, kRepeatInterval = 28;  // keyboard settings 0 and 31
constexpr int kDeadZone = 16000, kRelativeThreshold = 5, kAxisHalf = 65535 / 2;

// The order matters: Step casts 0 to 3 to this type for handlers, but only 1 or 2 (Release or
// Renew) for listener rules.
enum class Act { Count, Release, Renew, RemoveSelf };

// One key event as a listener sees it. For the events the model expects, a is the key code or
// virtual key and b is the modifier mask.
struct Recorded {
    int type, a, b;
    bool operator==(const Recorded&) const = default;
};

// Being noreturn lets Find end in a call to Fail without returning a value.
[[noreturn]] void Fail(const char* what, int a = 0, int b = 0) {
    std::fprintf(stderr, "input sequence: %s (%d, %d)\n", what, a, b);
    std::abort();
}

plat::LRESULT Plain(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) {
    return plat::DefWindowProc(w, m, wp, lp);
}

plat::HWND Window() {
    // The static makes one window serve every run in the process, so the class is registered and
    // the keyboard settings are made only once.
    static plat::HWND window = [] {
        plat::WNDCLASS windowClass;
        windowClass.procedure = Plain;
        windowClass.className = "FuzzInputSequence";
        plat::RegisterClass(windowClass);
        plat::HWND w = plat::CreateWindow("FuzzInputSequence", "fuzz", plat::WS_OVERLAPPED, 0, 0, 64, 64, 0);
        plat::ShowWindow(w, plat::SW_SHOW);
        // Initialize makes the input active because the window has the focus; the model relies on it.
        if (plat::GetActiveWindow() != w) Fail("the window has no focus");
        hl::SetKeyboardSettings(0, 31);
        return w;
    }();
    return window;
}

// One key the model follows: which device drives it and from what.
enum class Source { Key, MouseButton, MouseAxis, JoyAxis, JoyButton, Hat };
struct KeyInfo {
    int vkey;
    int device;  // 0 keyboard, 1 mouse, 2 joystick
    Source source;
    int which;  // scan code, button, axis (mouse: 0 X, 1 Y, 2 wheel), hat
    int direction;
    int code;  // key code carried, 0 none
};

struct ModelKey {
    bool pressed = false, released = false, repeatPending = false, hit = false;
    uint32_t pressTime = 0;
    uint32_t holdThrough = 0;  // the reading a press must be seen in
    bool releaseHeld = false;  // released before that reading was over
};

class Sequence {
public:
    // The order counts. The devices and the clock are set before Initialize, Layout needs an
    // initialized input to ask for virtual keys, and ModelInitialize comes last because it builds
    // its state from the keys that Layout collected.
    Sequence() {
        window = Window();
        hl::ResetInputDevices();
        hl::JoystickLayout pad;
        pad.buttons = kJoyButtons;
        pad.hats = 1;
        hl::AttachJoystick(pad);
        plat::headless::SetClock(now);
        input = std::make_unique<CDXInput>();
        if (!input->Initialize(nullptr, window)) Fail("initialize");
        active = true;
        Layout();
        recorder.owner = this;
        actor.owner = this;
        // The recorder is added before the actor, so an event is logged before a rule can release
        // the input because of it. ModelEvent keeps the same order.
        input->AddListener(&recorder);
        input->AddListener(&actor);
        ModelInitialize();
    }

    void Run(FuzzBytes& in) {
        int steps = 0;
        while (in.More() && ++steps < 400) {
            Step(in);
            Compare();
        }
    }

private:
    // Keeps just the events from kInputKeyDown to kInputVKeyUp. Returning false leaves the
    // decision about the event untouched, as in the actor.
    struct Recorder : IInputListener {
        Sequence* owner;
        bool OnInputEvent(const InputEvent& e) override {
            if (e.type >= kInputKeyDown && e.type <= kInputVKeyUp) owner->real.push_back({e.type, e.a, e.b});
            return false;
        }
    };
    // Acts on the first event of a type and value, once per rule.
    struct Rule {
        int type, value;
        Act act;
        bool used = false;
    };
    struct Actor : IInputListener {
        Sequence* owner;
        bool OnInputEvent(const InputEvent& e) override {
            for (Rule& r : owner->rules)
                if (!r.used && r.type == e.type && r.value == e.a) {
                    // Marked before acting, so the rule is already spent if acting on the input
                    // leads back here. The break limits one event to one rule, the first that
                    // matches, as ModelEvent does.
                    r.used = true;
                    owner->Perform(r.act, nullptr);
                    break;
                }
            return false;
        }
    };
    // Handlers keep a reference to their slot, so each slot is allocated on its own and keeps its
    // address while the vector grows.
    struct HandlerSlot {
        int vkey, kind;
        Act act;
        int calls = 0;
    };

    void Layout() {
        auto add = [&](int vkey, int device, Source s, int which, int direction) {
            if (vkey <= 0) Fail("layout", device, which);
            keys.push_back({vkey, device, s, which, direction, 0});
        };
        for (int scan : kPressable) add(input->VKeyOfKey(scan), 0, Source::Key, scan, 0);
        int mouseX = input->VKeyOfKey(kKeyMouseLeft);
        for (int i = 0; i < 6; ++i) add(mouseX + i, 1, Source::MouseAxis, i / 2, i % 2);
        for (int b = 0; b < kMouseButtons; ++b) add(input->VKeyOfKey(kKeyMouseButton1 + b), 1, Source::MouseButton, b, 0);
        int joyX = input->VKeyOfKey(kKeyJoy1Left);
        for (int i = 0; i < 4; ++i) add(joyX + i, 2, Source::JoyAxis, i / 2, i % 2);
        for (int b = 0; b < kJoyButtons; ++b) add(input->VKeyOfKey(223 + b), 2, Source::JoyButton, b, 0);
        int hat = joyX + 4 + kJoyButtons;
        for (int i = 0; i < 4; ++i) add(hat + i, 2, Source::Hat, 0, i);
        for (KeyInfo& k : keys) {
            for (int code = 1; code < 293; ++code)
                if (input->VKeyOfKey(code) == k.vkey) k.code = code;
        }
        // Reading order: device by device, keys in index order.
        std::sort(keys.begin(), keys.end(), [](const KeyInfo& a, const KeyInfo& b) {
            return a.device != b.device ? a.device < b.device : a.vkey < b.vkey;
        });
        shiftKey = input->VKeyOfKey(kKeyLeftShift);
        ctrlKey = input->VKeyOfKey(kKeyLeftControl);
        buttonKeys = {input->VKeyOfKey(kKeyMouseButton1), input->VKeyOfKey(kKeyMouseButton2),
                      input->VKeyOfKey(kKeyMouseButton3)};
    }

    // ---- The model --------------------------------------------------------------------

    void ModelInitialize() {
        initialized = true;
        active = true;  // the window has the focus, which Initialize looks at
        // Raised on release as well, so a loop that was walking over the old keys can tell that
        // they are gone even when new ones already stand in their place.
        ++generation;
        state.clear();
        for (const KeyInfo& k : keys) state[k.vkey] = ModelKey();
        acquired = {false, false, false};
        lastMotion = {0, 0, 0};
        modelBindings.clear();
    }
    void ModelRelease() {
        initialized = false;
        ++generation;
        state.clear();
    }

    // What a handler or listener does to the real input.
    void Perform(Act act, HandlerSlot* slot) {
        switch (act) {
        case Act::Count: break;
        case Act::Release: input->Release(); break;
        case Act::Renew:
            input->Release();
            if (!input->Initialize(nullptr, window)) Fail("initialize again");
            break;
        case Act::RemoveSelf:
            if (slot) input->RemoveKeyHandler(MakeHandler(*slot));
            break;
        }
    }

    // The model's side of a callback into the real code: the handler or listener the real code
    // would reach, and whether the keys are still the same afterwards.
    bool ModelHandler(int vkey, int kind) {
        auto it = modelHandlers.find({vkey, kind});
        if (it == modelHandlers.end()) return true;
        // The real handler ran already, inside the real call; the model only predicts it.
        expectedCalls.push_back({vkey, kind});
        Act act = it->second;
        if (act == Act::RemoveSelf) modelHandlers.erase(it);
        return ApplyModelAct(act);
    }
    bool ModelEvent(int type, int a, int b) {
        expected.push_back({type, a, b});
        for (Rule& r : modelRules)
            if (!r.used && r.type == type && r.value == a) {
                r.used = true;
                return ApplyModelAct(r.act);
            }
        return true;
    }
    // What an action does to the model; false when the keys are gone or new.
    bool ApplyModelAct(Act act) {
        switch (act) {
        case Act::Release: ModelRelease(); return false;
        case Act::Renew:
            ModelRelease();
            ModelInitialize();
            return false;
        default: return true;
        }
    }

    int Mask() {
        // Looking with count first keeps the subscript from creating an entry for a key. Control
        // gives 1 and Shift 2, so both together give 3.
        auto down = [&](int vkey) { return initialized && state.count(vkey) && state[vkey].pressed; };
        return (down(ctrlKey) ? 1 : 0) | (down(shiftKey) ? 2 : 0);
    }

    // SetVKeyState of the model; false when a callback took the keys away.
    bool ModelSet(const KeyInfo& info, bool down) {
        ModelKey& k = state[info.vkey];
        int vkey = info.vkey;
        auto notify = [&](int keyType, int vkeyType) {
            int mask = Mask();
            if (info.code && !ModelEvent(keyType, info.code, mask)) return false;
            return ModelEvent(vkeyType, vkey, mask);
        };
        if (down && !k.pressed) {
            k.pressed = true;
            k.pressTime = inputNow;
            k.repeatPending = true;
            k.hit = true;
            k.holdThrough = readings;
            k.releaseHeld = false;
            if (!active) return true;
            if (!ModelHandler(vkey, kHandlerPressed)) return false;
            return notify(kInputKeyDown, kInputVKeyDown);
        }
        if (down) {
            k.releaseHeld = false;
            if (active && !ModelHandler(vkey, kHandlerHeld)) return false;
            ModelKey& h = state[vkey];
            uint32_t waited = inputNow - h.pressTime;
            if (h.repeatPending) {
                if (waited < kRepeatDelay) return true;
                h.repeatPending = false;
            } else if (waited < kRepeatInterval) {
                return true;
            }
            h.hit = true;
            h.pressTime = inputNow;
            return !active || notify(kInputKeyDown, kInputVKeyDown);
        }
        if (k.pressed) {
            k.releaseHeld = false;
            if (active) {
                if (!ModelHandler(vkey, kHandlerReleased)) return false;
                if (!notify(kInputKeyUp, kInputVKeyUp)) return false;
            }
            state[vkey].pressed = false;
            state[vkey].released = true;
            return true;
        }
        k.released = true;
        return true;
    }

    // The devices and the window drive keys this way: a press made between two readings stays
    // down through the next one, its release held back until then.
    bool Due(const ModelKey& k) const { return readings > k.holdThrough || (readings == k.holdThrough && !inUpdate); }
    bool ModelDrive(const KeyInfo& info, bool down) {
        ModelKey& k = state[info.vkey];
        if (!down) {
            if (k.pressed && !Due(k)) {
                k.releaseHeld = true;
                return true;
            }
            return ModelSet(info, false);
        }
        const bool press = !k.pressed;
        const uint32_t g = generation;
        const bool same = ModelSet(info, true);
        if (press && !inUpdate && g == generation && state[info.vkey].pressed)
            state[info.vkey].holdThrough = readings + 1;
        return same;
    }

    // Times each button went down, as the headless devices count them.
    uint32_t& Presses(const KeyInfo& k) {
        switch (k.source) {
        case Source::Key: return keyPresses[k.which];
        case Source::MouseButton: return mousePresses[k.which];
        default: return joyPresses[k.which];
        }
    }
    uint32_t& SeenPresses(const KeyInfo& k) {
        switch (k.source) {
        case Source::Key: return seenKeyPresses[k.which];
        case Source::MouseButton: return seenMousePresses[k.which];
        default: return seenJoyPresses[k.which];
        }
    }
    static bool IsButton(const KeyInfo& k) {
        return k.source == Source::Key || k.source == Source::MouseButton || k.source == Source::JoyButton;
    }

    // What the device reports for a key in this reading: a button that went down since the
    // last reading reads as down, even when it is up again.
    bool Desired(const KeyInfo& k, const std::vector<int32_t>& motion) {
        if (IsButton(k) && Presses(k) != SeenPresses(k)) return true;
        return Current(k, motion);
    }
    bool Current(const KeyInfo& k, const std::vector<int32_t>& motion) {
        switch (k.source) {
        case Source::Key: return keyDown[k.which];
        case Source::MouseButton: return mouseDown[k.which];
        case Source::JoyButton: return joyButton[k.which];
        case Source::MouseAxis: {
            int64_t d = int64_t(motion[k.which]) - lastMotion[k.which];
            bool moved = d > kRelativeThreshold || -d > kRelativeThreshold;
            return moved && (k.direction == 0 ? d < 0 : d >= 0);
        }
        case Source::JoyAxis: {
            int32_t v = joyAxis[k.which];
            return k.direction == 0 ? v < kAxisHalf - kDeadZone : v > kAxisHalf + kDeadZone;
        }
        case Source::Hat: {
            if ((hat & 0xFFFF) == 0xFFFF) return false;
            uint32_t deg = hat / 100;
            switch (k.direction) {
            case 0: return deg >= 225 && deg <= 315;
            case 1: return deg >= 45 && deg <= 135;
            case 2: return deg <= 45 || deg >= 315;
            default: return deg >= 135 && deg <= 225;
            }
        }
        }
        return false;
    }

    void ModelUpdate() {
        if (!initialized) return;
        inputNow = now;
        for (auto& [vkey, k] : state) k.hit = false;
        inUpdate = true;
        ++readings;
        ModelRead();
        inUpdate = false;
    }
    void ModelRead() {
        // First the releases that were held back for the reading before, in key order.
        const uint32_t before = generation;
        for (auto& [vkey, k] : state) {
            if (k.releaseHeld && Due(k)) {
                if (!ModelSet(*Find(vkey), false)) return;
            }
            if (before != generation) return;
        }
        for (int device = 0; device < 3; ++device) {
            if (!acquired[device]) {
                if (active) Acquire(device);
                continue;
            }
            std::vector<int32_t> motion(3, 0);
            if (device == 1) {
                for (int a = 0; a < 3; ++a) motion[size_t(a)] = int32_t(total[a] - seen[a]);
                seen = total;
            }
            // The whole reading is taken before any key moves.
            std::vector<std::pair<const KeyInfo*, bool>> changes;
            for (const KeyInfo& k : keys)
                if (k.device == device) changes.push_back({&k, Desired(k, motion)});
            for (const KeyInfo& k : keys)
                if (k.device == device && IsButton(k)) SeenPresses(k) = Presses(k);
            if (device == 1)
                for (int a = 0; a < 3; ++a) lastMotion[size_t(a)] = motion[size_t(a)];
            uint32_t g = generation;
            for (auto& [info, down] : changes)
                if (g != generation || !ModelDrive(*info, down)) return;
        }
    }
    void Acquire(int device) {
        acquired[size_t(device)] = true;
        if (device == 1) seen = total;
        // Presses made while the device was not acquired are dropped.
        for (const KeyInfo& k : keys)
            if (k.device == device && IsButton(k)) SeenPresses(k) = Presses(k);
    }

    // ---- Operations ----------------------------------------------------------------------

    KeyHandler MakeHandler(HandlerSlot& slot) {
        KeyHandler h;
        h.receiver = &slot;
        h.method = "run";
        h.call = [this, &slot] {
            ++slot.calls;
            realCalls.push_back({slot.vkey, slot.kind});
            Perform(slot.act, &slot);
        };
        return h;
    }

    // Runs a real call with callbacks, then checks the model gave the same verdict: the model
    // predicts, the real code acts, and Perform keeps both in step.
    void Step(FuzzBytes& in) {
        int op = in.Pick(14);
        switch (op) {
        case 0: {
            int scan = kPressable[in.Pick(int(std::size(kPressable)))];
            bool down = in.Next() & 1;
            if (down && !keyDown[scan]) ++keyPresses[scan];
            keyDown[scan] = down;
            down ? hl::PressKey(scan) : hl::ReleaseKey(scan);
            break;
        }
        case 1: {
            int b = in.Pick(kMouseButtons);
            bool down = in.Next() & 1;
            if (down && !mouseDown[b]) ++mousePresses[b];
            mouseDown[b] = down;
            hl::SetMouseButton(b, mouseDown[b]);
            break;
        }
        case 2: {
            int dx = kMotion[in.Pick(int(std::size(kMotion)))], dy = kMotion[in.Pick(int(std::size(kMotion)))];
            total[0] += dx;
            total[1] += dy;
            hl::MoveMouse(dx, dy);
            if (in.Next() & 1) {
                total[2] += 120;
                hl::TurnWheel(120);
            }
            break;
        }
        case 3: {
            int axis = in.Pick(2);
            joyAxis[axis] = kAxisValues[in.Pick(int(std::size(kAxisValues)))];
            hl::SetJoystickAxis(0, axis, joyAxis[axis]);
            break;
        }
        case 4: {
            int b = in.Pick(kJoyButtons);
            bool down = in.Next() & 1;
            if (down && !joyButton[b]) ++joyPresses[b];
            joyButton[b] = down;
            hl::SetJoystickButton(0, b, joyButton[b]);
            break;
        }
        case 5:
            hat = kHatValues[in.Pick(int(std::size(kHatValues)))];
            hl::SetJoystickHat(0, 0, hat);
            break;
        case 6:
        case 7: {
            static const uint32_t kSteps[] = {0, 10, 28, 100, 250, 400};
            now += kSteps[in.Pick(int(std::size(kSteps)))];
            plat::headless::SetClock(now);
            // The model first, with the callbacks it predicts; then the real frame.
            bool wasInitialized = initialized;
            ModelUpdate();
            if (input->Update() != wasInitialized) Fail("update answer", wasInitialized);
            break;
        }
        case 8: {
            const KeyInfo& k = keys[size_t(in.Pick(int(keys.size())))];
            int kind = 1 + in.Pick(3);
            Act act = Act(in.Pick(4));
            slots.push_back(std::make_unique<HandlerSlot>(HandlerSlot{k.vkey, kind, act}));
            input->AddKeyHandler(MakeHandler(*slots.back()), k.vkey, kind);
            modelHandlers[{k.vkey, kind}] = act;
            break;
        }
        case 9: {
            const KeyInfo& k = keys[size_t(in.Pick(int(keys.size())))];
            int type = kInputKeyDown + in.Pick(4);
            int value = (type == kInputKeyDown || type == kInputKeyUp) ? k.code : k.vkey;
            Act act = Act(1 + in.Pick(2));
            rules.push_back({type, value, act});
            modelRules.push_back({type, value, act});
            break;
        }
        case 10: {
            // Activation and mouse messages reach the input only while it is hooked.
            int what = in.Pick(3);
            if (what == 0) {
                bool on = in.Next() & 1;
                plat::SendMessage(window, plat::WM_ACTIVATE, on ? plat::WA_ACTIVE : plat::WA_INACTIVE, 0);
                if (initialized) {
                    active = on;
                    for (int d = 0; d < 3; ++d) {
                        if (on && !acquired[size_t(d)]) Acquire(d);
                        if (!on) acquired[size_t(d)] = false;
                    }
                }
            } else {
                int mask = in.Pick(8);
                static const plat::WPARAM kBits[] = {plat::MK_LBUTTON, plat::MK_RBUTTON, plat::MK_MBUTTON};
                plat::WPARAM wParam = 0;
                for (int b = 0; b < 3; ++b)
                    if (mask & (1 << b)) wParam |= kBits[b];
                // A handler may release the input (the rest find no key) or make it anew (the
                // rest drive the new keys).
                for (int b = 0; b < 3 && initialized; ++b) ModelDrive(*Find(buttonKeys[size_t(b)]), (mask >> b) & 1);
                plat::SendMessage(window, plat::WM_LBUTTONDOWN, wParam, 0);
            }
            break;
        }
        case 11: {
            const KeyInfo& k = keys[size_t(in.Pick(int(keys.size())))];
            int q = in.Pick(3);
            if (!initialized) {
                if (q == 0 && input->ReleasedVKeyPressed(k.vkey)) Fail("query while released");
                break;
            }
            ModelKey& m = state[k.vkey];
            if (q == 0) {
                bool want = m.pressed && m.released;
                if (want) m.released = false;
                if (input->ReleasedVKeyPressed(k.vkey) != want) Fail("ReleasedVKeyPressed", k.vkey);
            } else if (q == 1) {
                if (m.pressed) m.released = false;
                input->VKeySetReleaseFlag(k.vkey);
            } else {
                for (int vkey : buttonKeys) {
                    state[vkey].pressed = false;
                    state[vkey].releaseHeld = false;
                }
                input->ClearMouseButtons();
            }
            break;
        }
        case 12: {
            if (in.Next() & 1) {
                input->Release();
                ModelRelease();
            } else if (!initialized) {
                if (!input->Initialize(nullptr, window)) Fail("initialize again");
                ModelInitialize();
            }
            break;
        }
        case 13: {
            // Bindings to any key of any direction survive saving and loading.
            const KeyInfo& k = keys[size_t(in.Pick(int(keys.size())))];
            int id = in.Pick(8) - 2;
            input->BindVKey(id, k.vkey);
            modelBindings[id] = k.vkey;
            MemoryStream out;
            out.OpenMemory(nullptr, 0, kStreamWrite);
            if (!input->SaveVKeyBindings(out)) Fail("save");
            std::vector<uint8_t> bytes = out.Written();
            MemoryStream back;
            back.OpenMemory(bytes.data(), bytes.size(), kStreamRead);
            input->LoadVKeyBindings(back);
            if (!initialized) modelBindings.clear();
            for (int i = -2; i < 6; ++i) {
                auto it = modelBindings.find(i);
                int want = it == modelBindings.end() ? 0 : it->second;
                if (input->BoundVKey(i) != want) Fail("binding", i, input->BoundVKey(i));
            }
            if (back.Tell() != int64_t(bytes.size())) Fail("bindings left bytes unread");
            break;
        }
        }
    }
    const KeyInfo* Find(int vkey) const {
        for (const KeyInfo& k : keys)
            if (k.vkey == vkey) return &k;
        Fail("no such key", vkey);
    }

    void Compare() {
        // Both lists are printed before aborting, since the two sizes alone would not show where
        // the order parts.
        if (real != expected) {
            for (const Recorded& r : real) std::fprintf(stderr, "real %d %d %d\n", r.type, r.a, r.b);
            for (const Recorded& r : expected) std::fprintf(stderr, "model %d %d %d\n", r.type, r.a, r.b);
            Fail("events differ", int(real.size()), int(expected.size()));
        }
        if (realCalls != expectedCalls) Fail("handler calls differ", int(realCalls.size()), int(expectedCalls.size()));
        real.clear();
        expected.clear();
        realCalls.clear();
        expectedCalls.clear();
        // Checked before the keys, since a released model has an empty state with nothing to
        // compare.
        if (input->IsInitialized() != initialized) Fail("initialized differs", initialized);
        if (!initialized) return;
        for (const KeyInfo& k : keys) {
            const ModelKey& m = state[k.vkey];
            if (input->VKeyPressed(k.vkey) != m.pressed) Fail("pressed", k.vkey, m.pressed);
            if (input->VKeyReleased(k.vkey) != m.released) Fail("released flag", k.vkey, m.released);
            if (input->VKeyHit(k.vkey) != m.hit) Fail("hit", k.vkey, m.hit);
        }
    }

    plat::HWND window = 0;
    std::unique_ptr<CDXInput> input;
    Recorder recorder;
    Actor actor;
    std::vector<KeyInfo> keys;
    int shiftKey = 0, ctrlKey = 0;
    std::vector<int> buttonKeys;

    // What the devices hold.
    std::map<int, bool> keyDown;
    bool mouseDown[kMouseButtons] = {};
    bool joyButton[kJoyButtons] = {};
    int32_t joyAxis[2] = {32767, 32767};
    uint32_t hat = plat::kPovCentered;
    std::vector<int64_t> total = {0, 0, 0}, seen = {0, 0, 0};
    // Presses the devices counted, and what the last reading (or acquiring) of each saw.
    std::map<int, uint32_t> keyPresses, seenKeyPresses;
    uint32_t mousePresses[kMouseButtons] = {}, seenMousePresses[kMouseButtons] = {};
    uint32_t joyPresses[kJoyButtons] = {}, seenJoyPresses[kJoyButtons] = {};
    std::vector<int32_t> lastMotion = {0, 0, 0};
    uint32_t now = 1000;
    uint32_t inputNow = 0;  // the clock as the input's last Update read it: window messages use it too

    // The model.
    bool initialized = false, active = true;
    uint32_t generation = 0;
    uint32_t readings = 0;  // the input's Update calls that got as far as reading
    bool inUpdate = false;
    std::map<int, ModelKey> state;
    std::vector<bool> acquired = {false, false, false};
    // Keyed by virtual key and handler kind.
    std::map<std::pair<int, int>, Act> modelHandlers;
    std::vector<Rule> rules, modelRules;
    std::map<int, int> modelBindings;
    std::vector<std::unique_ptr<HandlerSlot>> slots;

    std::vector<Recorded> real, expected;
    std::vector<std::pair<int, int>> realCalls, expectedCalls;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes in{data, size};
    Sequence sequence;
    sequence.Run(in);
    return 0;
}
