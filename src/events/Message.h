// Messages of the application's hub: window messages, input events, display changes, console
// commands the console does not know, and the pause state.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

constexpr uint32_t MSG_NONE = 0x80000000;
// text "velkor"; p1 = depth of the new page after a full-screen switch, 0 after a resize.
constexpr uint32_t MSG_DISPLAY_CHANGED = 0x80000001;
// text "velkor"; p1 = window message id, p2 = wParam, p3 = lParam.
constexpr uint32_t MSG_WINDOW = 0x80000100;
// text "velkor"; p1 = input event type, p2 and p3 = its two values.
constexpr uint32_t MSG_INPUT = 0x80000101;
// text = the whole command line.
constexpr uint32_t MSG_CONSOLE_COMMAND = 0x80000200;
// p1 = 1 when the console opened and the application paused, 0 when it closed.
constexpr uint32_t MSG_PAUSE_TOGGLED = 0x80000201;

struct Message {
    std::string text;
    uint32_t code = MSG_NONE;
    int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

class IMessageListener {
public:
    virtual ~IMessageListener() = default;
    // True: "handled". In an inbox this also makes the rest of the inbox wait.
    virtual bool OnMessage(const Message& message) = 0;
};

// A message listener with an inbox that the hub fills with Post and that the main loop
// empties once per fixed step.
class QueuedMessageListener : public IMessageListener {
public:
    // Hands the waiting messages to OnMessage, oldest first, each removed before it is handled.
    // Stops after a message that was handled; the rest wait for the next call. Messages that
    // arrive while the inbox is being worked through also wait for the next call, so a listener
    // that posts to itself cannot keep this going for ever.
    void ProcessInbox();

    std::deque<Message> inbox;
};
