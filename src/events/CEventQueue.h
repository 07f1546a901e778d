// The process-wide queue of named events. Senders address events by name; ProcessEvents
// (once per fixed step) hands every stored event to every listener, one listener at a time.
// The queue is its own first listener: "Queue.AddListener" and "Queue.RemoveListener" with
// the listener in p1 are the deferred way to (un)register.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Service.h"
#include "events/Event.h"

class CEventQueue : public IEventListener, public IService {
public:
    CEventQueue();
    // Reports the names still registered (apart from the queue's own).
    ~CEventQueue() override;
    CEventQueue(const CEventQueue&) = delete;
    CEventQueue& operator=(const CEventQueue&) = delete;

    // The id of the name; a new one (never reused) if the name is not registered.
    int32_t RegisterEvent(const std::string& name);
    // Forgets the first name (in name order) with that id.
    void UnregisterEvent(int32_t id);
    // Queues an event; an unregistered name is logged and dropped. Events sent while
    // ProcessEvents runs are delivered by the next ProcessEvents.
    void SendEvent(const std::string& name, const std::string& text = "", intptr_t p1 = 0, int32_t p2 = 0,
                   int32_t p3 = 0, int32_t p4 = 0);
    void AddListener(IEventListener* listener);
    void RemoveListener(IEventListener* listener);
    // Delivers the stored events: every event to the first listener, then to the next, ...
    // Must not be called from inside OnEvent (such a call does nothing).
    void ProcessEvents();

    void OnEvent(const Event& event) override;

    // For diagnostics and tests.
    int32_t EventId(const std::string& name) const;  // 0 if not registered
    size_t RegisteredCount() const { return names.size(); }
    const std::list<IEventListener*>& Listeners() const { return listeners; }
    size_t PendingEvents() const { return current.size() + incoming.size(); }

private:
    int32_t lastId = 0;
    int32_t addListenerId = 0;
    int32_t removeListenerId = 0;
    std::list<IEventListener*> listeners;
    std::list<IEventListener*> pendingAdds;
    std::set<IEventListener*, std::less<IEventListener*>> pendingRemovals;
    std::vector<Event> current;
    std::vector<Event> incoming;
    std::map<std::string, int32_t> names;
    bool dispatching = false;
    bool listenersChanged = false;
};

// The one queue of the process, created on first use.
CEventQueue& GetGlobalQueue();
