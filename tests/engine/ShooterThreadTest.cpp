// Shooter threads end to end: the simulated unit on a pseudo-terminal, the real reader, zeroing
// and scoring, recording views. Raw readings are chosen so that with the default coefficients
// (scale 4, no offset) and level 4000 a raw x of 10 n lands at n target units.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "ShooterRange.h"
#include "analysis/ShotMetrics.h"
#include "config/Settings.h"
#include "config/TotalShots.h"
#include "link/LinkState.h"
#include "targets/Scoring.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

namespace qorw {
namespace {

using sim::TrainerUnit;
using sim::UnitKind;
using test::OneTarget;
using test::RangePosition;
using test::ShooterRange;
using test::WaitFor;

// The aim the unit reports while the shot frame is built; a basic unit's shot reply does not
// carry the aim, so a shot there must land where the weapon pointed before.
constexpr int16_t kDecoyX = -3000, kDecoyY = 3000;

struct FaceShot {
    int16_t rawX, rawY;
    double x, y;
    int score[4];  // chest, sport, No. 8 large, No. 8
    int missCode;
};

TEST(ShooterThread, ShotsAtKnownPositionsAreScoredOnEveryFace) {
    const FaceShot shots[] = {
        {0, 0, 0, 0, {10, 10, 10, 10}, kNotMissed},
        {400, 0, 40, 0, {9, 7, 7, 7}, kNotMissed},
        {800, -800, 80, -80, {0, 0, 0, 0}, kNotMissed},  // the chest figure's cut corner
        {1500, 0, 150, 0, {-1, -1, -1, -1}, kMissRight},
        {-1500, -1500, -150, -150, {-1, -1, -1, -1}, kMissUpLeft},
        {0, 1600, 0, 160, {-1, -1, -1, -1}, kMissDown},
    };
    const int count = int(std::size(shots));
    ShooterRange range(UnitKind::basic, "1,2,3,4");
    test::RecordingSoundPlayer& sounds = range.sounds;
    const TargetType faces[4] = {kTargetChest, kTargetSport, kTargetNo8Large, kTargetNo8};
    for (int t = 0; t < 4; ++t) range.Start(t, OneTarget(t, faces[t], count));
    EXPECT_EQ(g_linkMode.load(), LinkMode::basic);

    for (int k = 0; k < count; ++k) {
        const FaceShot& s = shots[k];
        for (int t = 0; t < 4; ++t) range.Aim(t, 1, s.rawX, s.rawY);
        for (int t = 0; t < 4; ++t) ASSERT_TRUE(range.WaitAim(t, 0, s.x, s.y)) << "shot " << k;
        for (int t = 0; t < 4; ++t) range.Fire(t, 1, kDecoyX, kDecoyY);
        for (int t = 0; t < 4; ++t) ASSERT_TRUE(range.WaitRecorded(t, 0, k + 1)) << "shot " << k;
        range.RearmByTimers();
    }

    for (int t = 0; t < 4; ++t) {
        RangePosition& p = range.At(t);
        ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); })) << "the last shot ends the series";
        EXPECT_EQ(p.thread.ExitCode(), 10 * t + CShooterThread::kEndedByRules);
        const ShooterResult r = p.thread.Result(0);
        double total = 0;
        for (int k = 0; k < count; ++k) {
            const ShotRecord& got = r.shotList[k];
            SCOPED_TRACE("target " + std::to_string(t + 1) + " shot " + std::to_string(k));
            EXPECT_NEAR(got.x, shots[k].x, 1e-9);
            EXPECT_NEAR(got.y, shots[k].y, 1e-9);
            EXPECT_EQ(got.score, shots[k].score[t]);
            EXPECT_EQ(got.missCode, shots[k].missCode);
            total += std::max(0, shots[k].score[t]);
        }
        EXPECT_EQ(r.shots, count);
        EXPECT_EQ(r.totalScore, total) << "misses add nothing";
        EXPECT_EQ(r.lastMissCode, kMissDown);
        EXPECT_EQ(r.targetIndex, t);
        EXPECT_EQ(r.startText.size(), std::string("12.12.26   15:31:10").size()) << r.startText;
        // Each shot was drawn at once where it was scored; the end drew the series again.
        const auto drawn = p.view.Shots();
        ASSERT_EQ(int(drawn.size()), count);
        EXPECT_TRUE(drawn[1].drawnAtOnce);
        EXPECT_NEAR(drawn[1].x, 40, 1e-9);
        EXPECT_GE(p.view.Calls().drawShots, 1);
        EXPECT_EQ(p.statistics.Last().shots, count) << "the statistics saw the end";
    }
    EXPECT_EQ(g_totalShots.load(), 4 * count);
    const auto played = sounds.Calls();
    ASSERT_EQ(int(played.size()), 4 * count);
    EXPECT_EQ(played[0].mode, PlayMode::Async);
    EXPECT_EQ(played[0].path, range.link.home.File("Sounds/Выстрел_ПМ.WAV"));
}

