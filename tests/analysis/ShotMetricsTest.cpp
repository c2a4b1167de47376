// The hold figures against traces whose answers are known by hand, on the sport face (10 ring of
// radius 10, rings 10 wide).
#include <gtest/gtest.h>

#include "SyntheticTrace.h"
#include "analysis/ShotMetrics.h"
#include "targets/Scoring.h"

namespace qorw {
namespace {

using test::AimAt;
using test::Circle;
using test::Still;
using test::SyntheticTrace;

constexpr double kNaN = kNoFigure;

struct Expected {
    double length1s, length02s, in10, inScore, hold, aim, shift;
    int clock;
    double follow;
};

struct Case {
    const char* name;
    ShotTrace trace;
    ShotRecord shot;
    Expected want;
    double tolerance;  // relative, for the lengths of curved paths
};

void ExpectFigure(const char* what, double got, double want, double tolerance) {
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << " = " << got;
    } else {
        EXPECT_NEAR(got, want, std::max(1e-6, std::abs(want) * tolerance)) << what;
    }
}

ShotRecord ShotAt(double x, double y) {
    const double score = ScoreShot(kTargetSport, x, y, 0);
    return {x, y, score, ClassifyMiss(x, y, score)};
}

std::vector<Case> Cases() {
    const double circle = 2 * M_PI * 5 * 2;  // radius 5 at 2 turns a second: path per second
    // A step from the centre to (9, 12) 0.1 s before the shot: the mean of the last 0.2 s is
    // halfway, 7.5 from the shot, at 5 o'clock; (9, 12) scores 9 and lies 15 from the centre.
    const AimAt step = [](int32_t t) { return std::optional(t < -100 ? std::pair(0.0, 0.0) : std::pair(9.0, 12.0)); };
    // Half of the last second off the sheet (or unseen), the other half in the centre.
    const AimAt offSheet = [](int32_t t) { return std::optional(t < -500 ? std::pair(150.0, 0.0) : std::pair(0.0, 0.0)); };
    const AimAt unseen = [](int32_t t) {
        return t < -500 ? std::nullopt : std::optional(std::pair(0.0, 0.0));
    };
    const AimAt offAtShot = [](int32_t t) { return std::optional(t < -500 ? std::pair(0.0, 0.0) : std::pair(0.0, 150.0)); };
    return {
        {"still aim", SyntheticTrace(-4000, 1000, 1, Still(3, -2)), ShotAt(3, -2), {0, 0, 1, 1, 4, 4, 0, 0, 0}, 0},
        {"circle, a sample a millisecond", SyntheticTrace(-2000, 1000, 1, Circle(0, 0, 5, 2), -1500), ShotAt(5, 0),
         {circle, circle / 5, 1, 1, 2, 1.5, kNaN, -1, circle / 5}, 1e-3},
        // 115 samples a second, none on the edges of the spans: the partial segments count.
        {"circle, 9 ms apart", SyntheticTrace(-2003, 1000, 9, Circle(0, 0, 5, 2)), ShotAt(5, 0),
         {circle, circle / 5, 1, 1, 2.003, 2.003, kNaN, -1, circle / 5}, 2e-3},
        {"step 0.1 s before the shot", SyntheticTrace(-1500, 500, 1, step), ShotAt(9, 12),
         {15, 15, 0.9, 1, 0.1, 1.5, 7.5, 5, 0}, 0},
        // These traces end at the shot, as the last shot of a series does: no follow-through.
        {"aim off the sheet for half a second", SyntheticTrace(-1000, 0, 1, offSheet), ShotAt(0, 0),
         {150, 0, 0.5, 0.5, 0.5, 1, 0, 0, kNaN}, 0},
        // An unseen aim has no path: the gap is not a jump.
        {"aim unseen for half a second", SyntheticTrace(-1000, 0, 1, unseen), ShotAt(0, 0),
         {0, 0, 0.5, 0.5, 0.5, 1, 0, 0, kNaN}, 0},
        // A miss has no ring of its own.
        {"shot off the sheet", SyntheticTrace(-1000, 0, 1, offAtShot), ShotAt(0, 150),
         {150, 0, 0.5, kNaN, 0.5, 1, 0, 0, kNaN}, 0},
        {"last shot, the trace ends at the shot", SyntheticTrace(-2000, 0, 1, Circle(0, 0, 5, 2), -1500), ShotAt(5, 0),
         {circle, circle / 5, 1, 1, 2, 1.5, kNaN, -1, kNaN}, 1e-3},
        {"no trace", ShotTrace{}, ShotAt(0, 0), {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, 0, kNaN}, 0},
    };
}

TEST(ShotMetrics, SyntheticTracesGiveTheFiguresWorkedOutByHand) {
    const FaceRings face = FaceRingsOf(kTargetSport);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ShotMetrics m = MeasureShot(c.trace, c.shot, face);
        const Expected& w = c.want;
        ExpectFigure("length1s", m.length1s, w.length1s, c.tolerance);
        ExpectFigure("length02s", m.length02s, w.length02s, c.tolerance);
        ExpectFigure("in10", m.in10Share, w.in10, 1e-9);
        ExpectFigure("inScore", m.inScoreShare, w.inScore, 1e-9);
        ExpectFigure("hold", m.holdS, w.hold, 1e-9);
        ExpectFigure("aim", m.aimS, w.aim, 1e-9);
        ExpectFigure("follow", m.follow02s, w.follow, c.tolerance);
        if (w.clock >= 0) {
            ExpectFigure("shift", m.shift, w.shift, 1e-6);
            EXPECT_EQ(m.shiftClock, w.clock);
        }
    }
}

