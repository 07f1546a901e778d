#include "platform/Clock.h"

#include "platform/Platform.h"
#include "platform/headless/HeadlessClock.h"
#ifdef _WIN32
#include "platform/win32/Win32Clock.h"
namespace plat { namespace native = win32; }
#else
#include "platform/posix/PosixClock.h"
namespace plat { namespace native = posix; }
#endif

namespace plat {
namespace {
constexpr int64_t kVirtualCounterFrequency = 1000000;  // the virtual counter counts microseconds
bool Headless() { return CurrentBackend() == BackendKind::Headless; }
}  // namespace

uint32_t GetTickCount() { return Headless() ? headless::VirtualTickCount() : native::GetTickCount(); }

uint32_t TimeGetTime() { return GetTickCount(); }

bool QueryPerformanceCounter(int64_t& count) {
    if (!Headless()) return native::QueryPerformanceCounter(count);
    count = headless::VirtualMicroseconds();
    return true;
}

bool QueryPerformanceFrequency(int64_t& frequency) {
    if (!Headless()) return native::QueryPerformanceFrequency(frequency);
    frequency = kVirtualCounterFrequency;
    return true;
}

// Headless runs leave the thread where it is: test programs run side by side and would
// otherwise all crowd onto the first CPU.
bool BindThreadToLowestCpu() { return Headless() ? true : native::BindThreadToLowestCpu(); }

void Sleep(uint32_t ms) {
    if (Headless())
        headless::AdvanceClock(ms);
    else
        native::Sleep(ms);
}

}  // namespace plat
