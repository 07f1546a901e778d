// The real clocks of the operating system the program runs on, for the play backends' driver
// tables (posix/PosixClock.cpp on Linux, win32/Win32Clock.cpp on Windows; the build picks one).
#pragma once

#include <cstdint>

namespace plat::os {

// Milliseconds since the program started, wrapping at 2^32.
uint32_t GetTickCount();
bool QueryPerformanceCounter(int64_t& count);
bool QueryPerformanceFrequency(int64_t& frequency);
// Binds the calling thread to the lowest CPU the process may run on.
bool BindThreadToLowestCpu();
void Sleep(uint32_t ms);

}  // namespace plat::os
