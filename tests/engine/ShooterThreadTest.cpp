// Shooter threads end to end: the simulated unit on a pseudo-terminal, the real reader, zeroing
// and scoring, recording views. Raw readings are chosen so that with the default coefficients
// (scale 4, no offset) and level 4000 a raw x of 10 n lands at n target units.
#include <gtest/gtest.h>

#include <algorithm>

#include "ShooterRange.h"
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

}  // namespace
}  // namespace qorw
