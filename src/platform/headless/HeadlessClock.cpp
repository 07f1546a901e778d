/*
 * One microsecond counter gives both readings: AdvanceClock adds to it, SetClock overwrites it,
 * and the tick count is its thousandth, wrapped to 32 bits.
 */
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessControls.h"

#include "platform/Clock.h"

namespace plat::headless {
namespace {
int64_t g_micros = 0;
}

uint32_t VirtualTickCount() { return uint32_t(uint64_t(g_micros / 1000)); }
int64_t VirtualMicroseconds() { return g_micros; }

void AdvanceClock(uint32_t ms) { g_micros += int64_t(ms) * 1000; }
void SetClock(uint32_t ms) { g_micros = int64_t(ms) * 1000; }

}  // namespace plat::headless
