// Run control with live targets: the exercise object starts real shooter threads against the
// simulated unit and watches them on the GUI thread. What the shooters do is scripted from a
// timer on the GUI thread, which runs whenever the run dispatches its messages; the exercise
// clock is the range's fake clock, so time limits and countdowns pass when the script says.
#include <gtest/gtest.h>

#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "RunHost.h"
#include "ShooterRange.h"
#include "config/ExerciseFile.h"
#include "engine/Exercise.h"
#include "engine/ShooterThread.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/RepeatExecWindow.h"
#include "targets/Scoring.h"
#include "targets/TargetType.h"

namespace qorw {
namespace {

using test::RunHost;
using test::ShooterRange;
using test::WaitFor;

// Steps taken one after another while the run pumps messages; a step is asked again on the
// next tick until it returns true.
using Step = std::function<bool()>;

// An extended unit with targets 1 and 2: a shot frame carries its own aim, so a raw x of 10 n
// lands at n target units (default zeroing, level 4000).
struct LiveRun : ::testing::Test {
    LiveRun() { keys::Clear(); }
    ~LiveRun() override { keys::Clear(); }

    void Describe(int time, int shots) {
        ResetExerciseDescription(exercise.description, true);
        exercise.description.TargetTypes[0] = kTargetSport;
        exercise.description.TargetTypes[1] = kTargetSport;
        exercise.description.Time = time;
        exercise.description.NumShoots = shots;
    }

    // Prepares the exercise and runs it with the script. False when the run had to be stopped
    // from outside because the script or the series did not end.
    bool Run(std::vector<Step> steps) {
        EXPECT_EQ(exercise.Prepare(), 0);
        size_t next = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            while (next < steps.size() && steps[next]()) ++next;
        });
        ticker.start(2);
        bool hung = false;
        QTimer guard;  // only against a hang
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            hung = true;
            CExercise::RequestStop();
        });
        guard.start(30000);
        exercise.Start();
        EXPECT_EQ(next, steps.size()) << "the run ended before the script";
        return !hung;
    }

    // The series runs: thread t has started its clock.
    Step Live(int t) {
        return [this, t] {
            CShooterThread* thread = exercise.Thread(t);
            return thread && thread->StartedEvent().IsSet();
        };
    }
    Step Fire(int t, int16_t rawX, int16_t rawY) {
        return [this, t, rawX, rawY] {
            range.Fire(t, 1, rawX, rawY);
            return true;
        };
    }
    Step Recorded(int t, int n) {
        return [this, t, n] {
            CShooterThread* thread = exercise.Thread(t);
            return thread && thread->Shots(0) >= n;
        };
    }
    // Moves the exercise clock and waits until every running thread has made a pass on the new
    // time: its next sample is taken after its re-arm check has seen the clock (past the 300 ms
    // fallback a channel takes its next shot), and a stop ends it with the new elapsed time.
    Step Advance(uint32_t ms) {
        auto due = std::make_shared<std::array<double, kTargetPositions>>();
        auto moved = std::make_shared<bool>(false);
        return [this, ms, due, moved] {
            if (!*moved) {
                for (int t = 0; t < kTargetPositions; ++t)
                    if (CShooterThread* thread = exercise.Thread(t)) (*due)[t] = thread->Result(0).elapsed + ms / 1000.0;
                range.clock.Advance(ms);
                *moved = true;
            }
            for (int t = 0; t < kTargetPositions; ++t) {
                CShooterThread* thread = exercise.Thread(t);
                if (thread && !thread->Finished() && thread->Result(0).elapsed < (*due)[t] - 1e-9) return false;
            }
            return true;
        };
    }
    Step Escape(bool down) {
        return [down] {
            keys::SetDown(Key::Escape, down);
            return true;
        };
    }
    Step CountdownShown() {
        return [this] { return host.workspace.findChild<CRepeatExecWindow*>() != nullptr; };
    }

    int Played(PlayMode mode) const {
        int n = 0;
        for (const auto& p : range.sounds.Calls()) n += p.mode == mode ? 1 : 0;
        return n;
    }

    ShooterRange range{sim::UnitKind::extendedOne, "1,2"};
    RunHost host;
    CExercise exercise{host};  // last: its threads end before the range goes
};

