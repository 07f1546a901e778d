// The events behind DirectSound's notification positions: tables of any size are watched,
// and a table DirectSound refuses leaves the one it holds open and watched.
#include "platform/win32/Win32NotifyWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

using plat::win32::Win32NotifyWatcher;

namespace {

// Until the signal was raised or a generous limit passes (which only a lost event reaches).
bool Raised(plat::AudioSignal& signal) {
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        if (signal.Take() > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::vector<plat::NotifyPosition> Positions(std::vector<plat::AudioSignal>& signals) {
    std::vector<plat::NotifyPosition> positions;
    for (size_t i = 0; i < signals.size(); ++i) positions.push_back({uint32_t(i * 4), &signals[i]});
    return positions;
}

// More positions than one wait can take: every one of them still raises its own signal.
TEST(Win32NotifyWatcher, LargeTablesAreWatchedWhole) {
    std::vector<plat::AudioSignal> signals(150);
    std::vector<plat::NotifyPosition> positions = Positions(signals);
    Win32NotifyWatcher watcher;
    size_t handed = 0;
    ASSERT_TRUE(watcher.Replace(positions.data(), positions.size(), [&](const Win32NotifyWatcher::Events& events) {
        handed = std::set<void*>(events.begin(), events.end()).size();
        return true;
    }));
    EXPECT_EQ(handed, positions.size());
    for (size_t i : {size_t(0), size_t(62), size_t(63), size_t(100), size_t(149)}) {
        ASSERT_TRUE(watcher.Fire(i)) << i;
        EXPECT_TRUE(Raised(signals[i])) << i;
    }
}

// A refused table changes nothing: the old events are still open and still raise their signals.
TEST(Win32NotifyWatcher, ARefusedTableKeepsTheOldOne) {
    std::vector<plat::AudioSignal> kept(70), offered(3);
    std::vector<plat::NotifyPosition> first = Positions(kept), second = Positions(offered);
    Win32NotifyWatcher watcher;
    ASSERT_TRUE(watcher.Replace(first.data(), first.size(), [](const Win32NotifyWatcher::Events&) { return true; }));
    EXPECT_FALSE(
        watcher.Replace(second.data(), second.size(), [](const Win32NotifyWatcher::Events&) { return false; }));
    EXPECT_EQ(watcher.Count(), kept.size());
    for (size_t i : {size_t(5), size_t(69)}) {
        ASSERT_TRUE(watcher.Fire(i)) << i;
        EXPECT_TRUE(Raised(kept[i])) << i;
    }
    // An accepted one takes over.
    ASSERT_TRUE(watcher.Replace(second.data(), second.size(), [](const Win32NotifyWatcher::Events&) { return true; }));
    EXPECT_EQ(watcher.Count(), offered.size());
    ASSERT_TRUE(watcher.Fire(2));
    EXPECT_TRUE(Raised(offered[2]));
    watcher.Stop();
    EXPECT_FALSE(watcher.Fire(0));
}

}  // namespace
