/*
 * Computes hold figures from an aim trace whose sample times are milliseconds relative to the
 * shot: negative before it, positive after. MeasureShot combines path lengths, time shares inside
 * a zone, the steady hold and the shift from mean aim to hole. MeasureSeries adds group figures
 * over the positioned shots and intervals from the shot times, then averages the per-shot figures
 * through MeanOfShots, which skips NaN. FaceRingsOf supplies the ring width and best score that
 * the zone and hold tests read.
 */
#include "analysis/ShotMetrics.h"

#include <algorithm>

#include "targets/Scoring.h"

namespace qorw {

namespace {

double Distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// A shot counts as placed only when it has a scored position and both coordinates are numbers. All
// other shots are left out of the group figures and the shift.
bool Positioned(const ShotRecord& s) { return s.score != kScoreNoPosition && !std::isnan(s.x) && !std::isnan(s.y); }

// The last sample at or before the shot that has a position.
const AimSample* AimAtShot(const ShotTrace& trace) {
    const AimSample* found = nullptr;
    for (const AimSample& p : trace.points) {
        // This assumes the samples are in time order: the loop stops at the first sample after the
        // shot. A positioned sample at exactly 0 ms therefore counts as the aim at the shot.
        if (p.tMs > 0) break;
        if (p.HasPosition()) found = &p;
    }
    return found;
}

// How long before the shot the aim stayed within radius of where it was at the shot.
double SteadyHold(const ShotTrace& trace, double radius) {
    const AimSample* atShot = AimAtShot(trace);
    if (!atShot) return kNoFigure;
    const std::vector<AimSample>& p = trace.points;
    // p.front() is valid here because a non-null atShot means the trace has samples.
    int32_t since = p.front().tMs;  // held since the trace began unless it left on the way
    for (size_t i = 0; i < p.size() && p[i].tMs <= 0; ++i) {
        const bool near = p[i].HasPosition() && Distance(p[i].x, p[i].y, atShot->x, atShot->y) <= radius;
        // Any sample up to the shot that lacks a position, or lies farther than radius, moves the
        // start to the next sample's time, capped at 0. Example with samples at -900, -500, -100
        // and 0, where only -500 is far: since goes from -900 to -100, giving a hold of 0.1 s.
        if (!near) since = i + 1 < p.size() ? std::min(p[i + 1].tMs, 0) : 0;
    }
    return -double(since) / 1000.0;
}

// The time-weighted mean aim over [fromMs, toMs); false when the aim was never seen there.
bool MeanAim(const ShotTrace& trace, int32_t fromMs, int32_t toMs, double& mx, double& my) {
    const std::vector<AimSample>& p = trace.points;
    double sx = 0, sy = 0, w = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const int32_t a = std::max(p[i].tMs, fromMs);
        // Each sample holds until the next sample, or until toMs for the last one, clipped to the
        // span. Samples at -300 and -100 over [-200, 0) therefore each weigh 100 ms.
        const int32_t b = std::min(i + 1 < p.size() ? p[i + 1].tMs : toMs, toMs);
        if (b <= a || !p[i].HasPosition()) continue;
        sx += double(p[i].x) * (b - a);
        sy += double(p[i].y) * (b - a);
        w += b - a;
    }
    // If no positioned time falls in the span, this returns false and the caller leaves the shift
    // at NaN.
    if (w <= 0) return false;
    mx = sx / w;
    my = sy / w;
    return true;
}

// Mean of the figures that are numbers.
struct Mean {
    double sum = 0;
    int n = 0;
    void Add(double v) {
        // NaN values are skipped, so a figure missing in some shots does not spoil the mean. With
        // no values at all, Value() returns NaN.
        if (!std::isnan(v)) sum += v, ++n;
    }
    double Value() const { return n ? sum / n : kNoFigure; }
};

}  // namespace

// The final 0 passed to ScoreShot matches the header's point, a hole of no size.
int FaceRings::ScoreAt(double x, double y) const { return ScoreShot(type, x, y, 0); }

