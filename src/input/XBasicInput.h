// The input object's device-independent half: the virtual keys and every query on them, key
// handlers, named actions, numbered bindings, and the hook into the game window's messages.
// CDXInput fills the keys from the devices and feeds them every frame.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ITask.h"
#include "core/Service.h"
#include "events/ListenerList.h"
#include "input/DeviceControl.h"
#include "input/InputEvent.h"
#include "input/KeyTables.h"
#include "input/VKey.h"
#include "platform/WindowSystem.h"

class CLogger;
class ISubclassManager;
class Stream;

// Kinds of key handlers.
constexpr int kHandlerHeld = 1, kHandlerReleased = 2, kHandlerPressed = 3;
// Modes of action bindings.
constexpr int kActionWhilePressed = 1, kActionWhileUp = 2, kActionNewPress = 3;

// A method without arguments of some receiver, called when a key changes.
struct KeyHandler {
    const void* receiver = nullptr;
    std::string method;  // the member pointer's bytes: tells methods apart for removal
    std::function<void()> call;

    template <class T>
    static KeyHandler Make(T* receiver, void (T::*method)()) {
        KeyHandler h;
        h.receiver = receiver;
        h.method.assign(reinterpret_cast<const char*>(&method), sizeof method);
        h.call = [receiver, method] { (receiver->*method)(); };
        return h;
    }
};

class XBasicInput : public IService, public ListenerList<IInputListener, InputEvent, &IInputListener::OnInputEvent> {
public:
    XBasicInput();
    ~XBasicInput() override;
    XBasicInput(const XBasicInput&) = delete;
    XBasicInput& operator=(const XBasicInput&) = delete;

    // Hooks the window and reads the keyboard-repeat settings; true at once when initialized.
    virtual bool Initialize(IEnvironment* environment, plat::HWND window);
    // Unhooks the window if it still exists.
    virtual bool Release();
    virtual bool IsInitialized() const { return initialized; }
    // The window whose client area the mouse position is measured in.
    virtual void SetMouseWindow(plat::HWND window) { mouseWindow = window; }
    // Each value other than -1 replaces the stored one; false when not initialized.
    virtual bool SetThresholds(int reserved, int relativeThreshold, int deadZone);
    virtual int ReservedQuery() { return 0; }

    virtual void AddAction(const std::string& name, int vkey, int mode);
    // Removes every binding of that name.
    virtual void RemoveAction(const std::string& name);
    // Whether a binding of that name fires now; without peek a new press is consumed.
    virtual bool ActionActive(const std::string& name, bool peek);
    // The first action (in name order) that the key's state fires; name untouched when none.
    virtual bool FindTriggeredAction(int vkey, std::string& name);

    // One handler per (vkey, kind); registering again replaces it. Always true.
    virtual bool AddKeyHandler(const KeyHandler& handler, int vkey, int kind);
    // Removes the first handler (in key order) with the handler's receiver and method.
    virtual bool RemoveKeyHandler(const KeyHandler& handler);
    template <class T>
    bool AddKeyHandler(T* receiver, void (T::*method)(), int vkey, int kind) {
        return AddKeyHandler(KeyHandler::Make(receiver, method), vkey, kind);
    }
    template <class T>
    bool RemoveKeyHandler(T* receiver, void (T::*method)()) {
        return RemoveKeyHandler(KeyHandler::Make(receiver, method));
    }

    // The lowest pressed index from 1, 0 if none.
    virtual int FirstPressedVKey();
    virtual int TranslateWindowsKey(int windowCode) { return WindowKeyToKeyCode(windowCode); }

    // By key code: false (0) when not initialized, out of range or not mapped.
    virtual bool KeyPressed(int keyCode);
    virtual bool KeyReleased(int keyCode);
    virtual bool ReleasedKeyPressed(int keyCode);
    virtual int VKeyOfKey(int keyCode);

    // By index: out of range warns (except VKeyHit) and answers false.
    virtual bool VKeyPressed(int vkey);
    // True once per press, and only if the key had been seen up before it; consumes the press.
    virtual bool ReleasedVKeyPressed(int vkey);
    virtual bool VKeyReleased(int vkey);
    // Keeps ReleasedVKeyPressed false for the rest of the current hold.
    virtual bool VKeySetReleaseFlag(int vkey);
    virtual bool VKeyHit(int vkey);

    // New presses (of a key seen up before) are numbered from 1 as they happen; this is the
    // number of the latest. KeyPressedSince tells whether the key had a new press numbered
    // above serial, whether or not it is still down: a check made once in a while (the global
    // keys, once per loop pass) sees a press that came and went between two checks.
    uint64_t LastPressSerial() const { return pressCounter; }
    bool KeyPressedSince(int keyCode, uint64_t serial);

    // The application's loop calls this after each pass (its steps, then its frame). From the
    // first call on, a key stays down until the pass in which it went down has ended, so that
    // the frame of that pass (the states' Update) sees a tap as well as the steps do.
    void EndPass() {
        passAware = true;
        ++passes;
    }

    // While captured (the debug console is open) new presses belong to the capturer:
    // ReleasedKeyPressed and ReleasedVKeyPressed answer false and consume nothing. Ending the
    // capture keeps every key pressed meanwhile from counting as a new press until it has been
    // released and pressed again. Held states (KeyPressed) and events are not affected.
    void SetCaptured(bool captured);
    bool IsCaptured() const { return captured; }

    // Lets go of the three mouse-button keys without events.
    virtual void ClearMouseButtons();
    virtual bool ShiftPressed();
    virtual bool CtrlPressed();
    virtual bool AltPressed();
    virtual int MouseX();
    virtual int MouseY();
    virtual plat::POINT MousePosition();
    // Bit 0 first, bit 1 second, bit 2 third button.
    virtual int MouseButtons();

