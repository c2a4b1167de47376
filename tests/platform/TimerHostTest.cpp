#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <thread>
#include <vector>

#include "platform/Ticks.h"
#include "platform/TimerHost.h"

using namespace qorw;

TEST(PolledTimerHost, FiresRepeatedlyInDueOrderUntilKilled) {
    FakeClock clock(5000);
    ScopedTickSource use(&clock);
    std::vector<std::pair<uint32_t, int>> fired;
    PolledTimerHost host([&](int id) { fired.emplace_back(clock.Now() - 5000, id); });
    host.Start(7, 300);
    host.Start(3, 20);
    for (int ms = 0; ms < 700; ++ms) {
        clock.Advance(1);
        host.Poll();
        if (clock.Now() - 5000 == 650) host.Kill(7);
    }
    std::vector<std::pair<uint32_t, int>> of7;
    for (auto f : fired)
        if (f.second == 7) of7.push_back(f);
    EXPECT_EQ(of7, (std::vector<std::pair<uint32_t, int>>{{300, 7}, {600, 7}}));
    EXPECT_EQ(fired.front(), (std::pair<uint32_t, int>{20, 3}));
    EXPECT_TRUE(host.IsRunning(3));
    EXPECT_FALSE(host.IsRunning(7));
}

TEST(PolledTimerHost, HandlerMayRestartOrKillTimersAndALateTimerFiresOnce) {
    FakeClock clock;
    ScopedTickSource use(&clock);
    std::vector<int> fired;
    PolledTimerHost* self = nullptr;
    PolledTimerHost host([&](int id) {
        fired.push_back(id);
        if (id == 1) self->Start(1, 300);  // a first short interval, then a longer one
        if (id == 2) self->Kill(3);        // due in the same round, must not fire
    });
    self = &host;
    host.Start(1, 20);
    host.Start(2, 50);
    host.Start(3, 50);
    clock.Advance(1000);  // late by many intervals
    EXPECT_EQ(host.Poll(), 2);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    host.Kill(2);
    clock.Advance(299);
    EXPECT_EQ(host.Poll(), 0);
    clock.Advance(1);
    EXPECT_EQ(host.Poll(), 1) << "1 again after its new 300 ms interval";
}

// The pauses of the polling loops are as long as asked: a thread that pauses runs with the least
// timer slack, as the 1 ms timer resolution of the console asks. (How long they last is measured
// by the benchmarks; the slack is what the kernel is told.)
TEST(SleepMs, PausesWithTheLeastTimerSlack) {
    unsigned long before = 0, after = 0;
    std::thread([&] {
        prctl(PR_SET_TIMERSLACK, 0UL);  // the default, whatever this thread inherited
        before = static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK));
        SleepMs(1);
        after = static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK));
    }).join();
    EXPECT_GT(before, 1u);
    EXPECT_EQ(after, 1u);
}