TEST(ShooterThread, ShotPositionAndLevelThresholdByKindOfUnit) {
    struct Case {
        UnitKind kind;
        uint16_t level;  // of the aim and of the shot reply
        bool aimShown;
        double x, y;  // where the shot lands
    };
    const Case cases[] = {
        {UnitKind::basic, 4000, true, 30, -20},            // the aim before the shot reply
        {UnitKind::basic, 1000, false, 120, -80},          // below 1200: no aim, the shot counts
        {UnitKind::extendedOne, 4000, true, -300, 300},    // the shot frame's own aim
        {UnitKind::extendedOne, 2000, false, -600, 600},   // below 2400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == UnitKind::basic ? "basic" : "extended");
        ShooterRange range(c.kind, "1");
        RangePosition& p = range.Start(0, OneTarget(0, kTargetSport, 0));
        range.Aim(0, 1, 300, -200, c.level);
        const double aimX = 300.0 / c.level * 400, aimY = -200.0 / c.level * 400;
        if (c.aimShown) {
            ASSERT_TRUE(range.WaitAim(0, 0, aimX, aimY));
        } else {
            // Nothing to see: wait for the level to arrive in the figures.
            ASSERT_TRUE(WaitFor([&] { return p.thread.Result(0).level[0] == c.level; }));
        }
        range.Fire(0, 1, kDecoyX, kDecoyY, c.level);
        ASSERT_TRUE(range.WaitRecorded(0, 0, 1));
        const ShooterResult r = p.thread.Result(0);
        EXPECT_NEAR(r.shotList[0].x, c.x, 1e-9);
        EXPECT_NEAR(r.shotList[0].y, c.y, 1e-9);
        const auto drawn = p.view.Shots();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].drawnAtOnce, c.kind == UnitKind::basic) << "per-channel shots wait for RedrawAll";
        if (!c.aimShown) {
            EXPECT_GT(p.view.Calls().aimErased, 0);
        }
        if (c.kind != UnitKind::basic) {
            EXPECT_GT(p.view.Calls().redrawAll, 0);
        }
        EXPECT_EQ(g_linkMode.load(), c.kind == UnitKind::basic ? LinkMode::basic : LinkMode::extended);
    }
}

