/*
 * Builds the range that shooter-thread tests run on. The constructor prepares zeroing, the target
 * types and the shot counter, detects the unit's targets over the simulated link, picks the level
 * scale and link mode by unit kind, enables polling for the linked targets and starts the reader.
 * Start then gives each position its views, a runner whose polled timer host the range can reach,
 * and a launched shooter thread. Aim and Fire change the simulated unit under its own lock, and
 * the waits poll with WaitFor. The destructor stops every thread before the reader.
 */
#include "ShooterRange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "config/TotalShots.h"
#include "engine/LevelScale.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

namespace qorw::test {

ShooterRange::ShooterRange(sim::UnitKind kind, const std::string& targets) : link(UnitConfig(kind, targets)) {
    InitZeroingTable();
    BuildTargetTypeList();
    g_totalShots = 0;
    EXPECT_EQ(DetectTargets(), 0);
    SetLevelScale(kind == sim::UnitKind::basic ? kBasicLevelScale : kExtendedLevelScale);
    // Only targets whose link state reached kLinkBasic are polled.
    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = g_linkState[t] >= kLinkBasic;
    g_linkMode = kind == sim::UnitKind::basic ? LinkMode::basic : LinkMode::extended;
    StartReader();
    EXPECT_TRUE(g_readerRunning);
}

ShooterRange::~ShooterRange() {
    // The threads stop first because they read what the reader delivers; the reader stops only
    // after them.
    for (auto& p : positions_)
        if (p) p->thread.Stop();
    StopReader();
}

RangePosition& ShooterRange::Start(int t, const ExerciseDescription& exercise, const std::string& programme) {
    positions_[t] = std::make_unique<RangePosition>(exercise.TargetTypes[t]);
    RangePosition& p = *positions_[t];
    // Each position's timers start 5 ids apart. The factory keeps a raw pointer to the host, which
    // the runner owns, so RearmByTimers and tests can poll it.
    p.runner = std::make_unique<CSmartTarget>(t, kDefaultTimerBase + 5 * t, switches_, [&p](TimerHost::Handler h) {
        auto host = std::make_unique<PolledTimerHost>(std::move(h));
        p.timers = host.get();
        return host;
    });
    if (!programme.empty()) {
        // Loading a named programme is expected to return 1.
        EXPECT_EQ(p.runner->Load(programme), 1);
    }
    p.thread.SetUp(&p.view, &p.statistics, p.runner.get(), exercise, t);
    p.thread.Launch(commonStart);
    // Start returns only after the thread has set its started event, so its loop is already
    // running.
    EXPECT_TRUE(WaitFor([&] { return p.thread.StartedEvent().IsSet(); }));
    return p;
}

void ShooterRange::Aim(int t, int channel, int16_t x, int16_t y, uint16_t level) {
    // The unit numbers targets from 1, so position t is unit target t + 1.
    link.sim.WithUnit([&](sim::TrainerUnit& u) { u.SetReading(t + 1, channel, sim::Reading{x, y, level}); });
}

void ShooterRange::Fire(int t, int channel, int16_t x, int16_t y, uint16_t level) {
    // The unit holds one flag per channel until the reader acknowledges it: a flag raised before
    // the previous one's acknowledgement would be cleared by it and never reported.
    EXPECT_TRUE(WaitFor([&] {
        bool pending = true;
        link.sim.WithUnit([&](sim::TrainerUnit& u) { pending = u.ShotPending(t + 1, channel); });
        return !pending;
    })) << "the previous shot flag was never acknowledged";
    link.sim.WithUnit([&](sim::TrainerUnit& u) {
        u.SetReading(t + 1, channel, sim::Reading{x, y, level});
        u.RaiseShot(t + 1, channel);
    });
}

void ShooterRange::RearmByTimers() {
    // 80 ms is the runners' re-arm time. Advancing the fake clock by exactly that much, then
    // polling every host, lets the due re-arm timers fire.
    clock.Advance(80);
    for (auto& p : positions_)
        if (p && p->timers) p->timers->Poll();
}

bool ShooterRange::WaitAim(int t, int shooter, double x, double y) {
    return WaitFor([&] {
        RecordingTargetView::Aim aim;
        return At(t).view.LastAim(shooter, aim) && std::abs(aim.x - x) < 1e-6 && std::abs(aim.y - y) < 1e-6;
    });
}

bool ShooterRange::WaitRecorded(int t, int shooter, int n) {
    return WaitFor([&] {
        const ShooterResult r = At(t).thread.Result(shooter);
        // Only shooter 0 counts its sighting shots together with its scored shots.
        return r.shots + (shooter == 0 ? r.sightingShots : 0) >= n;
    });
}

// Only the target type, the shot count and the shot sound are set; every other field keeps its
// default.
ExerciseDescription OneTarget(int t, TargetType type, int shots) {
    ExerciseDescription e;
    e.TargetTypes[t] = type;
    e.NumShoots = shots;
    e.SoundShoot = "Выстрел_ПМ.WAV";
    return e;
}

}  // namespace qorw::test
