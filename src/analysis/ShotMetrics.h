#pragma once
// Figures of the hold, computed from the aim traces: per shot and per series of one shooter.
// Positions and distances in target units (the sheet is 200 wide, y downwards), times in
// seconds, shares 0..1, directions on a clock face (12 up, 3 right). A figure that cannot be
// had (no samples in its span, a shot without position) is NaN, a direction 0. docs/ANALYSIS.md
// gives each definition.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/ShooterResult.h"
#include "engine/ShotTrace.h"
#include "targets/TargetType.h"

namespace qorw {

constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// What the figures need to know of the face.
struct FaceRings {
    TargetType type = kTargetSport;
    double ringWidth = 10;  // target units
    int best = 10;          // score of the best zone
    // Score of a point (a hole of no size); -1 off the sheet.
    int ScoreAt(double x, double y) const;
};
FaceRings FaceRingsOf(TargetType type);

struct ShotMetrics {
    double length1s = kNoFigure;     // path of the aim in the last 1 s before the shot
    double length02s = kNoFigure;    // ... in the last 0.2 s
    double in10Share = kNoFigure;    // share of the last second inside the best zone
    double inScoreShare = kNoFigure;  // ... inside the ring of the shot's score or better
    double holdS = kNoFigure;        // steady hold: within one ring width of the aim at the shot
    double aimS = kNoFigure;         // from the start of the aim to the shot
    double shift = kNoFigure;        // from the mean aim of the last 0.2 s to the shot
    double shiftX = kNoFigure, shiftY = kNoFigure;
    int shiftClock = 0;              // 1..12, 0 without a direction
    double follow02s = kNoFigure;    // path of the aim in the 0.2 s after the shot
};

struct SeriesMetrics {
    int shots = 0;            // shots with a position
    double mpiX = kNoFigure;  // mean point of impact
    double mpiY = kNoFigure;
    double mpiDistance = kNoFigure;  // from the centre
    int mpiClock = 0;
    double extremeSpread = kNoFigure;  // the largest distance between two shots
    double meanRadius = kNoFigure;     // mean distance of the shots from the mean point
    double intervalS = kNoFigure;      // mean time between shots
    ShotMetrics mean;  // mean of each shot figure over the shots that have it; the clock of the mean shift
};

// Path length of the aim between fromMs and toMs (relative to the shot); a segment partly in the
// span counts for the part inside, a segment touching a sample without position not at all.
// NaN when the trace does not reach into the span (a trace that ends at the shot has no
// follow-through).
double TraceLength(const ShotTrace& trace, int32_t fromMs, int32_t toMs);
// Share of [fromMs, toMs) in which the aim was inside: each sample holds until the next one;
// time without a sample or without position counts as outside.
template <class Inside>
double ShareInside(const ShotTrace& trace, int32_t fromMs, int32_t toMs, Inside inside);
// The direction of (dx, dy) as an hour 1..12; 0 for no direction.
int ClockOf(double dx, double dy);

ShotMetrics MeasureShot(const ShotTrace& trace, const ShotRecord& shot, const FaceRings& face);
// The shots of one list with their traces (traces may be shorter than shots, or empty).
SeriesMetrics MeasureSeries(const ShotRecord* shots, int count, const std::vector<ShotTrace>& traces,
                            const FaceRings& face);
// The mean of each figure over the shots that have it; the clock of the mean shift.
ShotMetrics MeanOfShots(const std::vector<ShotMetrics>& shots);
// Per shot figures of a result's scored shots (a shot without a trace gets an empty one's).
std::vector<ShotMetrics> MeasureShots(const ShooterResult& result, const FaceRings& face);

template <class Inside>
double ShareInside(const ShotTrace& trace, int32_t fromMs, int32_t toMs, Inside inside) {
    if (toMs <= fromMs) return kNoFigure;
    const std::vector<AimSample>& p = trace.points;
    double in = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const int32_t a = std::max(p[i].tMs, fromMs);
        const int32_t b = std::min(i + 1 < p.size() ? p[i + 1].tMs : toMs, toMs);
        if (b <= a || !p[i].HasPosition()) continue;
        if (inside(double(p[i].x), double(p[i].y))) in += b - a;
    }
    return in / double(toMs - fromMs);
}

}  // namespace qorw
