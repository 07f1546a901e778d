/*
 * Checks the platform clock on two backends: the headless one, whose virtual time moves when a
 * test sets it, advances it or sleeps, and the one named by PlayBackendName(), which follows real
 * time. The fixture selects the headless backend before and after each test, so a test may switch
 * without affecting the next. Tests on real time compare against bounds, since the exact values
 * differ from run to run. The last test covers the pass lengths taken from a recorded clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessControls.h"
#ifndef _WIN32
#include "platform/posix/PosixClock.h"
#endif

using namespace plat;

namespace {

// Taken while the test program starts, as the clock takes its own zero.
const auto kProgramStart = std::chrono::steady_clock::now();

#ifdef __EMSCRIPTEN__
// The browser's high-resolution time is given in microseconds at best.
constexpr int64_t kPlayClockFrequency = 1000000;
#else
// The counter ticks in nanoseconds here.
constexpr int64_t kPlayClockFrequency = 1000000000;
#endif

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { SelectBackend("headless"); }
    void TearDown() override { SelectBackend("headless"); }
};

TEST_F(ClockTest, VirtualClockMovesOnlyWhenTold) {
    headless::SetClock(1000);
    int64_t frequency = 0, before = 0, after = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(frequency));
    ASSERT_TRUE(QueryPerformanceCounter(before));
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(TimeGetTime(), 1000u);
    Sleep(50);  // sleeping is advancing
    headless::AdvanceClock(7);
    ASSERT_TRUE(QueryPerformanceCounter(after));
    // 1000 from the start, 50 slept and 7 advanced make 1057, so the counter must have moved by 57
    // milliseconds converted to its own frequency.
    EXPECT_EQ(GetTickCount(), 1057u);
    EXPECT_EQ(after - before, 57 * frequency / 1000) << "the counter follows the ticks";
}

TEST_F(ClockTest, TickCountWrapsAt32Bits) {
    // Two short of 2^32, so advancing by 5 passes the end of the 32-bit range and leaves 3.
    headless::SetClock(0xFFFFFFFEu);
    headless::AdvanceClock(5);
    EXPECT_EQ(GetTickCount(), 3u);
    int64_t count = 0, frequency = 0;
    QueryPerformanceCounter(count);
    QueryPerformanceFrequency(frequency);
    // 2^32 milliseconds are 4294967.296 seconds. A counter that wrapped together with the ticks
    // would be close to 0 here.
    EXPECT_GE(count / frequency, 4294967) << "the counter itself does not wrap";
}

#ifndef _WIN32
TEST_F(ClockTest, SystemClockIsMonotonicAndAsFineAsTheSystemGives) {
    ASSERT_TRUE(SelectBackend(PlayBackendName()));
    int64_t frequency = 0, a = 0, b = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, kPlayClockFrequency);
    ASSERT_TRUE(QueryPerformanceCounter(a));
    ASSERT_TRUE(QueryPerformanceCounter(b));
    // Equal values are allowed, because both readings can fall into the same step of the clock.
    EXPECT_GE(b, a);
}

// Counted from the system's start the tick count would be days large, where the fixed-step
// clock's float loses its milliseconds.
TEST_F(ClockTest, SystemTickCountStartsWithTheProgram) {
    ASSERT_TRUE(SelectBackend(PlayBackendName()));
    uint32_t first = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t tick = GetTickCount();
    auto age = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
    // The extra second allows for the two zero points being taken at different moments during
    // start-up.
    EXPECT_LE(tick, uint32_t(age.count()) + 1000) << "milliseconds since the program started";
    EXPECT_GE(tick - first, 20u) << "and they pass";
}

TEST_F(ClockTest, BindingLeavesTheThreadOnOneCpu) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads";
#endif
    bool bound = false;
    // Neither starting value can pass the checks, so the worker must really have run and set both.
    int cpus = -1;
    // Binding lasts for the life of a thread, so it is done on a separate one; otherwise the rest
    // of the test program would stay on one CPU. The join must come before the checks, which read
    // what the worker wrote.
    std::thread worker([&] {
        bound = os::BindThreadToLowestCpu();
        cpus = posix::ThreadCpuCount();
    });
    worker.join();
    EXPECT_TRUE(bound);
    EXPECT_EQ(cpus, 1);
    EXPECT_TRUE(BindThreadToLowestCpu()) << "headless leaves the thread alone and says yes";
}
#else
TEST_F(ClockTest, WindowsPerformanceCounterIsMonotonicAndFollowsTheTicks) {
    ASSERT_TRUE(SelectBackend(PlayBackendName()));
    int64_t frequency = 0, a = 0, b = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(frequency));
    EXPECT_GT(frequency, 1000);
    ASSERT_TRUE(QueryPerformanceCounter(a));
    // Both tick readings lie between the two counter readings, so the counter's span covers the
    // whole sleep.
    uint32_t before = GetTickCount();
    Sleep(30);
    uint32_t after = GetTickCount();
    ASSERT_TRUE(QueryPerformanceCounter(b));
    EXPECT_GT(b, a);
    // The tick count moves in steps of the system timer (often 15.6 ms); the counter is fine.
    EXPECT_GE(after, before);
    // Asks for 25 of the 30 milliseconds, since a sleep tied to the system timer can end slightly
    // early.
    EXPECT_GE((b - a) * 1000 / frequency, 25) << "Sleep waits on the real clock";
    bool bound = false;
    std::thread worker([&] { bound = BindThreadToLowestCpu(); });
    worker.join();
    EXPECT_TRUE(bound);
}
#endif

}  // namespace

namespace {

// A recording's passes: the clock's moves between marks, without what Sleep moved (a replay
// sleeps too).
TEST_F(ClockTest, MarkPassCountsTheMovesSinceTheLastMarkButNotSleep) {
    // Set before recording starts, so the jump to 500 is not counted as part of the first pass.
    headless::SetClock(500);
    StartRecordedClock();
    headless::AdvanceClock(20);
    EXPECT_EQ(MarkPass(), 20u);
    // Each mark starts a new pass, so a second one without a move in between gives 0.
    EXPECT_EQ(MarkPass(), 0u);
    Sleep(1);
    headless::AdvanceClock(16);
    // The pass is 16 and not 17, because the slept millisecond is left out. The clock itself
    // includes it: 500 + 20 + 1 + 16 = 537.
    EXPECT_EQ(MarkPass(), 16u);
    EXPECT_EQ(GetTickCount(), 537u) << "the headless clock is the virtual one, recording or not";
}

}  // namespace