TEST(ShooterThread, ASecondFlagWaitsForTheRearmTimerOrTheFallback) {
    struct Case {
        const char* name;
        uint32_t advanceMs;
        bool pollTimers;
        bool secondTaken;
    };
    const Case cases[] = {
        {"timer after 80 ms", 80, true, true},
        {"80 ms without the timer", 80, false, false},
        {"fallback after 300 ms", 300, false, false},
        {"fallback after 301 ms", 301, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShooterRange range(UnitKind::basic, "1");
        RangePosition& p = range.Start(0, OneTarget(0, kTargetSport, 0));
        range.Fire(0, 1, 0, 0);
        ASSERT_TRUE(range.WaitRecorded(0, 0, 1));
        EXPECT_TRUE(p.timers->IsRunning(110));

        // A flag at once is taken from the queue and dropped.
        const int flagsSeen = g_shotCounter;
        range.Fire(0, 1, 100, 0);
        ASSERT_TRUE(WaitFor([&] { return g_shotCounter > flagsSeen; }));
        range.Aim(0, 1, 200, 0);
        ASSERT_TRUE(range.WaitAim(0, 0, 20, 0)) << "the samples after the flag went through";
        EXPECT_EQ(p.thread.Shots(0), 1);

        range.clock.Advance(c.advanceMs);
        if (c.pollTimers) p.timers->Poll();
        range.Aim(0, 1, 300, 0);
        ASSERT_TRUE(range.WaitAim(0, 0, 30, 0)) << "a pass ran after the clock moved";
        range.Fire(0, 1, 400, 0);
        if (c.secondTaken) {
            ASSERT_TRUE(range.WaitRecorded(0, 0, 2));
            EXPECT_NEAR(p.thread.Result(0).shotList[1].x, 30, 1e-9);
        } else {
            const int before = g_shotCounter;
            ASSERT_TRUE(WaitFor([&] { return g_shotCounter > before; }));
            range.Aim(0, 1, 500, 0);
            ASSERT_TRUE(range.WaitAim(0, 0, 50, 0));
            EXPECT_EQ(p.thread.Shots(0), 1);
        }
    }
}

TEST(ShooterThread, TheTimeLimitEndsTheSeries) {
    ShooterRange range(UnitKind::basic, "3");
    ExerciseDescription e = OneTarget(2, kTargetSport, 10);
    e.Time = 2;
    RangePosition& p = range.Start(2, e);
    range.clock.Advance(1999);
    ASSERT_TRUE(WaitFor([&] { return p.statistics.Last().elapsed == 1.999; }));
    EXPECT_FALSE(p.thread.Finished());
    range.clock.Advance(1);
    ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); }));
    EXPECT_EQ(p.thread.ExitCode(), 31);
    EXPECT_EQ(p.thread.Result(0).elapsed, 2.0);
    EXPECT_TRUE(p.thread.DoneEvent().IsSet());
    EXPECT_FALSE(p.thread.StartedEvent().IsSet());
}

// The windows are asked to repaint every RedrawInterval passes of a millisecond: with the clock
// standing, each sample is a pass; a long interval asks for nothing until it has gone by.
TEST(ShooterThread, RedrawIntervalPacesTheWindowsRepaintRequests) {
    for (const uint32_t interval : {1u, 1000000u}) {
        SCOPED_TRACE(interval);
        ShooterRange range(UnitKind::basic, "3");
        g_settings.RedrawInterval = interval;  // the range starts from the default settings
        RangePosition& p = range.Start(2, OneTarget(2, kTargetSport, 10));
        const int before = p.view.Calls().invalidate;
        for (int16_t k = 1; k <= 5; ++k) {
            range.Aim(2, 1, int16_t(10 * k), 0);
            ASSERT_TRUE(range.WaitAim(2, 0, k, 0));
        }
        const int asked = p.view.Calls().invalidate - before;
        if (interval == 1) {
            EXPECT_GE(asked, 5) << "every pass";
            continue;
        }
        EXPECT_EQ(asked, 0) << "fewer passes than the interval";
        range.clock.Advance(interval);
        EXPECT_TRUE(WaitFor([&] { return p.view.Calls().invalidate > before; })) << "once the interval has gone by";
    }
    g_settings.RedrawInterval = 1;
}

