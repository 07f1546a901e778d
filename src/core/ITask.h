// Components that live with the display and follow the application's pause state (the sound
// system and the input register one each). The application keeps them ordered by priority,
// pauses and resumes them, and removes them all when the display closes.
#pragma once

#include <cstdint>

class ITask {
public:
    virtual ~ITask() = default;
    // The application took the task into its list.
    virtual void OnAdded() {}
    // The application let go of the task (display closed); it may release its component here.
    virtual void OnRemoved() {}
    // The component's own step; the application never calls it.
    virtual void Update() {}
    virtual void Pause() {}
    virtual void Unpause() {}

    uint8_t reserved[2] = {0, 0};  // the component's own
    bool autoDelete = false;       // the application deletes the task after OnRemoved
    int32_t priority = 0;          // lower runs first; equal priorities keep insertion order
};
