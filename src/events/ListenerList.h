// Synchronous delivery of a record to registered listeners. A list stays consistent while its
// listeners add or remove themselves (or each other) and while deliveries nest: changes made
// during a delivery are kept aside and applied when a delivery ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <utility>
#include <vector>

// Listener: the listener interface; Record: what is delivered; Handler: the listener operation
// that receives it, a member pointer of Listener or of one of its bases (true: "handled").
//
// While a delivery runs, the last add or remove of a listener decides whether it stays
// registered, and a listener removed meanwhile is never called again: whoever removed it may
// already have destroyed it.
template <class Listener, class Record, auto Handler>
class ListenerList {
public:
    virtual ~ListenerList() = default;

    void AddListener(Listener* listener) {
        if (!listener) return;
        if (depth == 0) {
            if (!Contains(listener)) listeners.push_back(listener);
            return;
        }
        if (ListErase(pendingRemovals, listener)) return;  // removed and added again: it stays
        if (Contains(listener) || ListHas(pendingAdds, listener)) return;
        pendingAdds.push_back(listener);
        listenersChanged = true;
    }

    void RemoveListener(Listener* listener) {
        if (depth == 0) {
            ListErase(listeners, listener);
            return;
        }
        if (ListErase(pendingAdds, listener)) return;  // added and removed again: it never comes
        if (!Contains(listener) || ListHas(pendingRemovals, listener)) return;
        pendingRemovals.push_back(listener);
        listenersChanged = true;
    }

    // During a delivery this also ends the innermost running delivery (or inbox pass) after
    // the current listener.
    void RemoveAllListeners() {
        if (depth == 0) {
            listeners.clear();
            return;
        }
        pendingAdds.clear();
        pendingRemovals.assign(listeners.begin(), listeners.end());
        listenersChanged = true;
        stopDispatch = true;
    }

    // Hands the record to every listener in order; true if any of them handled it. The walk
    // goes over the listeners registered when it starts, so a nested delivery may apply
    // changes without pulling the ground from under it; each one is asked again whether it
    // is still registered just before its turn.
    bool Dispatch(const Record& record) {
        const std::vector<Listener*> round(listeners.begin(), listeners.end());
        // A stop asked for by the outer delivery waits for it; this one starts afresh.
        const bool outerStop = std::exchange(stopDispatch, false);
        ++depth;
        listenersChanged = false;
        bool handled = false;
        for (Listener* listener : round) {
            if (!IsServed(listener)) continue;
            if ((listener->*Handler)(record)) handled = true;
            if (stopDispatch) break;
        }
        stopDispatch = outerStop;
        --depth;
        ApplyPendingChanges();
        return handled;
    }

    // In the applied list (a listener removed during the running delivery still is until the
    // delivery ends; one added is not yet).
    bool Contains(Listener* listener) const { return ListHas(listeners, listener); }
    bool Empty() const { return listeners.empty(); }
    size_t Count() const { return listeners.size(); }
    const std::list<Listener*>& Listeners() const { return listeners; }

protected:
    // Registered and not removed during the running delivery.
    bool IsServed(Listener* listener) const { return Contains(listener) && !ListHas(pendingRemovals, listener); }

    // Applies the changes kept aside during deliveries: adds merged by address, then removals.
    // Changes left over by an outer delivery are applied too, even when a nested delivery
    // cleared the flag.
    void ApplyPendingChanges() {
        auto position = listeners.begin();
        for (Listener* pending : pendingAdds) {
            while (position != listeners.end() && !std::less<Listener*>()(pending, *position)) ++position;
            listeners.insert(position, pending);
        }
        pendingAdds.clear();
        for (Listener* removed : pendingRemovals) listeners.remove(removed);
        pendingRemovals.clear();
        listenersChanged = false;
    }

    std::list<Listener*> listeners;        // delivery order: order of registration
    std::list<Listener*> pendingAdds;      // added while a delivery ran
    std::list<Listener*> pendingRemovals;  // removed while a delivery ran
    bool listenersChanged = false;         // an add or remove was deferred
    bool stopDispatch = false;             // end the innermost delivery after the current listener
    int32_t depth = 0;                     // deliveries (or inbox passes) running

private:
    static bool ListHas(const std::list<Listener*>& from, Listener* listener) {
        return std::find(from.begin(), from.end(), listener) != from.end();
    }
    static bool ListErase(std::list<Listener*>& from, Listener* listener) {
        auto it = std::find(from.begin(), from.end(), listener);
        if (it == from.end()) return false;
        from.erase(it);
        return true;
    }
};
