// Synchronous delivery of a record to registered listeners. A list stays consistent while its
// listeners add or remove themselves (or each other) and while deliveries nest: changes made
// during a delivery are kept aside and applied when a delivery ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>

// Listener: the listener interface; Record: what is delivered; Handler: the listener operation
// that receives it, a member pointer of Listener or of one of its bases (true: "handled").
template <class Listener, class Record, auto Handler>
class ListenerList {
public:
    virtual ~ListenerList() = default;

    void AddListener(Listener* listener) {
        if (!listener || Contains(listener)) return;
        if (depth > 0) {
            pendingAdds.push_back(listener);
            listenersChanged = true;
        } else {
            listeners.push_back(listener);
            ++generation;
        }
    }

    void RemoveListener(Listener* listener) {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it == listeners.end()) return;
        if (depth > 0) {
            pendingRemovals.push_back(listener);
            listenersChanged = true;
        } else {
            listeners.erase(it);
            ++generation;
        }
    }

    // During a delivery this also ends the delivery after the current listener.
    void RemoveAllListeners() {
        if (depth > 0) {
            pendingRemovals.assign(listeners.begin(), listeners.end());
            listenersChanged = true;
            stopDispatch = true;
        } else {
            listeners.clear();
            ++generation;
        }
    }

    // Hands the record to every listener in order; true if any of them handled it.
    bool Dispatch(const Record& record) {
        ++depth;
        listenersChanged = false;
        bool handled = false;
        for (auto it = listeners.begin(); it != listeners.end();) {
            Listener* listener = *it;
            uint64_t before = generation;
            if ((listener->*Handler)(record)) handled = true;
            if (stopDispatch) break;
            // A nested delivery may have applied a removal: if it took this listener, its node
            // is gone and the walk cannot go on from it.
            if (generation != before && !Contains(listener)) break;
            ++it;
        }
        stopDispatch = false;
        --depth;
        ApplyPendingChanges();
        return handled;
    }

    bool Contains(Listener* listener) const {
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }
    bool Empty() const { return listeners.empty(); }
    size_t Count() const { return listeners.size(); }
    const std::list<Listener*>& Listeners() const { return listeners; }

protected:
    // Applies the changes kept aside during deliveries: adds first (merged by address), then
    // removals, so a listener added and removed in one delivery ends up removed. Changes left
    // over by an outer delivery are applied too, even when a nested delivery cleared the flag.
    void ApplyPendingChanges() {
        if (pendingAdds.empty() && pendingRemovals.empty()) {
            listenersChanged = false;
            return;
        }
        auto position = listeners.begin();
        for (Listener* pending : pendingAdds) {
            if (Contains(pending)) continue;  // added twice while a delivery ran
            while (position != listeners.end() && !std::less<Listener*>()(pending, *position)) ++position;
            listeners.insert(position, pending);
        }
        pendingAdds.clear();
        for (Listener* removed : pendingRemovals) listeners.remove(removed);
        pendingRemovals.clear();
        listenersChanged = false;
        ++generation;
    }

    std::list<Listener*> listeners;       // delivery order: order of registration
    std::list<Listener*> pendingAdds;     // added while a delivery ran
    std::list<Listener*> pendingRemovals; // removed while a delivery ran
    bool listenersChanged = false;        // an add or remove was deferred
    bool stopDispatch = false;            // end the running delivery after the current listener
    int32_t depth = 0;                    // deliveries (or inbox passes) running
    uint64_t generation = 0;              // counts changes applied to listeners
};
