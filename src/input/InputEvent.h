// The record the input hands to its listeners, and the listener interface.
#pragma once

#include <string>

// Event types; a and b of each are given beside it.
enum InputEventType : int {
    kInputMouse = 1,          // a = x * 65536 + y (client pixels), b = mouse-button mask
    kInputChar = 2,           // a = key code of the character (translation table), b = character code
    kInputWheelUp = 3,        // one per notch; a and b as for kInputMouse
    kInputWheelDown = 4,      // one per notch; a and b as for kInputMouse
    kInputWindowKeyDown = 5,  // a = window-system virtual-key code, b = modifier mask
    kInputWindowKeyUp = 6,    // a = window-system virtual-key code, b = modifier mask
    kInputKeyDown = 7,        // press or repeat of a virtual key with a key code: a = key code, b = mask
    kInputKeyUp = 8,          // release of such a key: a = key code, b = mask
    kInputVKeyDown = 9,       // press or repeat of any virtual key: a = index, b = mask
    kInputVKeyUp = 10,        // release of any virtual key: a = index, b = mask
    kInputAction = 11,        // an action binding fired: text = its name
};

struct InputEvent {
    int type = 0;
    int a = 0;
    int b = 0;
    std::string text;
};

class IInputListener {
public:
    virtual ~IInputListener() = default;
    // True when the listener handled the event; delivery goes on to the others either way.
    virtual bool OnInputEvent(const InputEvent& event) = 0;
};
