#include "platform/Clock.h"

#include <atomic>

#include "platform/Backend.h"

namespace plat {
namespace {
const ClockDriver& Driver() { return *ActiveBackend().clock; }
bool Virtual() { return Driver().isVirtual; }

// The recorded clock: the milliseconds shown to the program, and the real start. Atomic
// because the sound thread of the SDL backend may read the clock too.
std::atomic<bool> g_recorded{false};
std::atomic<uint32_t> g_recordedMs{0};
int64_t g_recordStartNanos = 0;

int64_t RealNanos() {
    int64_t count = 0, frequency = 1;
    Driver().performanceCounter(count);
    Driver().performanceFrequency(frequency);
    return int64_t(double(count) * 1e9 / double(frequency));
}

bool Recorded() { return g_recorded.load(std::memory_order_relaxed) && !Virtual(); }
}  // namespace

void StartRecordedClock() {
    g_recordStartNanos = RealNanos();
    g_recordedMs = Virtual() ? Driver().tickCount() : 0;
    g_recorded = true;
}

uint32_t MarkPass() {
    uint32_t before = g_recordedMs;
    uint32_t now;
    if (Virtual()) {
        now = Driver().tickCount();
    } else {
        now = uint32_t((RealNanos() - g_recordStartNanos) / 1000000);
        if (int32_t(now - before) < 0) now = before;  // Sleep moved it past the real time
    }
    g_recordedMs = now;
    return now - before;
}

uint32_t GetTickCount() {
    if (Recorded()) return g_recordedMs;
    return Driver().tickCount();
}

uint32_t TimeGetTime() { return GetTickCount(); }

bool QueryPerformanceCounter(int64_t& count) {
    if (Recorded()) {
        count = int64_t(g_recordedMs.load()) * 1000;
        return true;
    }
    return Driver().performanceCounter(count);
}

bool QueryPerformanceFrequency(int64_t& frequency) {
    if (!Recorded()) return Driver().performanceFrequency(frequency);
    frequency = kVirtualCounterFrequency;
    return true;
}

bool BindThreadToLowestCpu() { return Driver().bindThreadToLowestCpu(); }

void Sleep(uint32_t ms) {
    if (g_recorded) g_recordedMs += ms;
    Driver().sleep(ms);
}

}  // namespace plat