TEST(ShooterThread, CompetitionFillsTheSightingListFirstAndRestartsTheClock) {
    ShooterRange range(UnitKind::basic, "1");
    ExerciseDescription e = OneTarget(0, kTargetSport, 2);
    e.Qor_mode = 1;
    e.NumPreShoots = 3;
    RangePosition& p = range.Start(0, e);
    EXPECT_EQ(p.thread.Result(0).sightingPhase, 1);

    // Fires at raw x once the figures show the clock at elapsedMs.
    auto shootAt = [&](int16_t rawX, uint32_t advanceMs, int recorded) {
        range.clock.Advance(advanceMs);
        const double elapsed = p.statistics.Last().elapsed;
        ASSERT_TRUE(WaitFor([&] { return p.statistics.Last().elapsed > elapsed || advanceMs == 0; }));
        range.Aim(0, 1, rawX, 0);
        ASSERT_TRUE(range.WaitAim(0, 0, rawX / 10.0, 0));
        range.Fire(0, 1, kDecoyX, kDecoyY);
        ASSERT_TRUE(range.WaitRecorded(0, 0, recorded));
        range.RearmByTimers();
    };
    shootAt(0, 1000, 1);
    shootAt(400, 2000, 2);
    EXPECT_EQ(p.thread.Result(0).firstShotTime, 1.0) << "the first sighting shot";
    shootAt(1500, 2000, 3);
    ShooterResult r = p.thread.Result(0);
    EXPECT_EQ(r.sightingShots, 3);
    EXPECT_EQ(r.shots, 0);
    EXPECT_EQ(r.sightingPhase, 0);
    EXPECT_EQ(r.sightingList[0].score, 10);
    EXPECT_EQ(r.sightingList[1].score, 7);
    EXPECT_EQ(r.sightingList[2].missCode, kMissRight);
    EXPECT_LT(r.elapsed, 0.5) << "the clock started again after the third sighting shot";
    EXPECT_EQ(p.view.Shots().size(), 3u);

    shootAt(400, 700, 4);
    r = p.thread.Result(0);
    EXPECT_EQ(r.shots, 1);
    EXPECT_EQ(r.sightingShots, 3);
    EXPECT_NEAR(r.firstShotTime, 0.78, 1e-9) << "700 ms after the restart plus the 80 ms re-arm";
    EXPECT_EQ(r.totalScore, 7) << "sighting scores do not count";
    EXPECT_EQ(p.view.Calls().clearSeries, 3) << "set-up, start, then the sighting marks";
    EXPECT_EQ(p.view.Shots().size(), 1u);

    shootAt(0, 0, 5);
    ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); }));
    EXPECT_EQ(p.thread.ExitCode(), CShooterThread::kEndedByRules);
    EXPECT_EQ(p.thread.Result(0).totalScore, 17);
    EXPECT_EQ(g_totalShots.load(), 5);
    // The scored shots' times run on the clock restarted after the sighting shots, the first
    // one's as well: 780 ms, then the 80 ms re-arm to the next.
    const ShooterResult done = p.thread.Result(0);
    ASSERT_EQ(done.shotTraces.size(), 2u);
    EXPECT_EQ(done.shotTraces[0].shotTimeMs, 780);
    EXPECT_EQ(done.shotTraces[1].shotTimeMs, 860);
    EXPECT_NEAR(MeasureSeries(done.shotList, done.shots, done.shotTraces, FaceRingsOf(kTargetSport)).intervalS, 0.08, 1e-9);
}

// A competition whose time runs out while the shooter still sights in has no scored shot: its
// total is 0, not the sighting shots' sum.
TEST(ShooterThread, ACompetitionEndingInItsSightingPhaseStoresNoSightingTotal) {
    ShooterRange range(UnitKind::basic, "1");
    ExerciseDescription e = OneTarget(0, kTargetSport, 2);
    e.Qor_mode = 1;
    e.NumPreShoots = 3;
    e.Time = 5;
    RangePosition& p = range.Start(0, e);
    range.clock.Advance(1000);
    range.Aim(0, 1, 0, 0);
    ASSERT_TRUE(range.WaitAim(0, 0, 0, 0));
    range.Fire(0, 1, kDecoyX, kDecoyY);
    ASSERT_TRUE(range.WaitRecorded(0, 0, 1));
    EXPECT_EQ(p.thread.Result(0).sightingList[0].score, 10);
    range.clock.Advance(4000);
    ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); }));
    const ShooterResult r = p.thread.Result(0);
    EXPECT_EQ(r.shots, 0);
    EXPECT_EQ(r.sightingShots, 1);
    EXPECT_EQ(r.totalScore, 0.0);
}

