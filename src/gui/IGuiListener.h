// Notifications of the GUI components and the interface of their listeners.
#pragma once

#include <cstdint>

class CComponent;

// Notification codes sent by the framework itself.
constexpr uint32_t kNotifyFocusLost = 8192;
constexpr uint32_t kNotifyFocusGained = 8193;
constexpr uint32_t kNotifyCaptureGained = 8208;
constexpr uint32_t kNotifyCaptureLost = 8209;

// What a component reports to its listeners. The values are wide enough to carry a
// component pointer (the focus notifications pass the other component in p1).
struct GuiNotification {
    CComponent* sender = nullptr;
    int32_t id = 0;  // the sender's window id
    uint32_t code = 0;
    intptr_t p1 = 0;
    intptr_t p2 = 0;
    intptr_t p3 = 0;
    intptr_t p4 = 0;
};

// Registered with a component's listener list (or the GUI root's); true means "handled".
class IGuiListener {
public:
    virtual ~IGuiListener() = default;
    virtual bool OnGuiEvent(const GuiNotification& event) = 0;
};
