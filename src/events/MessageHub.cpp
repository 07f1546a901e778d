#include "events/MessageHub.h"

void MessageHub::Post(const Message& message) {
    for (QueuedMessageListener* listener : listeners) listener->inbox.push_back(message);
}

void MessageHub::ProcessInboxes() {
    ++depth;
    for (auto it = listeners.begin(); it != listeners.end();) {
        QueuedMessageListener* listener = *it;
        listenersChanged = false;
        uint64_t before = generation;
        listener->ProcessInbox();
        // A nested Dispatch may have applied a removal of this listener; its node is gone.
        if (generation != before && !Contains(listener)) break;
        ++it;
    }
    --depth;
    if (depth == 0) ApplyPendingChanges();
}
