// Keeps every message a hub listener is handed, in order, and lets each go on.
#pragma once

#include <vector>

#include "events/MessageHub.h"

struct HubRecorder : QueuedMessageListener {
    std::vector<Message> seen;
    bool OnMessage(const Message& message) override {
        seen.push_back(message);
        return false;
    }
};
