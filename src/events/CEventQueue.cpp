/*
 * Collects events sent by name and delivers them when ProcessEvents runs. SendEvent resolves the
 * name to an id and stores the event in one of two vectors, which ProcessEvents swaps after its
 * walk. Listener changes made during that walk wait in pending containers and are applied at its
 * end.
 */
#include "events/CEventQueue.h"

#include <algorithm>

#include "core/Log.h"

CEventQueue::CEventQueue() {
    addListenerId = RegisterEvent("Queue.AddListener");
    removeListenerId = RegisterEvent("Queue.RemoveListener");
    AddListener(this);
}

CEventQueue::~CEventQueue() {
    UnregisterEvent(addListenerId);
    UnregisterEvent(removeListenerId);
    if (!names.empty()) {
        LogInfo("CEventQueue %d Events not unregistered!", int(names.size()));
        for (const auto& [name, id] : names) LogInfo("Event %s", name.c_str());
    }
}

int32_t CEventQueue::RegisterEvent(const std::string& name) {
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    // Counting starts at 1, which leaves 0 free as EventId's answer for an unknown name.
    // Registrations are not counted: callers sharing a name share its id, and one UnregisterEvent
    // ends it for all.
    names[name] = ++lastId;
    return lastId;
}

void CEventQueue::UnregisterEvent(int32_t id) {
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it->second == id) {
            names.erase(it);
            return;
        }
    }
}

int32_t CEventQueue::EventId(const std::string& name) const {
    auto it = names.find(name);
    return it == names.end() ? 0 : it->second;
}

void CEventQueue::SendEvent(const std::string& name, const std::string& text, intptr_t p1, int32_t p2, int32_t p3,
                            int32_t p4) {
    auto it = names.find(name);
    if (it == names.end()) {
        LogInfo("Event %s not found (%d Events registered)", name.c_str(), int(names.size()));
        return;
    }
    // The id is fixed at sending, so unregistering the name afterwards does not withdraw the
    // event.
    Event event{it->second, p1, p2, p3, p4, text};
    (dispatching ? incoming : current).push_back(std::move(event));
}

void CEventQueue::AddListener(IEventListener* listener) {
    if (!listener) return;
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
    if (dispatching) {
        listenersChanged = true;
        pendingAdds.push_back(listener);
    } else {
        listeners.push_back(listener);
    }
}

void CEventQueue::RemoveListener(IEventListener* listener) {
    if (!listener) return;
    if (dispatching) {
        listenersChanged = true;
        // Writes into the listener, so it must still exist at this call; afterwards the queue only
        // compares its address.
        listener->removalMark = 1;
        pendingRemovals.insert(listener);
    } else {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it != listeners.end()) listeners.erase(it);
    }
}

void CEventQueue::ProcessEvents() {
    if (dispatching) return;
    dispatching = true;
    // The listener list does not change while dispatching (changes wait in the pending lists),
    // and events sent meanwhile go to incoming, so both walks are stable.
    for (IEventListener* listener : listeners) {
        if (pendingRemovals.count(listener)) continue;
        for (const Event& event : current) {
            listener->OnEvent(event);
            // A listener removed during its own OnEvent gets nothing more: removed at the first of
            // three events, it misses the other two.
            if (listenersChanged && pendingRemovals.count(listener)) break;
        }
    }
    current.clear();
    current.swap(incoming);

    if (!pendingAdds.empty()) {
        auto position = listeners.begin();
        for (IEventListener* pending : pendingAdds) {
            // AddListener checks only the applied list, so the same listener can wait here twice.
            if (std::find(listeners.begin(), listeners.end(), pending) != listeners.end()) continue;
            while (position != listeners.end() && !std::less<IEventListener*>()(pending, *position)) ++position;
            // The position never moves back. With listeners at addresses 10 and 30, a pending 20
            // goes before 30, and a following 5 lands between 20 and 30.
            listeners.insert(position, pending);
        }
        pendingAdds.clear();
    }
    if (!pendingRemovals.empty()) {
        // Removals follow the adds, so a listener both added and removed during one pass ends up
        // unregistered.
        for (IEventListener* removed : pendingRemovals) listeners.remove(removed);
        pendingRemovals.clear();
    }
    dispatching = false;
    listenersChanged = false;
}

// Runs inside ProcessEvents, so these changes are deferred: a listener added this way first hears
// the events of the next pass.
void CEventQueue::OnEvent(const Event& event) {
    if (event.id == addListenerId)
        AddListener(reinterpret_cast<IEventListener*>(event.p1));
    else if (event.id == removeListenerId)
        RemoveListener(reinterpret_cast<IEventListener*>(event.p1));
}

CEventQueue& GetGlobalQueue() {
    static CEventQueue queue;
    return queue;
}