TEST(ShooterThread, TwoShootersOnATwoChannelUnitKeepTheirOwnResults) {
    ShooterRange range(UnitKind::extendedTwo, "1");
    // Channel 2 has its own zeroing: its shots sit 50 units further right.
    g_zeroingTable[0][1].offsetX = 12.5;
    ExerciseDescription e = OneTarget(0, kTargetSport, 2);
    e.FlagBothShooters = 1;
    RangePosition& p = range.Start(0, e);
    EXPECT_EQ(g_linkMode.load(), LinkMode::dual);

    range.Aim(0, 1, 100, 0);
    range.Aim(0, 2, 100, 0);
    ASSERT_TRUE(range.WaitAim(0, 0, 10, 0));
    ASSERT_TRUE(range.WaitAim(0, 1, 60, 0));
    range.link.sim.WithUnit([](TrainerUnit& u) {  // both fire in the same poll
        u.RaiseShot(1, 1);
        u.RaiseShot(1, 2);
    });
    ASSERT_TRUE(range.WaitRecorded(0, 0, 1));
    ASSERT_TRUE(range.WaitRecorded(0, 1, 1));
    range.RearmByTimers();
    range.Fire(0, 1, -200, 0);
    ASSERT_TRUE(range.WaitRecorded(0, 0, 2));
    range.RearmByTimers();
    EXPECT_FALSE(p.thread.Finished()) << "the second shooter has a shot left";

    // The first shooter is done: its channel is no longer read.
    range.Fire(0, 1, 700, 0);
    range.Fire(0, 2, -200, 0);
    ASSERT_TRUE(range.WaitRecorded(0, 1, 2));
    ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); }));
    EXPECT_EQ(p.thread.ExitCode(), CShooterThread::kEndedByRules);

    const ShooterResult first = p.thread.Result(0), second = p.thread.Result(1);
    EXPECT_EQ(first.shots, 2);
    EXPECT_NEAR(first.shotList[0].x, 10, 1e-9);
    EXPECT_NEAR(first.shotList[1].x, -20, 1e-9);
    EXPECT_EQ(second.shots, 2);
    EXPECT_NEAR(second.shotList[0].x, 60, 1e-9);
    EXPECT_NEAR(second.shotList[1].x, 30, 1e-9);
    EXPECT_EQ(first.active, 0);
    EXPECT_EQ(second.active, 0);
    EXPECT_EQ(second.totalScore, 5 + 8);
    const auto drawn = p.view.Shots();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](auto& s) { return s.shooter == 1; }), 2);
    EXPECT_GT(p.statistics.ShownTwo(), 0);
    EXPECT_EQ(p.statistics.Shown(), 0);
}

TEST(ShooterThread, AShotAtAnUnlitActiveTargetIsVoided) {
    ShooterRange range(UnitKind::basic, "1");
    range.link.home.Write("prog.act", "3 5\n1 0\n10\n");  // target 1 lit after 5 s
    ExerciseDescription e = OneTarget(0, kTargetSport, 0);
    e.FlagSmartTarget = 1;
    RangePosition& p = range.Start(0, e, "prog");
    auto lit = [&] { return range.link.sim.WithUnit([](TrainerUnit& u) { return u.Lit(1); }); };
    ASSERT_TRUE(WaitFor([&] { return range.link.sim.WithUnit([](TrainerUnit& u) { return u.LightSwitches(1); }) > 0; }))
        << "the light is switched off at the start";
    EXPECT_FALSE(lit());
    EXPECT_EQ(p.view.ActiveStates().back(), 0u);

    range.Fire(0, 1, 0, 0);
    ASSERT_TRUE(range.WaitRecorded(0, 0, 1));
    ShooterResult r = p.thread.Result(0);
    EXPECT_EQ(r.shotList[0].score, kScoreVoided);
    EXPECT_EQ(r.shotList[0].missCode, kMissVoided);
    EXPECT_EQ(r.totalScore, 0);

    range.clock.Advance(5000);
    ASSERT_TRUE(WaitFor(lit)) << "the programme lit the target";
    ASSERT_TRUE(WaitFor([&] { return p.view.ActiveStates().back() == kLitOn; }));
    range.RearmByTimers();
    range.Fire(0, 1, 0, 0);
    ASSERT_TRUE(range.WaitRecorded(0, 0, 2));
    r = p.thread.Result(0);
    EXPECT_EQ(r.shotList[1].score, 10);
    EXPECT_EQ(r.shotList[1].missCode, kNotMissed);

    p.thread.Stop();
    EXPECT_EQ(g_litWord[0].load(), 0u);
    EXPECT_EQ(p.view.ActiveStates().back(), 0u);
    EXPECT_TRUE(WaitFor([&] { return !lit(); })) << "dark after the series";
}