    virtual std::string VKeyName(int vkey);
    virtual std::string ControlName(int index);
    virtual uint32_t ControlType(int index);
    virtual int VKeyDevice(int vkey);
    // "No Key" included.
    virtual int VKeyCount() { return vkeyCount; }
    virtual std::string DeviceName(int index);

    virtual void BindVKey(int id, int vkey) { bindings[id] = vkey; }
    virtual void UnbindVKey(int id) { bindings.erase(id); }
    // Count, then (id, device name, control) for each binding that resolves; the count is
    // that of the triples written. The control word holds the control's index in its device
    // in the low 24 bits and the key's direction (0 to 3: which key of an axis or hat) above.
    // False when the stream cannot be written or a write did not reach it.
    virtual bool SaveVKeyBindings(Stream& stream);
    // Replaces the bindings; true when at least one saved control was not found. Files from
    // before directions were saved hold the plain index and bind the control's first key.
    virtual bool LoadVKeyBindings(Stream& stream);
    virtual void ClearVKeyBindings() { bindings.clear(); }
    virtual int BoundVKey(int id);

    // The per-frame step: reads the devices.
    virtual bool Update() = 0;
    // Turns window messages into input events, then hands them on.
    virtual plat::LRESULT WindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

    // The one way devices and window messages change a virtual key.
    void SetVKeyState(int vkey, bool down);

    // Ctrl 1, Shift 2, Alt 4.
    int ModifierMask();
    bool IsActive() const { return active; }
    uint32_t RepeatDelay() const { return repeatDelay; }
    uint32_t RepeatInterval() const { return repeatInterval; }

    // The frame-task face the application adds to its task list (priority 5000 until the
    // application sets its own): its step is Update; its removal drops every listener and
    // releases the input.
    ITask* Task() { return &task; }
    static constexpr int kDefaultTaskPriority = 5000;

protected:
    // Category-filtered progress and failure lines through the "Logger" service.
    void LogFull(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogGeneral(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogTo(const char* category, const char* format, va_list args);
    void Raise(int type, int a, int b, const std::string& text = std::string());
    void CallHandler(int vkey, int kind);
    void MapKey(int keyCode, int vkey);
    bool ValidKey(int vkey) const { return uint32_t(vkey) < uint32_t(vkeyCount) && size_t(vkey) < vkeys.size(); }
    // The virtual key a key code is mapped to; 0 before Initialize or for a code out of range.
    int MappedVKey(int keyCode) const;
    // The key, or none before Initialize and for an index out of range (that one with a
    // warning naming the caller).
    VKey* CheckedVKey(int vkey, const char* caller);
    void ReadMousePosition();
    int MouseWord() const;
    // SetVKeyState for the window's messages and the devices' readings: a key pressed between
    // two readings and released before the next stays down through that reading, so the step
    // after it sees the press (and, with EndPass, through the end of its pass, for the frame);
    // the release goes out at the first reading after that.
    void DriveVKey(int vkey, bool down);
    // Update brackets its reading with these. BeginUpdate numbers the reading and lets go of
    // the keys whose release was held back for the reading before; false when a listener made
    // or let go of the keys meanwhile.
    bool BeginUpdate();
    void EndUpdate() { inUpdate = false; }

    IEnvironment* environment = nullptr;
    CLogger* logger = nullptr;
    plat::HWND gameWindow = 0;
    plat::HWND mouseWindow = 0;
    plat::WNDPROC previousProc = nullptr;
    bool initialized = false;
    bool active = false;

    std::vector<VKey> vkeys;
    int vkeyCount = 0;
    std::array<int, kKeyCodeLimit> keyMap{};  // key code -> virtual-key index, 0 = none
    uint32_t now = 0;                         // tick count of the current Update
    // Changes whenever the keys and devices are made anew or let go (Initialize, Release), so
    // a step that called out to listeners and handlers can tell that its keys are gone.
    uint32_t keyGeneration = 0;
    uint32_t repeatDelay = 250;
    uint32_t repeatInterval = 28;
    int reservedThreshold = 5;
    int relativeThreshold = 5;
    int deadZone = 16000;
    int mouseX = 0, mouseY = 0;

    std::vector<DeviceControl> controls;  // the global list
    std::vector<InputDevice> devices;

private:
    class InputTask : public ITask {
    public:
        explicit InputTask(XBasicInput& owner) : owner(owner) { priority = kDefaultTaskPriority; }
        void Update() override { owner.Update(); }
        void OnRemoved() override {
            owner.RemoveAllListeners();
            owner.Release();
        }

    private:
        XBasicInput& owner;
    };

    bool Hook();
    bool Unhook();
    ISubclassManager* SubclassManager() const;
    // Events 7 (if the key carries a code) and 9, or 8 and 10; false when a listener made or
    // let go of the keys meanwhile.
    bool Notify(int vkey, int keyType, int vkeyType, uint32_t generation);
    // A release of this key may go out now: the reading its press had to be seen in is over.
    bool ReleaseDue(const VKey& key) const;

    struct Action {
        int vkey;
        int mode;
    };
    std::map<std::pair<int, int>, KeyHandler> handlers;  // (vkey, kind)
    std::multimap<std::string, Action> actions;
    std::map<int, int> bindings;
    uint32_t readings = 0;  // Update calls so far (BeginUpdate counts them)
    bool inUpdate = false;
    uint32_t passes = 0;  // EndPass calls so far
    bool passAware = false;
    uint64_t pressCounter = 0;  // new presses so far; never reset, so serials stay comparable
    bool captured = false;
    uint64_t capturedFrom = 0;  // pressCounter when the capture began
    InputTask task{*this};
};
