// Named events of the global queue: the record delivered and the listener interface.
#pragma once

#include <cstdint>
#include <string>

struct Event {
    int32_t id = 0;   // id of the event's name (CEventQueue::RegisterEvent)
    intptr_t p1 = 0;  // wide enough for the object pointer some events carry
    int32_t p2 = 0, p3 = 0, p4 = 0;
    std::string text;
};

class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void OnEvent(const Event& event) = 0;

    // Set to 1 by the queue when this listener's removal was deferred during a delivery.
    uint8_t removalMark = 0;
};