FaceRings FaceRingsOf(TargetType type) {
    FaceRings face;
    face.type = type;
    switch (type) {
        case kTargetChest: face.ringWidth = 20; break;        // five rings over the figure
        case kTargetNo8Large:
        // 100 / 9 gives a ring width of about 11.11 target units.
        case kTargetNo8: face.ringWidth = 100.0 / 9; break;  // nine rings
        case kTargetSport: face.ringWidth = 10; break;
        default:
            // A picture only tells a hit from a miss: the whole sheet is its best zone.
            face.ringWidth = 10;
            // With best set to 0, any on-sheet point (score 0 or more) counts as inside the best
            // zone. Only off-sheet points (-1) count as outside.
            face.best = 0;
            break;
    }
    return face;
}

double TraceLength(const ShotTrace& trace, int32_t fromMs, int32_t toMs) {
    const std::vector<AimSample>& p = trace.points;
    // A trace that ends at the shot says nothing of the follow-through: no figure, not a still aim.
    if (p.empty() || std::min(p.back().tMs, toMs) <= std::max(p.front().tMs, fromMs)) return kNoFigure;
    double length = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const AimSample& a = p[i];
        const AimSample& b = p[i + 1];
        if (!a.HasPosition() || !b.HasPosition()) continue;
        const int32_t from = std::max(a.tMs, fromMs), to = std::min(b.tMs, toMs);
        // Segments wholly outside the span are skipped. An overlap of zero length survives only
        // when both samples share a timestamp, and then the whole jump is counted.
        if (to < from || (to == from && b.tMs != a.tMs)) continue;
        const double segment = Distance(a.x, a.y, b.x, b.y);
        // For a partial segment, a segment from -1200 to -800 clipped to start at -1000 covers 200
        // of its 400 ms, so half its length is added.
        length += b.tMs == a.tMs ? segment : segment * double(to - from) / double(b.tMs - a.tMs);
    }
    return length;
}

int ClockOf(double dx, double dy) {
    if (std::isnan(dx) || std::isnan(dy) || (dx == 0 && dy == 0)) return 0;
    // Straight up (dy < 0) gives an angle of 0, and right (dx > 0) gives π/2, which is hour 3.
    double angle = std::atan2(dx, -dy);  // from 12 o'clock, clockwise (y grows downwards)
    if (angle < 0) angle += 2 * M_PI;
    // Each hour spans 30°, rounded to the nearest. For 350°: 350 / 30 ≈ 11.67, which rounds to 12,
    // the modulo folds it to 0, and the next line reads 0 as 12.
    const int hour = int(std::lround(angle / (M_PI / 6))) % 12;
    return hour == 0 ? 12 : hour;
}

ShotMetrics MeasureShot(const ShotTrace& trace, const ShotRecord& shot, const FaceRings& face) {
    ShotMetrics m;
    // For an empty trace, every figure stays NaN, including aimS.
    if (trace.Empty()) return m;
    m.length1s = TraceLength(trace, -kLastSecondMs, 0);
    m.length02s = TraceLength(trace, -kLastMomentMs, 0);
    m.follow02s = TraceLength(trace, 0, kLastMomentMs);
    m.in10Share = ShareInside(trace, -kLastSecondMs, 0, [&](double x, double y) { return face.ScoreAt(x, y) >= face.best; });
    // Shots with a negative score get no inScoreShare, so it stays NaN.
    if (shot.score >= 0) {
        const int own = int(shot.score);
        m.inScoreShare = ShareInside(trace, -kLastSecondMs, 0, [&](double x, double y) { return face.ScoreAt(x, y) >= own; });
    }
    m.holdS = SteadyHold(trace, face.ringWidth);
    // aimStartMs lies before the shot, so it is negative: an aim start at -3500 ms gives 3.5 s.
    m.aimS = -double(trace.aimStartMs) / 1000.0;
    double mx, my;
    // The shift is the hole minus the mean aim of the last 0.2 s, so shiftClock gives the
    // direction from the aim to the hole.
    if (Positioned(shot) && MeanAim(trace, -kLastMomentMs, 0, mx, my)) {
        m.shiftX = shot.x - mx;
        m.shiftY = shot.y - my;
        m.shift = std::hypot(m.shiftX, m.shiftY);
        m.shiftClock = ClockOf(m.shiftX, m.shiftY);
    }
    return m;
}

