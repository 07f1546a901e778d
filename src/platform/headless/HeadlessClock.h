// The virtual clock of the headless backend (its controls are in platform/Clock.h).
#pragma once

#include <cstdint>

namespace plat::headless {

uint32_t VirtualTickCount();
// Microseconds since the virtual start; the performance counter of the headless backend.
int64_t VirtualMicroseconds();

}  // namespace plat::headless
