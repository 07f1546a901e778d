// The application's message hub: a listener list over Message records whose listeners also
// have inboxes. Dispatch delivers at once; Post queues a copy for every listener.
#pragma once

#include "events/ListenerList.h"
#include "events/Message.h"

class MessageHub : public ListenerList<QueuedMessageListener, Message, &IMessageListener::OnMessage> {
public:
    // Appends a copy of the message to the inbox of every listener.
    void Post(const Message& message);
    // Lets every listener work through its inbox (once per fixed step). Adds and removes made
    // meanwhile are deferred and applied when the pass ends.
    void ProcessInboxes();
};