SeriesMetrics MeasureSeries(const ShotRecord* shots, int count, const std::vector<ShotTrace>& traces,
                            const FaceRings& face) {
    SeriesMetrics s;
    double sx = 0, sy = 0;
    for (int i = 0; i < count; ++i)
        if (Positioned(shots[i])) sx += shots[i].x, sy += shots[i].y, ++s.shots;
    if (s.shots > 0) {
        s.mpiX = sx / s.shots;
        s.mpiY = sy / s.shots;
        // The distance is measured from (0, 0), which the header calls the centre.
        s.mpiDistance = std::hypot(s.mpiX, s.mpiY);
        s.mpiClock = ClockOf(s.mpiX, s.mpiY);
        double spread = 0, radius = 0;
        for (int i = 0; i < count; ++i) {
            if (!Positioned(shots[i])) continue;
            radius += Distance(shots[i].x, shots[i].y, s.mpiX, s.mpiY);
            // Every pair of positioned shots is compared. A single positioned shot gives a spread
            // of 0.
            for (int j = i + 1; j < count; ++j)
                if (Positioned(shots[j])) spread = std::max(spread, Distance(shots[i].x, shots[i].y, shots[j].x, shots[j].y));
        }
        s.extremeSpread = spread;
        s.meanRadius = radius / s.shots;
    }

    Mean interval;
    // -1 marks that no known shot time has been seen yet. A shot with an unknown time is skipped
    // without breaking the chain: times of 1000, unknown and 4000 ms give one interval of 3.0 s.
    int64_t previousMs = -1;
    std::vector<ShotMetrics> each;
    for (int i = 0; i < count; ++i) {
        const ShotTrace& trace = TraceOfShot(traces, i);
        if (trace.shotTimeMs >= 0) {
            if (previousMs >= 0) interval.Add(double(trace.shotTimeMs - previousMs) / 1000.0);
            previousMs = trace.shotTimeMs;
        }
        // Every shot is measured, placed or not; the NaN figures of an unplaced shot simply drop
        // out of the means.
        each.push_back(MeasureShot(trace, shots[i], face));
    }
    s.intervalS = interval.Value();
    s.mean = MeanOfShots(each);
    return s;
}

ShotMetrics MeanOfShots(const std::vector<ShotMetrics>& shots) {
    Mean l1, l02, in10, inScore, hold, aim, shift, shiftX, shiftY, follow;
    for (const ShotMetrics& m : shots) {
        l1.Add(m.length1s), l02.Add(m.length02s), in10.Add(m.in10Share), inScore.Add(m.inScoreShare);
        hold.Add(m.holdS), aim.Add(m.aimS), shift.Add(m.shift), follow.Add(m.follow02s);
        shiftX.Add(m.shiftX), shiftY.Add(m.shiftY);
    }
    ShotMetrics mean;
    mean.length1s = l1.Value(), mean.length02s = l02.Value(), mean.in10Share = in10.Value();
    mean.inScoreShare = inScore.Value(), mean.holdS = hold.Value(), mean.aimS = aim.Value();
    mean.shift = shift.Value(), mean.follow02s = follow.Value();
    mean.shiftX = shiftX.Value(), mean.shiftY = shiftY.Value();
    // The mean clock is taken from the mean components, not from averaging the hours. Averaging
    // hours 11 and 1 would point at 6, whereas shifts toward 11 and 1 o'clock average to a shift
    // that points up.
    mean.shiftClock = ClockOf(mean.shiftX, mean.shiftY);
    return mean;
}

std::vector<ShotMetrics> MeasureShots(const ShooterResult& result, const FaceRings& face) {
    std::vector<ShotMetrics> out;
    // The loop stops at the smaller of result.shots and kMaxShots.
    for (int i = 0; i < result.shots && i < kMaxShots; ++i)
        out.push_back(MeasureShot(TraceOfShot(result.shotTraces, i), result.shotList[i], face));
    return out;
}

}  // namespace qorw
