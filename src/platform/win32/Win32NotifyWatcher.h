// Notification positions of a DirectSound buffer: DirectSound sets one event per position as
// its cursor passes; threads waiting on those events raise the positions' signals. A waiting
// thread takes at most 63 events (WaitForMultipleObjects waits on 64 handles, its stop event
// among them), so larger tables are shared among several threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Audio.h"

namespace plat::win32 {

class Win32NotifyWatcher {
public:
    // The events of one table, as DirectSound takes them (HANDLEs).
    using Events = std::vector<void*>;

    // Events per waiting thread: WaitForMultipleObjects' 64 handles less the stop event.
    static constexpr size_t kEventsPerThread = 63;

    Win32NotifyWatcher();
    ~Win32NotifyWatcher();
    Win32NotifyWatcher(const Win32NotifyWatcher&) = delete;
    Win32NotifyWatcher& operator=(const Win32NotifyWatcher&) = delete;

    // Makes one event per position and hands them to accept, which gives them to DirectSound.
    // Only when accept answers true are the old events let go and the new ones watched; when
    // it refuses (or events cannot be made: false then too), the old table stays as it was,
    // its events open, since DirectSound still holds them.
    bool Replace(const NotifyPosition* positions, size_t count, const std::function<bool(const Events&)>& accept);
    // Ends the waiting threads and closes every event.
    void Stop();

    // How many positions are watched.
    size_t Count() const;
    // Sets the event of position index, as DirectSound does when its cursor passes (tests).
    bool Fire(size_t index) const;

private:
    struct Table;
    std::unique_ptr<Table> table;
};

}  // namespace plat::win32