TEST(ShooterThread, StopEndsTheThreadAndTheRearmTimers) {
    ShooterRange range(UnitKind::basic, "1,2");
    RangePosition& a = range.Start(0, OneTarget(0, kTargetSport, 0));
    RangePosition& b = range.Start(1, OneTarget(1, kTargetSport, 0));
    range.Fire(1, 1, 0, 0);
    ASSERT_TRUE(range.WaitRecorded(1, 0, 1));
    EXPECT_TRUE(b.timers->IsRunning(112)) << "110 + 2 x index";

    b.thread.Stop();
    EXPECT_TRUE(b.thread.Finished());
    EXPECT_EQ(b.thread.ExitCode(), 10 + CShooterThread::kEndedByStopEvent);
    EXPECT_FALSE(b.timers->IsRunning(112));
    EXPECT_EQ(b.thread.Result(0).shots, 1) << "the result stays for run control to collect";
    EXPECT_EQ(b.thread.Stop(), 2) << "already finished";
    EXPECT_FALSE(a.thread.Finished()) << "the other target shoots on";

    // Run control's watch loop sets the stop event first, then collects.
    a.thread.StopEvent().Set();
    ASSERT_TRUE(WaitFor([&] { return a.thread.Finished(); }));
    EXPECT_EQ(a.thread.ExitCode(), CShooterThread::kEndedByStopEvent);
    EXPECT_EQ(a.thread.Stop(), 2);
}

// What Stop returns tells how it saw the thread end. Each thread is held in its view, where its
// loop cannot notice the stop, until the moment its path needs.
TEST(ShooterThread, StopTellsHowItSawTheThreadEnd) {
    ShooterRange range(UnitKind::basic, "1,2,3");
    struct Path {
        const char* name;
        bool letGoAtFirstPump;
        int doneEventAtPump;  // run control may set the done event itself
        int returned;
    } paths[] = {
        {"seen finished", true, 0, 1},
        {"its done event seen, 997 tries left", false, 3, 997},
        {"all 1000 tries spent", false, 0, 10},
    };
    for (int t = 0; t < 3; ++t) {
        const Path& path = paths[t];
        SCOPED_TRACE(path.name);
        RangePosition& p = range.Start(t, OneTarget(t, kTargetSport, 0));
        // The re-arm timer runs on the standing fake clock until Stop kills it, after its tries
        // and before it joins: then the thread is let go in any case.
        const int rearmTimer = 110 + 2 * t;
        p.runner->StartRearmTimer(0, 80);
        std::atomic<bool> letGo{false};
        p.view.HoldNextInvalidate([&] { return letGo || !p.timers->IsRunning(rearmTimer); });
        ASSERT_TRUE(WaitFor([&] { return p.view.Holding(); }));
        int pumped = 0;
        const int returned = p.thread.Stop([&] {
            ++pumped;
            if (pumped == 1 && path.letGoAtFirstPump) letGo = true;
            if (pumped == path.doneEventAtPump) p.thread.DoneEvent().Set();
        });
        EXPECT_EQ(returned, path.returned);
        EXPECT_TRUE(p.thread.Finished());
        EXPECT_EQ(p.thread.ExitCode(), 10 * t + CShooterThread::kEndedByStopEvent);
        EXPECT_FALSE(p.timers->IsRunning(rearmTimer));
        EXPECT_EQ(p.thread.Stop(), 2) << "finished already";
    }
}

}  // namespace
}  // namespace qorw

