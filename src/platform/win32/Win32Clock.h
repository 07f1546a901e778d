// The real clocks of Windows, used by the native backend.
#pragma once

#include <cstdint>

namespace plat::win32 {

uint32_t GetTickCount();
bool QueryPerformanceCounter(int64_t& count);
bool QueryPerformanceFrequency(int64_t& frequency);
bool BindThreadToLowestCpu();
void Sleep(uint32_t ms);

}  // namespace plat::win32
