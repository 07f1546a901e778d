/*
 * Works through a listener's inbox, bounded by the message count taken at entry.
 */
#include "events/Message.h"

void QueuedMessageListener::ProcessInbox() {
    size_t waiting = inbox.size();
    while (waiting-- > 0 && !inbox.empty()) {
        Message message = std::move(inbox.front());
        inbox.pop_front();
        if (OnMessage(message)) return;
    }
}