TEST(ShotMetrics, ShiftOfTheCircleIsItsRadiusAwayFromTheCentre) {
    // A whole turn in the last 0.2 s averages to the circle's centre: a shot on its edge is
    // shifted by the radius, towards the edge.
    const ShotTrace trace = SyntheticTrace(-1000, 0, 1, Circle(0, 0, 5, 5));
    const ShotMetrics m = MeasureShot(trace, ShotAt(5, 0), FaceRingsOf(kTargetSport));
    EXPECT_NEAR(m.shift, 5, 0.05);
    EXPECT_EQ(m.shiftClock, 3);
}

TEST(ShotMetrics, ClockDirections) {
    const struct {
        double dx, dy;
        int hour;
    } cases[] = {{0, -1, 12}, {1, 0, 3}, {0, 1, 6}, {-1, 0, 9}, {1, -1.7320508, 1}, {-1, -1.7320508, 11}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClockOf(c.dx, c.dy), c.hour) << c.dx << ", " << c.dy;
}

TEST(ShotMetrics, BestZoneOfEachFace) {
    // The centre is in the best zone of every face; a picture's best zone is the whole sheet.
    for (TargetType type : {kTargetChest, kTargetSport, kTargetNo8Large, kTargetNo8, kFirstPictureTarget}) {
        const FaceRings face = FaceRingsOf(type);
        EXPECT_GE(face.ScoreAt(0, 0), face.best) << type;
        EXPECT_LT(face.ScoreAt(150, 0), face.best) << type << ": off the sheet is never in it";
        EXPECT_GT(face.ringWidth, 0);
    }
    EXPECT_LT(FaceRingsOf(kTargetSport).ScoreAt(12, 0), 10);
    EXPECT_EQ(FaceRingsOf(kFirstPictureTarget).ScoreAt(90, 90), FaceRingsOf(kFirstPictureTarget).best);
}

TEST(SeriesMetrics, GroupFiguresAndMeansOfTheShots) {
    const ShotRecord shots[] = {ShotAt(10, 0), ShotAt(-10, 0), ShotAt(0, 10), {kNoPosition, kNoPosition, kScoreNoPosition, 0}};
    std::vector<ShotTrace> traces = {SyntheticTrace(-2000, 200, 1, Still(10, 0)),
                                     SyntheticTrace(-3000, 200, 1, Still(-10, 0)), ShotTrace{}};
    traces[0].shotTimeMs = 1000;
    traces[1].shotTimeMs = 4000;
    traces[2].shotTimeMs = 8000;  // a shot time survives without samples
    const SeriesMetrics s = MeasureSeries(shots, 4, traces, FaceRingsOf(kTargetSport));
    EXPECT_EQ(s.shots, 3) << "a shot without position is no part of the group";
    EXPECT_NEAR(s.mpiX, 0, 1e-9);
    EXPECT_NEAR(s.mpiY, 10.0 / 3, 1e-9);
    EXPECT_NEAR(s.mpiDistance, 10.0 / 3, 1e-9);
    EXPECT_EQ(s.mpiClock, 6);
    EXPECT_NEAR(s.extremeSpread, 20, 1e-9);
    EXPECT_NEAR(s.meanRadius, (2 * std::hypot(10, 10.0 / 3) + 20.0 / 3) / 3, 1e-9);
    EXPECT_NEAR(s.intervalS, 3.5, 1e-9);
    // Only the two traced shots have figures: their means.
    EXPECT_NEAR(s.mean.aimS, 2.5, 1e-9);
    EXPECT_NEAR(s.mean.length1s, 0, 1e-9);
    EXPECT_NEAR(s.mean.in10Share, 0, 1e-9) << "both aims lie on the 10 ring's edge, in the 9";
    EXPECT_NEAR(s.mean.holdS, 2.5, 1e-9);
}

TEST(SeriesMetrics, EmptySeriesHasNoFigures) {
    const SeriesMetrics s = MeasureSeries(nullptr, 0, {}, FaceRingsOf(kTargetSport));
    EXPECT_EQ(s.shots, 0);
    EXPECT_TRUE(std::isnan(s.mpiX) && std::isnan(s.extremeSpread) && std::isnan(s.intervalS) && std::isnan(s.mean.length1s));
}

}  // namespace
}  // namespace qorw
