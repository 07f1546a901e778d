// Clocks. The SDL backend reads the monotonic system clock; the headless backend reads a
// virtual clock that only moves when told, so scripted runs and tests are exact.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds since the program's start (the SDL backend) or since the virtual clock's zero
// (headless), wrapping at 2^32 as the Windows tick count does.
uint32_t GetTickCount();
// Milliseconds of the multimedia timer; same source as GetTickCount.
uint32_t TimeGetTime();
// High-resolution counter and its ticks per second; false when there is none.
bool QueryPerformanceCounter(int64_t& count);
bool QueryPerformanceFrequency(int64_t& frequency);
// Binds the calling thread to the lowest CPU of the process's affinity mask; false if it cannot.
// The headless backend leaves the thread where it is and answers true, so test programs
// running side by side do not crowd onto one CPU.
bool BindThreadToLowestCpu();
// Waits (SDL) or advances the virtual clock (headless) by ms milliseconds.
void Sleep(uint32_t ms);

// Recording: from StartRecordedClock on, the tick count and the performance counter the
// program reads stand still between passes and move only at MarkPass, by whole milliseconds
// from 0 (counter frequency 1,000,000), as the virtual clock of a replay does. On the headless
// backend the virtual clock is that clock already and only the marks are kept.
void StartRecordedClock();
// Catches the recorded clock up with the time that passed; the milliseconds it moved since
// the previous mark (Sleep moves it too, and is not counted here).
uint32_t MarkPass();

}  // namespace plat
