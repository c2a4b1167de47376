// The trace keeper on hand-given times: where each shot's trace begins and ends, and that a
// sample allocates nothing.
#include <gtest/gtest.h>

#include "engine/TraceKeeper.h"
#include "support/AllocationCount.h"

namespace qorw {
namespace {

constexpr uint32_t kStart = 100000;  // series start on the tick counter

// Feeds a sample every 10 ms from `from` up to `to` (ms after the start); aim on the sheet at
// the centre from onAt, off it (x 150) before; closes a trace whose follow-through is over.
void Feed(TraceKeeper& k, uint32_t from, uint32_t to, uint32_t onAt, uint32_t step = 10) {
    for (uint32_t t = from; t <= to; t += step) {
        const bool on = t >= onAt;
        if (k.Sample(kStart + t, true, on ? 0 : 150, 0)) k.Close(kStart + t);
    }
}

TEST(TraceKeeper, EachTraceSpansTheApproachTheShotAndTheFollowThrough) {
    struct Case {
        const char* name;
        uint32_t onAt, shotAt, secondShotAt, endAt;  // 0: none
        int32_t first, last, aimStart;  // of the first shot's trace, relative to it
    };
    const Case cases[] = {
        // The aim came on 1 s before the shot: 4 s are kept all the same (the approach).
        {"aim on late", 5000, 6000, 0, 0, -4000, 1000, -1000},
        // On the sheet since 0.5 s: kept back to then.
        {"long aim", 500, 20000, 0, 0, -19500, 1000, -19500},
        // The next shot cuts the follow-through before its own sample.
        {"next shot", 5000, 6000, 6500, 0, -4000, 490, -1000},
        // The end of the series cuts it where the samples end.
        {"end of series", 5000, 6000, 0, 6300, -4000, 300, -1000},
        // Longer than the longest approach kept; the aim time still counts from its start.
        {"very long aim", 0, 45000, 0, 0, -30000, 1000, -45000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceKeeper k;
        k.Start(kStart, 4000);
        ShotTrace first, second;
        Feed(k, 0, c.shotAt, c.onAt);
        k.Open(kStart + c.shotAt, c.shotAt, &first);
        const uint32_t until = c.secondShotAt ? c.secondShotAt : c.endAt ? c.endAt : c.shotAt + 2000;
        Feed(k, c.shotAt + 10, until, c.onAt);
        if (c.secondShotAt) k.Open(kStart + c.secondShotAt, c.secondShotAt, &second);
        if (c.endAt) k.Close(kStart + c.endAt);
        ASSERT_FALSE(first.Empty());
        EXPECT_EQ(first.points.front().tMs, c.first);
        EXPECT_EQ(first.points.back().tMs, c.last);
        EXPECT_EQ(first.aimStartMs, c.aimStart);
        EXPECT_EQ(first.shotTimeMs, int64_t(c.shotAt));
        EXPECT_EQ(int(first.points.size()), (c.last - c.first) / 10 + 1) << "every sample once, in order";
        for (const AimSample& p : first.points) {
            const bool on = int64_t(c.shotAt) + p.tMs >= int64_t(c.onAt);
            ASSERT_EQ(p.x, on ? 0.0f : 150.0f) << p.tMs;
        }
        if (c.secondShotAt) {
            Feed(k, c.secondShotAt + 10, c.secondShotAt + 1000, c.onAt);
            EXPECT_EQ(second.aimStartMs, -int32_t(c.secondShotAt - c.shotAt)) << "the aim begins at the previous shot";
            EXPECT_EQ(second.points.front().tMs, -4000);
            EXPECT_EQ(second.points.back().tMs, 1000);
        }
    }
}

// The setting is read as it stands in the file: any length keeps at most the longest approach,
// and one past 2^31 ms must not wrap round to an empty trace.
TEST(TraceKeeper, AKeepBeforePastTheLongestApproachKeepsThatMuch) {
    for (const uint32_t keepBefore : {30000u, 40000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(keepBefore);
        TraceKeeper k;
        k.Start(kStart, keepBefore);
        ShotTrace trace;
        Feed(k, 0, 45000, 44000, 100);
        k.Open(kStart + 45000, 45000, &trace);
        k.Close(kStart + 45000);
        ASSERT_FALSE(trace.Empty());
        EXPECT_EQ(trace.points.front().tMs, -int32_t(TraceKeeper::kLongestApproachMs));
        EXPECT_EQ(trace.points.back().tMs, 0);
    }
}

TEST(TraceKeeper, UnseenSamplesStayGapsAndTheRingKeepsItsNewest) {
    TraceKeeper k;
    k.Start(kStart, 30000);
    for (uint32_t t = 0; t <= 20000; ++t) k.Sample(kStart + t, t % 2 == 0, 1, 2);  // 1 kHz: more than the ring
    ShotTrace trace;
    k.Open(kStart + 20000, 20000, &trace);
    k.Close(kStart + 20000);
    ASSERT_EQ(int(trace.points.size()), TraceKeeper::kCapacity) << "the approach is cut to what the ring holds";
    EXPECT_EQ(trace.points.front().tMs, -(TraceKeeper::kCapacity - 1));
    EXPECT_EQ(trace.points.back().tMs, 0);
    EXPECT_TRUE(trace.points.back().HasPosition());
    EXPECT_FALSE(trace.points[trace.points.size() - 2].HasPosition());
}

TEST(TraceKeeper, OffKeepsNothingAndSamplesNeverAllocate) {
    TraceKeeper off;
    off.Start(kStart, 0);
    off.Sample(kStart, true, 0, 0);
    ShotTrace none;
    off.Open(kStart + 1, 1, &none);
    off.Close(kStart + 2000);
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.shotTimeMs, -1);

    TraceKeeper k;
    k.Start(kStart, 4000);
    test::ResetCountedAllocations();
    test::CountAllocationsOnThisThread(true);
    for (uint32_t t = 0; t < 3 * TraceKeeper::kCapacity; ++t) k.Sample(kStart + t, t % 7 != 0, 0.5, 0.5);
    test::CountAllocationsOnThisThread(false);
    EXPECT_EQ(test::CountedAllocations(), 0u);
}

}  // namespace
}  // namespace qorw
