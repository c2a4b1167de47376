// A zeroing series on the link against the simulated unit: what it sets up and puts back, which
// samples count as shots, and which channel it reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/TotalShots.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "link/SimLink.h"
#include "platform/Ticks.h"
#include "zeroing/ZeroingSeries.h"

namespace qorw {
namespace {

using sim::Reading;
using sim::TrainerUnit;
using sim::UnitKind;
using test::SimLink;
using test::UnitConfig;
using test::WaitFor;

// Holds a reading on the unit until the target has been polled often enough for the running
// average to settle on it, taking the samples as they come (none may be a shot).
void Hold(SimLink& link, ZeroingSeries& series, int channel, Reading r) {
    const int target = series.Target() + 1;
    link.sim.WithUnit([&](TrainerUnit& u) { u.SetReading(target, channel, r); });
    const int until = link.sim.WithUnit([&](TrainerUnit& u) { return u.Polls(target); }) + 80;
    ASSERT_TRUE(WaitFor([&] {
        ZeroingSeries::Sample s;
        while (series.Next(false, s)) EXPECT_FALSE(s.shot);
        return link.sim.WithUnit([&](TrainerUnit& u) { return u.Polls(target); }) >= until;
    }));
}

// Takes samples until one is a shot (the unit's flag, or F12 when f12 is set).
ZeroingSeries::Sample NextShot(ZeroingSeries& series, bool f12) {
    ZeroingSeries::Sample s;
    EXPECT_TRUE(WaitFor([&] { return series.Next(f12, s) && s.shot; }));
    return s;
}

int Count(const std::vector<uint8_t>& bytes, uint8_t b) { return int(std::count(bytes.begin(), bytes.end(), b)); }

TEST(ZeroingSeriesOnLink, BasicTargetCountsFlaggedAndF12ShotsAndPutsEverythingBack) {
    SimLink link(UnitConfig(UnitKind::basic, "1,2"));
    InitZeroingTable();
    ASSERT_EQ(DetectTargets(), 0);
    g_settings.RoundGun = 1;
    g_totalShots = 0;
    {
        // A shot left in the queue from an earlier run of the reader.
        std::lock_guard lock(g_queueLock);
        g_sampleQueue[1][0] = TrainerSample{{0.5, 0, 0}, {0.5, 0, 0}, {4000, 0, 0}, {1, 0, 0}, kValidBasic};
        g_queueCount[1] = 1;
    }

    ZeroingSeries series(1, 0);
    EXPECT_EQ(series.Window().low, 1200);
    EXPECT_EQ(series.Window().high, 6400);
    series.Begin();
    EXPECT_TRUE(g_readerRunning);
    EXPECT_EQ(g_settings.RoundGun, 3u) << "smoothing tripled during the series";
    EXPECT_EQ(g_linkMode, LinkMode::basic);
    EXPECT_FALSE(g_pollEnabled[0]);
    EXPECT_TRUE(g_pollEnabled[1]);
    EXPECT_TRUE(g_litWord[1] & kLitOn);
    ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return u.Lit(2); }); }));

    EXPECT_EQ(series.Sums().n, 0) << "only shots fired during the series count";

    ZeroingSeries::Sample s;
    Hold(link, series, 1, Reading{40, -80, 4000});
    link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(2, 1); });
    s = NextShot(series, false);
    EXPECT_NEAR(s.rawX, 0.01, 1e-6);
    EXPECT_NEAR(s.rawY, -0.02, 1e-6);
    EXPECT_NEAR(s.x, 4, 1e-4) << "converted through the default record";
    EXPECT_TRUE(s.inWindow);

    // F12 is a shot only while the level lies in the window.
    Hold(link, series, 1, Reading{840, 0, 7000});
    EXPECT_TRUE(WaitFor([&] { return series.Next(true, s); }));
    EXPECT_FALSE(s.inWindow);
    EXPECT_FALSE(s.shot);
    Hold(link, series, 1, Reading{120, 40, 4000});
    s = NextShot(series, true);
    EXPECT_NEAR(s.rawX, 0.03, 1e-6);

    EXPECT_EQ(series.Sums().n, 2);
    EXPECT_NEAR(series.Sums().sumX, 0.04, 1e-6);
    EXPECT_EQ(g_totalShots, series.Sums().n);
    series.End();
    EXPECT_FALSE(g_readerRunning) << "the series started the reader, so it stops it";
    EXPECT_EQ(g_settings.RoundGun, 1u);
    EXPECT_FALSE(g_litWord[1] & kLitOn);
    EXPECT_FALSE(link.sim.WithUnit([](TrainerUnit& u) { return u.Lit(2); })) << "the light-off byte was written";
    const std::vector<uint8_t> wire = link.sim.Received();
    EXPECT_EQ(Count(wire, 0x91), 1);
    EXPECT_EQ(Count(wire, 0xA1), 1);
}

