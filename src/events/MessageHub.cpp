#include "events/MessageHub.h"

#include <utility>
#include <vector>

void MessageHub::Post(const Message& message) {
    // A listener removed during the running delivery may already be gone.
    for (QueuedMessageListener* listener : listeners)
        if (IsServed(listener)) listener->inbox.push_back(message);
}

void MessageHub::ProcessInboxes() {
    // Walks the listeners of the start, like Dispatch, so changes applied by a nested
    // delivery cannot pull the ground from under the pass.
    const std::vector<QueuedMessageListener*> round(listeners.begin(), listeners.end());
    const bool outerStop = std::exchange(stopDispatch, false);
    ++depth;
    for (QueuedMessageListener* listener : round) {
        if (!IsServed(listener)) continue;
        listenersChanged = false;
        listener->ProcessInbox();
        if (stopDispatch) break;
    }
    stopDispatch = outerStop;
    --depth;
    ApplyPendingChanges();
}
