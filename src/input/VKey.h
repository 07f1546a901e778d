// One virtual key: a numbered on/off switch that a device control (or a direction of one)
// drives, with the flags the queries of the input read.
#pragma once

#include <cstdint>
#include <string>

struct VKey {
    std::string name;
    int control = 0;           // index in the input's list of controls
    int controlInDevice = -1;  // index in its device's list of controls
    int keyCode = 0;           // 0 when the key carries none
    bool pressed = false;
    bool released = false;       // seen up since the last consumed press
    uint32_t pressTime = 0;      // tick count (ms) of the last press or repeat
    bool repeatPending = false;  // pressed, first repeat not yet sent
    bool hit = false;            // pressed or repeated in the current frame
    // A press stays down through the reading it must be seen in (the next one, for a window
    // message between two) and, in the application's loop, through the end of its pass: its
    // release waits until then.
    uint32_t holdThrough = 0;  // number of the reading the press must be seen in
    uint32_t pressPass = 0;    // number of the loop pass it went down in
    bool releaseHeld = false;  // released before then; let go at the next reading
    uint64_t pressSerial = 0;  // the input's count of new presses at this key's last new press
};
