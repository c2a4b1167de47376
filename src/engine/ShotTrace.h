#pragma once
// The aim trace of one shot: the shooter's aim samples around the shot, in target units, each
// with its time relative to the shot (negative before it). Samples in which the aim was not seen
// (signal below the threshold) are kept without position, so that gaps stay gaps.
#include <cstdint>
#include <vector>

namespace qorw {

// The spans the hold is judged over, in ms before the shot: its last second and the last 0.2 s
// of it (the follow-through is judged over the same 0.2 s after the shot).
constexpr int32_t kLastSecondMs = 1000;
constexpr int32_t kLastMomentMs = 200;

// x and y of a sample in which the aim was not seen.
constexpr float kTraceNoPosition = -1234.0f;

struct AimSample {
    int32_t tMs = 0;  // relative to the shot
    float x = kTraceNoPosition;
    float y = kTraceNoPosition;
    bool HasPosition() const { return !(x == kTraceNoPosition && y == kTraceNoPosition); }
};

struct ShotTrace {
    // When the aim began, relative to the shot (0 or less): the aim coming onto the sheet or the
    // previous shot, whichever came later.
    int32_t aimStartMs = 0;
    // The shot's time on the exercise clock, ms; -1 when not known.
    int64_t shotTimeMs = -1;
    std::vector<AimSample> points;  // in time order

    bool Empty() const { return points.empty(); }
};

// The trace of shot i of a list, or an empty one: the list is shorter than the shots (or empty)
// when traces were not kept.
inline const ShotTrace& TraceOfShot(const std::vector<ShotTrace>& traces, int i) {
    static const ShotTrace none;
    return i >= 0 && size_t(i) < traces.size() ? traces[size_t(i)] : none;
}

}  // namespace qorw
