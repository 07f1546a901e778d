// The fixed-step clock of the main loop. The clock is a 32-bit float that advances by
// "frametime" × 0.001 per step while it is compared with the millisecond tick count, so
// every pass on which the tick count has moved on runs up to "maxupdates" steps and then
// resynchronises. The game's pace depends on exactly this arithmetic; keep it as it is.
#pragma once

#include <functional>

#include "app/CVariables.h"

struct FixedStepResult {
    int steps = 0;                // steps run
    bool stopped = false;         // a step asked to stop (quit)
    bool resynchronised = false;  // the backlog beyond "maxupdates" was dropped, or the tick
                                  // count went backwards and the clock was set to it
};

// Runs the steps due now on updateClock, reading "frametime" and "maxupdates" from settings
// (the latter afresh before each step) and the tick count afresh for each comparison.
// oneStep runs one step and answers true to stop after it. A tick count below updateClock
// (the count wrapped) first sets updateClock to it.
FixedStepResult RunDueSteps(float& updateClock, const CVariables& settings, const std::function<bool()>& oneStep);