TEST_F(LiveRun, TheTimeLimitEndsTheSeriesAndItsResultsAreCollected) {
    Describe(2, 10);
    int exitCodes[2] = {0, 0};
    ASSERT_TRUE(Run({
        Live(0), Live(1),
        Fire(0, 0, 0), Recorded(0, 1),
        Fire(1, 400, 0), Recorded(1, 1),
        Advance(301), Fire(0, 1500, 0), Recorded(0, 2),
        // The threads end by themselves at the limit; their codes are read before the watch
        // loop collects them.
        [&] {
            range.clock.Advance(2000);
            EXPECT_TRUE(WaitFor([&] { return exercise.Thread(0)->Finished() && exercise.Thread(1)->Finished(); }));
            for (int t = 0; t < 2; ++t) exitCodes[t] = exercise.Thread(t)->ExitCode();
            return true;
        },
    }));
    EXPECT_EQ(exitCodes[0], 0 + CShooterThread::kEndedByRules);
    EXPECT_EQ(exitCodes[1], 10 + CShooterThread::kEndedByRules);
    EXPECT_EQ(host.running, (std::vector<bool>{true, false}));
    EXPECT_FALSE(g_readerStarted) << "the reader stops with the run";

    const ShooterResult& first = exercise.Stored(0, 0);
    ASSERT_EQ(first.shots, 2);
    EXPECT_EQ(first.shotList[0].score, 10);
    EXPECT_EQ(first.shotList[1].score, -1);
    EXPECT_EQ(first.shotList[1].missCode, kMissRight);
    EXPECT_EQ(first.totalScore, 10);
    const ShooterResult& second = exercise.Stored(0, 1);
    ASSERT_EQ(second.shots, 1);
    EXPECT_EQ(second.shotList[0].score, 7);
    EXPECT_EQ(second.targetIndex, 1);
    // The series' time stays with the results and with what the statistics show last.
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_GE(exercise.Stored(0, t).elapsed, 2.0);
        const ShooterResult shown = exercise.StatisticWindow(t)->Figures();
        EXPECT_EQ(shown.elapsed, exercise.Stored(0, t).elapsed);
        EXPECT_EQ(shown.shots, exercise.Stored(0, t).shots);
    }
    EXPECT_EQ(Played(PlayMode::Sync), 1) << "one series, one start sound";
}

TEST_F(LiveRun, ACompetitionShowsTheTriangleOfAMissedSightingShot) {
    Describe(0, 2);
    exercise.description.Qor_mode = 1;
    exercise.description.NumPreShoots = 2;
    ShooterResult shown;
    QImage picture;
    ASSERT_TRUE(Run({
        Live(0), Live(1),
        Fire(0, 1500, 0),  // off the sheet to the right
        // What the statistics window drew from the figures the shooter thread gave it.
        [&] {
            CExerciseStatisticWindow* window = exercise.StatisticWindow(0);
            shown = window->Figures();
            picture = window->Snapshot();
            return shown.sightingShots == 1;
        },
        Escape(true), Escape(false),
    }));
    for (int t = 0; t < 2; ++t) EXPECT_EQ(exercise.StatisticWindow(t)->DisplayMode(), StatisticMode::Competition);
    EXPECT_EQ(shown.shots, 0);
    EXPECT_EQ(shown.sightingPhase, 1);
    EXPECT_EQ(shown.sightingList[0].missCode, kMissRight);
    const int R = exercise.StatisticWindow(0)->RowHeight();
    const QPointF box(12 * R, R + R / 10.0 + 0.75 * R);  // the miss mark's box, 1.5 R a side
    const auto in = [&](double u, double v) { return picture.pixel(QPoint(int(box.x() + u * 1.5 * R), int(box.y() + v * 1.5 * R))); };
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; };
    EXPECT_TRUE(red(in(0.9, 0.5))) << "a triangle pointing right";
    EXPECT_FALSE(red(in(0.9, 0.1)));
    int redInMissText = 0;  // "ПРОМАХ" is not written while sighting
    for (int x = R; x < 11 * R; ++x) redInMissText += red(picture.pixel(x, int(2.5 * R))) ? 1 : 0;
    EXPECT_EQ(redInMissText, 0);
}

