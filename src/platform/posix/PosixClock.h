// What the POSIX clock code offers beyond platform/SystemClock.h (which it implements on Linux).
#pragma once

#include "platform/SystemClock.h"

namespace plat::posix {

// Number of CPUs the calling thread may run on; 0 if it cannot be read.
int ThreadCpuCount();

}  // namespace plat::posix