namespace qorw {
namespace {

// Each shot's trace, on the fake clock: the aim rests at the centre, steps 5 units right 0.1 s
// before the shot and fires there; the re-arm timers take 80 ms, and 1.1 s later the next
// shot's aim begins: 3.28 s from shot to shot.
TEST(ShooterThread, EveryShotKeepsItsTraceUnlessTracesAreOff) {
    for (const uint32_t keepBefore : {4000u, 0u}) {
        SCOPED_TRACE(keepBefore);
        ShooterRange range(UnitKind::basic, "1");
        g_settings.TraceKeepBefore = keepBefore;
        RangePosition& p = range.Start(0, OneTarget(0, kTargetSport, 3));
        for (int k = 0; k < 3; ++k) {
            range.Aim(0, 1, 0, 0);
            ASSERT_TRUE(range.WaitAim(0, 0, 0, 0));
            range.clock.Advance(2000);
            // Samples of the resting aim at the new time (its level changes, its place does not).
            range.Aim(0, 1, 0, 0, 3000);
            ASSERT_TRUE(WaitFor([&] { return p.thread.Result(0).level[0] == 3000; }));
            range.Aim(0, 1, 50, 0);
            ASSERT_TRUE(range.WaitAim(0, 0, 5, 0));
            range.clock.Advance(100);
            range.Fire(0, 1, 50, 0);
            ASSERT_TRUE(range.WaitRecorded(0, 0, k + 1));
            range.RearmByTimers();
            if (k == 2) break;
            range.clock.Advance(1100);
            // The follow-through is over at 1 s: the trace is written before the next aim.
            if (keepBefore) {
                ASSERT_TRUE(WaitFor([&] {
                    const ShooterResult r = p.thread.Result(0);
                    return r.shotTraces.size() > size_t(k) && !r.shotTraces[size_t(k)].Empty();
                }));
            }
        }
        ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); }));
        const ShooterResult r = p.thread.Result(0);
        if (!keepBefore) {
            EXPECT_TRUE(r.shotTraces.empty());
            continue;
        }
        ASSERT_EQ(r.shotTraces.size(), 3u);
        const FaceRings face = FaceRingsOf(kTargetSport);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const ShotTrace& t = r.shotTraces[size_t(k)];
            ASSERT_FALSE(t.Empty()) << "the end of the series closes the last trace";
            EXPECT_GE(t.points.front().tMs, -4000 - 2100);
            EXPECT_LE(t.points.back().tMs, 1000);
            const auto atShot = std::find_if(t.points.begin(), t.points.end(), [](const AimSample& s) { return s.tMs == 0; });
            ASSERT_NE(atShot, t.points.end());
            EXPECT_NEAR(atShot->x, 5, 1e-6);
            const ShotMetrics m = MeasureShot(t, r.shotList[k], face);
            EXPECT_NEAR(m.shift, 2.5, 1e-6) << "half way from the resting aim";
            EXPECT_EQ(m.shiftClock, 3);
            if (k == 0) continue;  // where the first aim came from is the unit's business
            EXPECT_EQ(t.shotTimeMs - r.shotTraces[size_t(k - 1)].shotTimeMs, 3280);
            EXPECT_NEAR(m.aimS, 3.28, 1e-9) << "the aim began at the previous shot";
            EXPECT_NEAR(m.length1s, 5, 1e-6);
            EXPECT_NEAR(m.length02s, 5, 1e-6);
            EXPECT_NEAR(m.in10Share, 1, 1e-9);
        }
    }
    g_settings.TraceKeepBefore = kDefaultTraceKeepBefore;
}

// The sound and the drawing of a shot take time: the trace's zero and the shot's time are still
// those of the sample that carried the shot.
TEST(ShooterThread, AShotsTraceCountsFromItsSampleNotFromTheEndOfItsDrawing) {
    ShooterRange range(UnitKind::basic, "1");
    RangePosition& p = range.Start(0, OneTarget(0, kTargetSport, 1));
    p.view.WhenShotAdded([&] { range.clock.Advance(25); });
    range.Aim(0, 1, 0, 0);
    ASSERT_TRUE(range.WaitAim(0, 0, 0, 0));
    range.clock.Advance(1000);
    range.Aim(0, 1, 50, 0);
    ASSERT_TRUE(range.WaitAim(0, 0, 5, 0));
    range.clock.Advance(100);
    // A pass has seen the clock at 1100 before the shot comes, so the shot's pass and the one
    // before it (which gives the first shot's time) read the same clock.
    ASSERT_TRUE(WaitFor([&] { return p.thread.Result(0).elapsed >= 1.1 - 1e-9; }));
    range.Fire(0, 1, 50, 0);
    ASSERT_TRUE(WaitFor([&] { return p.thread.Finished(); }));
    const ShooterResult r = p.thread.Result(0);
    ASSERT_EQ(r.shotTraces.size(), 1u);
    const ShotTrace& t = r.shotTraces[0];
    ASSERT_FALSE(t.Empty());
    const auto atShot = std::find_if(t.points.begin(), t.points.end(), [](const AimSample& s) { return s.tMs == 0; });
    ASSERT_NE(atShot, t.points.end()) << "the shot's sample is at 0";
    EXPECT_NEAR(atShot->x, 5, 1e-6);
    EXPECT_EQ(double(t.shotTimeMs), r.firstShotTime * 1000) << "the shot's time on the exercise clock";
}

}  // namespace
}  // namespace qorw
