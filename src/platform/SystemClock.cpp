/*
 * Fills the driver table for real time with the operating system's own clock, sleep and
 * thread-binding functions.
 */
#include "platform/SystemClock.h"

#include "platform/Backend.h"

namespace plat::os {

const ClockDriver kClock = {
    .isVirtual = false,
    .tickCount = GetTickCount,
    .performanceCounter = QueryPerformanceCounter,
    .performanceFrequency = QueryPerformanceFrequency,
    .bindThreadToLowestCpu = BindThreadToLowestCpu,
    .sleep = Sleep,
};

}  // namespace plat::os