TEST_F(LiveRun, FireTransferEndsTheSeriesOnTheSharedTotal) {
    Describe(0, 4);
    exercise.description.FlagChangeTargets = 1;
    ASSERT_TRUE(Run({
        Live(0), Live(1),
        Fire(0, 0, 0), Recorded(0, 1),
        Fire(1, 0, 0), Recorded(1, 1),
        Advance(301),
        Fire(0, 200, 0), Recorded(0, 2),
        Fire(1, 200, 0),
    }));
    EXPECT_EQ(exercise.Stored(0, 0).shots, 2);
    EXPECT_EQ(exercise.Stored(0, 1).shots, 2) << "the fourth shot of the range was recorded before the end";
    EXPECT_EQ(Played(PlayMode::Sync), 1);
}

TEST_F(LiveRun, EscapeStopsALiveSeriesWithoutTheRepeat) {
    Describe(0, 10);
    exercise.description.FlagRepeat = 1;
    exercise.description.RepeatTime = 1;
    bool countdown = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { countdown = countdown || host.workspace.findChild<CRepeatExecWindow*>(); });
    probe.start(1);
    ASSERT_TRUE(Run({
        Live(0), Live(1),
        Fire(1, -400, 0), Recorded(1, 1),
        Advance(1500), Escape(true), Escape(false),
    }));
    EXPECT_FALSE(countdown);
    EXPECT_EQ(Played(PlayMode::Sync), 1) << "no second series";
    EXPECT_EQ(exercise.Stored(0, 0).shots, 0);
    EXPECT_EQ(exercise.Stored(0, 1).shots, 1);
    EXPECT_EQ(exercise.Stored(0, 1).shotList[0].score, 7);
    EXPECT_GE(exercise.Stored(0, 1).elapsed, 1.5) << "collected when the stop came";
    EXPECT_EQ(exercise.Thread(1), nullptr);
    EXPECT_FALSE(exercise.Running());
}

TEST_F(LiveRun, TheRepeatCountdownStartsAFreshSeriesUntilEscape) {
    Describe(1, 10);
    exercise.description.FlagRepeat = 1;
    exercise.description.RepeatTime = 1;
    ShooterResult firstSeries;
    int starts = 0;
    ASSERT_TRUE(Run({
        Live(0), Fire(0, 0, 0), Recorded(0, 1), Advance(1000),
        // The first series ended by its limit: the countdown shows its results.
        CountdownShown(),
        [&] {
            firstSeries = exercise.Stored(0, 0);
            starts = Played(PlayMode::Sync);
            return true;
        },
        Advance(1000),
        // A second series with threads of its own and fresh results.
        Live(0), Live(1),
        [&] { return exercise.Thread(0)->Shots(0) == 0; },
        Fire(1, 0, 0), Recorded(1, 1), Advance(1000),
        CountdownShown(), Escape(true), Escape(false),
    }));
    EXPECT_EQ(firstSeries.shots, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Played(PlayMode::Sync), 2) << "Escape in the countdown: no third series";
    EXPECT_EQ(exercise.Stored(0, 0).shots, 0) << "refilled by the second series";
    EXPECT_EQ(exercise.Stored(0, 1).shots, 1);
    EXPECT_GE(exercise.Stored(0, 0).elapsed, 1.0);
    EXPECT_EQ(host.workspace.findChild<CRepeatExecWindow*>(), nullptr);
}

}  // namespace
}  // namespace qorw
