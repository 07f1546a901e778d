// The real clocks of the system, used by the SDL backend (and by the log viewer tool).
#pragma once

#include <cstdint>

namespace plat::posix {

uint32_t GetTickCount();
bool QueryPerformanceCounter(int64_t& count);
bool QueryPerformanceFrequency(int64_t& frequency);
bool BindThreadToLowestCpu();
// Number of CPUs the calling thread may run on; 0 if it cannot be read.
int ThreadCpuCount();
void Sleep(uint32_t ms);

}  // namespace plat::posix
