#include "platform/posix/PosixClock.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace plat::posix {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;

int64_t MonotonicNanos() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

// The tick count's zero: the program's start (taken during static initialisation, or by the
// first call if that comes earlier). Counting from boot would hand the fixed-step clock, which
// holds the count in a float, values that lose their milliseconds after a few days of uptime.
int64_t ProgramStartNanos() {
    static const int64_t start = MonotonicNanos();
    return start;
}
[[maybe_unused]] const int64_t g_programStartTaken = ProgramStartNanos();

}  // namespace

int ThreadCpuCount() {
#ifdef __EMSCRIPTEN__
    // A page or Node runs wasm on one thread, on whatever CPU the host picks.
    return 1;
#else
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::pthread_getaffinity_np(::pthread_self(), sizeof mask, &mask) != 0) return 0;
    return CPU_COUNT(&mask);
#endif
}

}  // namespace plat::posix

namespace plat::os {

using posix::kNanosPerSecond;
using posix::MonotonicNanos;
using posix::ProgramStartNanos;

// Milliseconds since the program started. Truncation to 32 bits gives the wrap-around at
// 2^32 ms that callers of a tick count expect.
uint32_t GetTickCount() { return uint32_t(uint64_t((MonotonicNanos() - ProgramStartNanos()) / 1000000)); }

bool QueryPerformanceCounter(int64_t& count) {
    count = MonotonicNanos();
    return true;
}

bool QueryPerformanceFrequency(int64_t& frequency) {
    frequency = kNanosPerSecond;
    return true;
}

bool BindThreadToLowestCpu() {
#ifdef __EMSCRIPTEN__
    return true;  // moot: no affinity to set
#else
    // The mask of the process (its main thread), not of the calling thread, which may have
    // been narrowed already.
    cpu_set_t process;
    CPU_ZERO(&process);
    if (::sched_getaffinity(::getpid(), sizeof process, &process) != 0) return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &process)) continue;
        cpu_set_t single;
        CPU_ZERO(&single);
        CPU_SET(cpu, &single);
        return ::pthread_setaffinity_np(::pthread_self(), sizeof single, &single) == 0;
    }
    return false;
#endif
}

void Sleep(uint32_t ms) {
    timespec rest{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace plat::os
