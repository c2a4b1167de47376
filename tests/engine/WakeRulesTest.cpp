// How long a shooter thread sleeps before a rule of time: near the tick counter's wrap and with
// time limits longer than it can span.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/WakeRules.h"

namespace qorw {
namespace {

TEST(WakeRules, ATimeLimitComesDueOnItsMillisecondHoweverLongItIs) {
    constexpr uint32_t kNearWrap = UINT32_MAX - 500;
    struct Case {
        const char* what;
        uint32_t now, clockStart;
        int64_t limitS;
        uint32_t ms;
    } cases[] = {
        {"one millisecond left", 1999, 0, 2, 1},
        {"due", 2000, 0, 2, 0},
        {"past", 2500, 0, 2, 0},
        {"across the counter's wrap", kNearWrap + 1000, kNearWrap, 2, 1000},
        {"past, across the wrap", kNearWrap + 3000, kNearWrap, 2, 0},
        {"longer than 32 bits of milliseconds", 10, 0, 2147483647, INT32_MAX},
        {"just past 32 bits of milliseconds", 0, 0, 4294968, INT32_MAX},
        {"the longest limit near the wrap", kNearWrap, 1000, 2147483647, INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(MsToTimeLimit(c.now, c.clockStart, c.limitS), c.ms) << c.what;
}

TEST(WakeRules, PhasesAndMomentsAcrossTheCountersWrap) {
    EXPECT_EQ(MsToPhase(0, 0, 100, 50), 50u);
    EXPECT_EQ(MsToPhase(50, 0, 100, 50), 100u) << "the next one, not this one";
    EXPECT_EQ(MsToPhase(UINT32_MAX - 9, UINT32_MAX - 59, 100, 51), 1u);
    EXPECT_EQ(MsTo(UINT32_MAX - 4, 5), 10u);
    EXPECT_EQ(MsTo(5, UINT32_MAX - 4), 0u);
}

}  // namespace
}  // namespace qorw
