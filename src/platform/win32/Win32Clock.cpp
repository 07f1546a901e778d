#include "platform/SystemClock.h"

#include "platform/win32/Win32Api.h"

namespace plat::os {

namespace {
// The tick count's zero: the program's start. Counting from boot would hand the fixed-step
// clock, which holds the count in a float, values that lose their milliseconds after a few
// days of uptime.
ULONGLONG ProgramStartMs() {
    static const ULONGLONG start = ::GetTickCount64();
    return start;
}
[[maybe_unused]] const ULONGLONG g_programStartTaken = ProgramStartMs();
}  // namespace

// Truncation to 32 bits gives the wrap-around at 2^32 ms that callers of a tick count expect.
uint32_t GetTickCount() { return uint32_t(::GetTickCount64() - ProgramStartMs()); }

bool QueryPerformanceCounter(int64_t& count) {
    LARGE_INTEGER value;
    if (!::QueryPerformanceCounter(&value)) return false;
    count = value.QuadPart;
    return true;
}

bool QueryPerformanceFrequency(int64_t& frequency) {
    LARGE_INTEGER value;
    if (!::QueryPerformanceFrequency(&value) || value.QuadPart <= 0) return false;
    frequency = value.QuadPart;
    return true;
}

bool BindThreadToLowestCpu() {
    DWORD_PTR process = 0, system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return false;
    DWORD_PTR lowest = process & (~process + 1);
    if (!::SetThreadAffinityMask(::GetCurrentThread(), lowest)) return false;
    ::Sleep(1);  // lets the scheduler move the thread there
    return true;
}

void Sleep(uint32_t ms) { ::Sleep(ms); }

}  // namespace plat::os
