/*
 * Tests the platform's wait primitives. A ManualResetEvent stays set until Reset and wakes every
 * waiter. WaitForAny gives the index of a set event, or -1 on timeout, and WaitForAll needs every
 * event set. A WakeSignal keeps a wake given before anyone waits and hands it out once. It is also
 * woken by an event linked through AlsoWake, and it ends at its deadline tick, which is checked on
 * a FakeClock installed by ScopedTickSource.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/Event.h"
#include "platform/Ticks.h"

using namespace qorw;

TEST(ManualResetEvent, StaysSignalledUntilResetAndWakesEveryWaiter) {
    ManualResetEvent e;
    EXPECT_FALSE(e.Wait(0));
    bool woke[2] = {false, false};
    std::thread a([&] { woke[0] = e.Wait(ManualResetEvent::kInfinite); });
    std::thread b([&] { woke[1] = e.Wait(5000); });
    e.Set();
    a.join();
    b.join();
    EXPECT_TRUE(woke[0]);
    EXPECT_TRUE(woke[1]);
    EXPECT_TRUE(e.Wait(0)) << "manual reset: a wait does not consume the signal";
    e.Reset();
    EXPECT_FALSE(e.IsSet());
    EXPECT_FALSE(e.Wait(5));
}

TEST(ManualResetEvent, WaitForAnyNamesTheFirstSignalledAndWaitForAllNeedsEvery) {
    ManualResetEvent stop, done;
    // Neither event is set, so the 3 ms wait times out with -1.
    EXPECT_EQ(WaitForAny({&stop, &done}, 3), -1);
    std::thread t([&] { done.Set(); });
    EXPECT_EQ(WaitForAny({&stop, &done}, ManualResetEvent::kInfinite), 1);
    t.join();
    EXPECT_FALSE(WaitForAll({&stop, &done}, 3));
    stop.Set();
    EXPECT_TRUE(WaitForAll({&stop, &done}, 0));
    // With both events set, the answer is 0, the first event in the list.
    EXPECT_EQ(WaitForAny({&stop, &done}, 0), 0);
}

TEST(WakeSignal, KeepsAWakeForTheNextWaitEndsAtItsTickAndFollowsAnEvent) {
    WakeSignal wake;
    wake.Wake();  // given while nobody waits, as when a sample comes between a look and the wait
    EXPECT_TRUE(wake.WaitUntil(Ticks() + 60000));
    EXPECT_FALSE(wake.WaitUntil(Ticks() + 2)) << "a wake is taken once";

    ManualResetEvent stop;
    stop.AlsoWake(&wake);
    bool woken = false;
    std::thread waiter([&] { woken = wake.WaitUntil(Ticks() + 60000); });
    stop.Set();
    waiter.join();
    EXPECT_TRUE(woken) << "setting the event woke the sleeper";

    FakeClock clock;
    ScopedTickSource fake(&clock);
    bool byDeadline = true;
    const uint32_t deadline = clock.Now() + 10;
    // byDeadline is the inverse of WaitUntil's result, so it is true only when the wait ended by
    // reaching its tick rather than by a wake.
    std::thread timed([&] { byDeadline = !wake.WaitUntil(deadline); });
    // Advancing by exactly 10 brings the fake clock to the deadline tick.
    clock.Advance(10);
    timed.join();
    EXPECT_TRUE(byDeadline) << "the tick came first on a clock moved by hand";
}