TEST(ZeroingSeriesOnLink, TwoChannelTargetReadsTheChosenChannelAndLeavesARunningReader) {
    SimLink link(UnitConfig(UnitKind::extendedTwo, "1"));
    InitZeroingTable();
    ASSERT_EQ(DetectTargets(), 0);
    ASSERT_EQ(g_linkState[0], kLinkExtendedTwo);
    g_settings.RoundGun = 0;
    StartReader();

    ZeroingSeries series(0, 1);
    EXPECT_EQ(series.Window().low, 2400);
    EXPECT_EQ(series.Window().high, 14400);
    series.Begin();
    EXPECT_EQ(g_linkMode, LinkMode::dual);
    link.sim.WithUnit([](TrainerUnit& u) { u.SetReading(1, 1, Reading{800, 800, 8000}); });
    Hold(link, series, 2, Reading{-1600, 400, 8000});
    link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(1, 2); });
    const ZeroingSeries::Sample s = NextShot(series, false);
    EXPECT_DOUBLE_EQ(s.rawX, -0.2);
    EXPECT_DOUBLE_EQ(s.rawY, 0.05);
    EXPECT_EQ(s.level, 8000);
    series.End();
    EXPECT_TRUE(g_readerRunning) << "a reader that ran before the series runs on";
    // An extended target is switched twice; the running reader writes the bytes in its time.
    EXPECT_TRUE(WaitFor([&] { return Count(link.sim.Received(), 0xA1) == 2; }));
    EXPECT_EQ(Count(link.sim.Received(), 0x91), 2);
    EXPECT_FALSE(link.sim.WithUnit([](TrainerUnit& u) { return u.Lit(1); }));
}

TEST(ZeroingSeriesOnLink, LinkModeAndLevelWindowFollowTheLinkState) {
    struct Case {
        int state;
        LinkMode mode;
        int low, high;
    };
    for (const Case& c : {Case{kLinkBasic, LinkMode::basic, 1200, 6400},
                          Case{kLinkExtendedOne, LinkMode::extended, 2400, 14400},
                          Case{kLinkExtendedTwo, LinkMode::dual, 2400, 14400},
                          Case{kLinkNoReply, LinkMode::extended, 2400, 14400}}) {
        EXPECT_EQ(ZeroingLinkMode(c.state), c.mode) << c.state;
        EXPECT_EQ(AcceptedLevelWindow(c.state).low, c.low) << c.state;
        EXPECT_EQ(AcceptedLevelWindow(c.state).high, c.high) << c.state;
        EXPECT_FALSE(AcceptedLevelWindow(c.state).Contains(c.low)) << "bounds are exclusive";
        EXPECT_FALSE(AcceptedLevelWindow(c.state).Contains(c.high));
        EXPECT_TRUE(AcceptedLevelWindow(c.state).Contains(c.low + 1));
    }
}

}  // namespace
}  // namespace qorw
