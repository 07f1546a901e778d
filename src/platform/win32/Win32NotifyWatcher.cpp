#include "platform/win32/Win32NotifyWatcher.h"

#include <algorithm>
#include <thread>

#include "platform/win32/Win32Api.h"

namespace plat::win32 {

// One table of events with its signals and the threads that wait on them.
struct Win32NotifyWatcher::Table {
    HANDLE stop = nullptr;  // manual reset: one SetEvent ends every thread
    std::vector<HANDLE> events;
    std::vector<AudioSignal*> signals;
    std::vector<std::thread> threads;

    ~Table() {
        if (stop) ::SetEvent(stop);
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
        for (HANDLE e : events) ::CloseHandle(e);
        if (stop) ::CloseHandle(stop);
    }

    // Waits on events [first, first + count) until stopped.
    void Watch(size_t first, size_t count) {
        std::vector<HANDLE> waitOn{stop};
        waitOn.insert(waitOn.end(), events.begin() + ptrdiff_t(first), events.begin() + ptrdiff_t(first + count));
        for (;;) {
            DWORD which = ::WaitForMultipleObjects(DWORD(waitOn.size()), waitOn.data(), FALSE, INFINITE);
            if (which == WAIT_OBJECT_0 || which >= WAIT_OBJECT_0 + waitOn.size()) return;
            if (AudioSignal* signal = signals[first + (which - WAIT_OBJECT_0 - 1)]) signal->Raise();
        }
    }
};

Win32NotifyWatcher::Win32NotifyWatcher() = default;

Win32NotifyWatcher::~Win32NotifyWatcher() { Stop(); }

bool Win32NotifyWatcher::Replace(const NotifyPosition* positions, size_t count,
                                 const std::function<bool(const Events&)>& accept) {
    auto next = std::make_unique<Table>();
    next->stop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!next->stop) return false;
    Events handed;
    for (size_t i = 0; i < count; ++i) {
        HANDLE event = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!event) return false;  // the table made so far is closed with next
        next->events.push_back(event);
        next->signals.push_back(positions[i].signal);
        handed.push_back(event);
    }
    if (!accept(handed)) return false;
    // DirectSound holds the new events now: the old ones may go. An event it set meanwhile
    // stays set (auto reset) until its thread waits on it, so no pass is lost.
    table.reset();
    for (size_t first = 0; first < count; first += kEventsPerThread) {
        size_t n = std::min(kEventsPerThread, count - first);
        next->threads.emplace_back([t = next.get(), first, n] { t->Watch(first, n); });
    }
    table = std::move(next);
    return true;
}

void Win32NotifyWatcher::Stop() { table.reset(); }

size_t Win32NotifyWatcher::Count() const { return table ? table->events.size() : 0; }

bool Win32NotifyWatcher::Fire(size_t index) const {
    return table && index < table->events.size() && ::SetEvent(table->events[index]) != 0;
}

}  // namespace plat::win32
