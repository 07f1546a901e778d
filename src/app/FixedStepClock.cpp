#include "app/FixedStepClock.h"

#include <cstdint>

#include "platform/Clock.h"

namespace {
float TickCount() { return float(uint32_t(plat::GetTickCount())); }
}  // namespace

FixedStepResult RunDueSteps(float& updateClock, const CVariables& settings, const std::function<bool()>& oneStep) {
    FixedStepResult result;
    // Seconds-sized step against a millisecond clock: written so on purpose (see the header).
    const float step = float(settings.GetFloat("frametime") * 0.001);
    // The steps keep the clock at or below the tick count, so a tick count below it has gone
    // backwards (it wrapped after 49.7 days): without this no step would be due ever again.
    if (TickCount() < updateClock) {
        updateClock = TickCount();
        result.resynchronised = true;
    }
    if (!(step < TickCount() - updateClock)) return result;
    for (;;) {
        if (result.steps + 1 > settings.GetInt("maxupdates")) {
            updateClock = TickCount();
            result.resynchronised = true;
            return result;
        }
        ++result.steps;
        bool stop = oneStep();
        updateClock = updateClock + step;
        if (stop) {
            result.stopped = true;
            return result;
        }
        if (!(step < TickCount() - updateClock)) return result;
    }
}
