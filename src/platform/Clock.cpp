#include "platform/Clock.h"

#include <atomic>

#include "platform/Platform.h"
#include "platform/headless/HeadlessClock.h"
#ifdef _WIN32
#include "platform/win32/Win32Clock.h"
namespace plat {
namespace native = win32;
}
#else
#include "platform/posix/PosixClock.h"
namespace plat {
namespace native = posix;
}
#endif

namespace plat {
namespace {
constexpr int64_t kVirtualCounterFrequency = 1000000;  // the virtual counter counts microseconds
bool Headless() { return CurrentBackend() == BackendKind::Headless; }

// The recorded clock: the milliseconds shown to the program, and the real start. Atomic
// because the sound thread of the SDL backend may read the clock too.
std::atomic<bool> g_recorded{false};
std::atomic<uint32_t> g_recordedMs{0};
int64_t g_recordStartNanos = 0;

int64_t RealNanos() {
    int64_t count = 0, frequency = 1;
    native::QueryPerformanceCounter(count);
    native::QueryPerformanceFrequency(frequency);
    return int64_t(double(count) * 1e9 / double(frequency));
}

bool Recorded() { return g_recorded.load(std::memory_order_relaxed) && !Headless(); }
}  // namespace

void StartRecordedClock() {
    g_recordStartNanos = RealNanos();
    g_recordedMs = Headless() ? headless::VirtualTickCount() : 0;
    g_recorded = true;
}

uint32_t MarkPass() {
    uint32_t before = g_recordedMs;
    uint32_t now;
    if (Headless()) {
        now = headless::VirtualTickCount();
    } else {
        now = uint32_t((RealNanos() - g_recordStartNanos) / 1000000);
        if (int32_t(now - before) < 0) now = before;  // Sleep moved it past the real time
    }
    g_recordedMs = now;
    return now - before;
}

uint32_t GetTickCount() {
    if (Recorded()) return g_recordedMs;
    return Headless() ? headless::VirtualTickCount() : native::GetTickCount();
}

uint32_t TimeGetTime() { return GetTickCount(); }

bool QueryPerformanceCounter(int64_t& count) {
    if (Recorded()) {
        count = int64_t(g_recordedMs.load()) * 1000;
        return true;
    }
    if (!Headless()) return native::QueryPerformanceCounter(count);
    count = headless::VirtualMicroseconds();
    return true;
}

bool QueryPerformanceFrequency(int64_t& frequency) {
    if (!Headless() && !Recorded()) return native::QueryPerformanceFrequency(frequency);
    frequency = kVirtualCounterFrequency;
    return true;
}

// Headless runs leave the thread where it is: test programs run side by side and would
// otherwise all crowd onto the first CPU.
bool BindThreadToLowestCpu() { return Headless() ? true : native::BindThreadToLowestCpu(); }

void Sleep(uint32_t ms) {
    if (g_recorded) g_recordedMs += ms;
    if (Headless())
        headless::AdvanceClock(ms);
    else
        native::Sleep(ms);
}

}  // namespace plat
