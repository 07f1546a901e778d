// Listener list over GUI notifications. Stand-in until the shared listener list lands;
// keeps the same contract: delivery in registration order, adds and removes made during a
// delivery take effect when it ends.
#pragma once

#include <algorithm>
#include <vector>

#include "gui/IGuiListener.h"

// Delivers a GUI notification to the registered listeners and lets them change the list while it
// is being walked. The depth counter tracks nested deliveries: while it is above zero, adds and
// removals wait in pending lists, so the indexes Dispatch walks by stay valid, and the outermost
// Dispatch applies them on its way out. The list holds bare pointers and never deletes a listener.
class GuiListeners {
public:
    void AddListener(IGuiListener* listener) {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
        if (depth > 0) {
            pendingAdds.push_back(listener);
            changed = true;
        } else {
            listeners.push_back(listener);
        }
    }
    void RemoveListener(IGuiListener* listener) {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it == listeners.end()) return;
        if (depth > 0) {
            pendingRemovals.push_back(listener);
            changed = true;
        } else {
            listeners.erase(it);
        }
    }
    void RemoveAllListeners() {
        if (depth > 0) {
            // Queues the whole list for removal, so an outer Dispatch still skips the rest after a
            // nested one has reset stop.
            pendingRemovals = listeners;
            changed = stop = true;
        } else {
            listeners.clear();
        }
    }
    bool Dispatch(const GuiNotification& event) {
        ++depth;
        bool result = false;
        for (size_t i = 0; i < listeners.size(); ++i) {
            IGuiListener* l = listeners[i];
            // A listener removed earlier in this delivery is passed over at once, although its
            // entry stays until the end.
            if (std::find(pendingRemovals.begin(), pendingRemovals.end(), l) != pendingRemovals.end()) continue;
            // A true result is remembered but does not end the delivery.
            if (l->OnGuiEvent(event)) result = true;
            if (stop) break;
        }
        stop = false;
        if (--depth == 0 && changed) {
            for (IGuiListener* l : pendingAdds)
                if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) listeners.push_back(l);
            for (IGuiListener* l : pendingRemovals) std::erase(listeners, l);
            pendingAdds.clear();
            pendingRemovals.clear();
            changed = false;
        }
        return result;
    }
    size_t Count() const { return listeners.size(); }

private:
    std::vector<IGuiListener*> listeners;
    std::vector<IGuiListener*> pendingAdds;
    std::vector<IGuiListener*> pendingRemovals;
    bool changed = false;
    bool stop = false;
    int depth = 0;
};
