/*
 * Checks how many fixed steps RunDueSteps runs per pass and when it drops a backlog, using a
 * headless clock that moves only when told. Each pass compares the tick count with updateClock,
 * which the steps push forward and a resynchronisation sets to the current tick.
 */
#include "app/FixedStepClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/headless/HeadlessControls.h"

namespace {

class FixedStepClockTest : public ::testing::Test {
protected:
    CVariables settings;
    float updateClock = 0.0f;
    int stepsRun = 0;

    void SetUp() override {
        settings.SetInt("frametime", 50);
        settings.SetInt("maxupdates", 20);
    }
    // Resynchronised at tick: as after a dropped backlog.
    void StartAt(uint32_t tick) {
        // Both clocks start together, so the first pass sees just the time a test then adds.
        plat::headless::SetClock(tick);
        updateClock = float(tick);
    }
    FixedStepResult Pass() {
        // updateClock is changed by the call and carries over to the next pass; returning false
        // lets the steps go on.
        return RunDueSteps(updateClock, settings, [this] {
            ++stepsRun;
            return false;
        });
    }
};

// The step is frametime × 0.001 while the clock it is added to counts milliseconds.
TEST_F(FixedStepClockTest, StepCountsForTickSequences) {
    struct Case {
        const char* what;
        uint32_t start;
        std::vector<uint32_t> advances;    // ms before each pass
        std::vector<int> steps;            // steps of each pass
        std::vector<bool> resynchronised;  // backlog dropped in each pass
    };
    // A step adds 0.05, so 20 steps cover 1 ms; after 2 ms the limit leaves 1 ms behind, which is
    // dropped. At 2^21 a float moves in steps of 0.25, so adding 0.05 rounds back to the same
    // value. At three days the grain is 16: 21 ms past the start still reads as 16, and nothing is
    // due.
    const Case cases[] = {
        {"same tick: nothing due", 1000, {0, 0}, {0, 0}, {false, false}},
        {"one ms: 20 steps catch up exactly", 1000, {1, 0, 1}, {20, 0, 20}, {false, false, false}},
        {"two ms: 20 steps and resynchronise", 1000, {2, 0, 2}, {20, 0, 20}, {true, false, true}},
        {"long stall: still 20", 1000, {5000}, {20}, {true}},
        {"above 2^20 the clock cannot move", 1u << 21, {1, 1}, {20, 20}, {true, true}},
        // Far from the start the float tick count moves in steps of its own precision.
        {"three days: 16 ms grain", 3u * 86400000u, {16, 5, 16}, {20, 0, 20}, {true, false, true}},
        {"25 days: 256 ms grain", 25u * 86400000u, {300, 50, 300}, {20, 0, 20}, {true, false, true}},
        // A tick count that went backwards (it wraps at 2^32) resynchronises; steps go on.
        {"across the wrap", 0xFFFFFF00u, {200, 1000, 2, 2}, {20, 0, 20, 20}, {true, true, true, true}},
        {"wrap to zero", 0xFFFFFFFFu, {1, 2}, {0, 20}, {true, true}},
        {"back by a second", 5000, {uint32_t(-1000), 0, 2}, {0, 0, 20}, {true, false, true}},
    };
    for (const Case& c : cases) {
        StartAt(c.start);
        for (size_t i = 0; i < c.advances.size(); ++i) {
            plat::headless::AdvanceClock(c.advances[i]);
            FixedStepResult r = Pass();
            EXPECT_EQ(r.steps, c.steps[i]) << c.what << ", pass " << i;
            EXPECT_EQ(r.resynchronised, c.resynchronised[i]) << c.what << ", pass " << i;
            if (r.resynchronised) EXPECT_EQ(updateClock, float(plat::GetTickCount())) << c.what;
        }
    }
}

// With no step allowed, the 7 ms backlog is dropped whole.
TEST_F(FixedStepClockTest, ZeroMaxUpdatesOnlyResynchronises) {
    settings.SetInt("maxupdates", 0);
    StartAt(1000);
    plat::headless::AdvanceClock(7);
    FixedStepResult r = Pass();
    EXPECT_EQ(r.steps, 0);
    EXPECT_TRUE(r.resynchronised);
    EXPECT_EQ(updateClock, 1007.0f);
}

TEST_F(FixedStepClockTest, LargeFrametimeMeansFewerStepsPerMillisecond) {
    settings.SetInt("frametime", 500);  // 0.5 per step
    StartAt(1000);
    plat::headless::AdvanceClock(2);
    FixedStepResult r = Pass();
    EXPECT_EQ(r.steps, 3);  // to 1000.5, 1001, 1001.5; then 0.5 < 0.5 does not hold
    EXPECT_FALSE(r.resynchronised);
    EXPECT_EQ(updateClock, 1001.5f);
}

TEST_F(FixedStepClockTest, StopRequestEndsThePassAfterThatStep) {
    StartAt(1000);
    plat::headless::AdvanceClock(3);
    int n = 0;
    // The stopping step still counts and moves the clock, 3 × 0.05 in total. The remaining backlog
    // is kept, not dropped, so a later pass could still run it.
    FixedStepResult r = RunDueSteps(updateClock, settings, [&] { return ++n == 3; });
    EXPECT_EQ(r.steps, 3);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.resynchronised);
    EXPECT_FLOAT_EQ(updateClock, 1000.15f);
}

TEST_F(FixedStepClockTest, MaxUpdatesIsReadBeforeEveryStep) {
    StartAt(1000);
    plat::headless::AdvanceClock(3);
    int n = 0;
    // The limit falls from 20 to 5 during the second step and ends this same pass at five. About
    // 60 steps were due for 3 ms, hence the resynchronisation.
    FixedStepResult r = RunDueSteps(updateClock, settings, [&] {
        if (++n == 2) settings.SetInt("maxupdates", 5);
        return false;
    });
    EXPECT_EQ(r.steps, 5);
    EXPECT_TRUE(r.resynchronised);
}

}  // namespace
